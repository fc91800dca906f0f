/*
 * Plays the unlock gauge as one timed run from a start to an end percentage. StartGauge shows the
 * view, sets pictures, fill and label to the starting value, and lets a tween drive fill and label
 * together; completion brings in the button, whose press hides the view and asks for the next
 * level. The references to images, text and button may be empty, and the steps that need them are
 * then skipped.
 */
#include "game/economy/UIGauge.h"

#include <cmath>
#include <cstddef>

#include "game/flow/GameSound.h"
#include "game/flow/UserManager.h"
#include "game/hud/InGameUIManager.h"
#include "kit/NextSceneLoadHandler.h"
#include "kit/OrinButton.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(UIGauge, [](auto& t) {
    t.Operation("OnClickButton", &UIGauge::OnClickButton);
    t.Operation("Show", &UIGauge::Show);
    t.Operation("Hide", &UIGauge::Hide);
})

namespace {

constexpr float GAUGE_TIME = 2;

void SetShown(const Platform::Handle<Platform::SceneObject>& object, bool shown) {
    if (Platform::SceneObject* o = object.Get()) o->SetActive(shown);
}

void SetSpriteFrom(const Platform::Handle<Platform::Image>& image, const std::vector<std::string>& paths, std::size_t i,
                   const char* what) {
    Platform::Image* img = image.Get();
    if (!img) return;
    if (i >= paths.size()) {
        Platform::LogError("UIGauge: {0} has no picture for gauge type {1}; the picture stays", what, i);
        return;
    }
    img->SetSprite(paths[i]);
}

} // namespace

void UIGauge::Fields(Platform::FieldVisitor& v) {
    Behaviour::Fields(v);
    v("view", view);
    v("baseImage", baseImage);
    v("gaugeImage", gaugeImage);
    v("frameImage", frameImage);
    v("text", text);
    v("effect", effect);
    v("button", button);
    v("gaugeImageList", gaugeImageList);
    v("frameImageList", frameImageList);
}

void UIGauge::StartGauge(std::int32_t start, std::int32_t end, GaugeType type) {
    Show();
    // A negative type would turn into a huge unsigned index here, which the size test in
    // SetSpriteFrom then rejects.
    const auto i = static_cast<std::size_t>(static_cast<std::int32_t>(type));
    SetSpriteFrom(baseImage, gaugeImageList, i, "gaugeImageList");
    SetSpriteFrom(gaugeImage, gaugeImageList, i, "gaugeImageList");
    SetSpriteFrom(frameImage, frameImageList, i, "frameImageList");
    // Hidden until the tween completes, so the next level cannot be started from here while the
    // gauge is still filling.
    if (Orin::OrinButton* b = button.Get()) b->Owner().SetActive(false);
    // Percent to the fill's 0 to 1 scale: 35 becomes 0.35. It is set at once, so the view does not
    // open on an earlier fill.
    if (Platform::Image* fill = gaugeImage.Get()) fill->SetFillAmount(static_cast<float>(start) * 0.01f);
    if (Platform::Text* label = text.Get()) label->SetText(Platform::Format("{0}%", start));

    const Platform::Handle<UIGauge> self(this);
    Platform::TweenEngine::Of(GetWorld())
        .Float(this, static_cast<float>(start), static_cast<float>(end), GAUGE_TIME,
               [self](float value) {
                   UIGauge* g = self.Get();
                   if (!g) return;
                   if (Platform::Image* fill = g->gaugeImage.Get()) fill->SetFillAmount(value * 0.01f);
                   // Truncated rather than rounded, so 99.9 still reads 99% and 100% appears only
                   // when the value gets there.
                   if (Platform::Text* label = g->text.Get())
                       label->SetText(Platform::Format("{0}%", static_cast<std::int32_t>(std::trunc(value))));
               })
        .OnComplete([self, end] {
            UIGauge* g = self.Get();
            if (!g) return;
            // The fanfare sounds as the fill completes the vehicle, with its burst, not as the screen opens.
            if (end >= 100) {
                SetShown(g->effect, true);
                PlaySound("Unlock");
            }
            if (Orin::OrinButton* b = g->button.Get()) b->Owner().SetActive(true);
        });
}

void UIGauge::OnClickButton() {
    Hide();
    UserManager* users = UserManager::Inst();
    InGameUIManager* ui = InGameUIManager::Inst();
    // The stage number is refreshed before the load is requested, and a missing user or HUD does
    // not hold the load back.
    if (users && ui) ui->SetStageValue(users->UserData().Stage());
    if (Orin::NextSceneLoadHandler* loader = Orin::NextSceneLoadHandler::Inst())
        loader->BeginRetry(false);
    else
        Platform::LogError("UIGauge: no NextSceneLoadHandler; the next level does not load");
}

void UIGauge::Show() {
    SetShown(view, true);
    // Clears the burst a completed run may have left on; StartGauge turns it back on only when the
    // end reaches 100.
    SetShown(effect, false);
}

void UIGauge::Hide() { SetShown(view, false); }

} // namespace Orin::Velmora
