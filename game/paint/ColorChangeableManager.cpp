/*
 * Runs the palette from button setup to Done. A tap ends in StartFade, directly or, for a locked
 * reward colour, after a rewarded video; StartFade stores the target and raises
 * colorChangeComplete, and OnUpdate then steps the registered bodies towards it frame by frame.
 * While that flag is up, further colour taps and Done are ignored. Bodies must be registered after
 * the singleton has awoken, because waking empties the list. The catalogue palette and the fixed
 * four-button one share the fade and the video gate, but only Initialize stores the completion
 * callback and wires Done.
 */
#include "game/paint/ColorChangeableManager.h"

#include "game/flow/CarColoring.h"
#include "game/flow/GameSound.h"
#include "game/hud/InGameUIManager.h"
#include "game/hud/UIUtil.h"
#include "game/paint/ColorChangeable.h"
#include "game/paint/PaintLinks.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

using Orin::Velmora::CarType;
using Orin::Velmora::ColorChangeable;
using Orin::Velmora::InGameUIManager;
using Orin::Velmora::UIUtil;
namespace PaintLinks = Orin::Velmora::PaintLinks;

VELMORA_REGISTER_WITH(ColorChangeableManager, [](auto& t) {
    t.Operation("OnClickDoneButtonCallback", &ColorChangeableManager::OnClickDoneButtonCallback);
    t.Operation("SetSmoothness", &ColorChangeableManager::SetSmoothness);
    t.Operation("SetMetallic", &ColorChangeableManager::SetMetallic);
    t.Operation("SetupColorUIOld", &ColorChangeableManager::SetupColorUIOld);
    t.Operation("OnClickBlackColorCallback", &ColorChangeableManager::OnClickBlackColorCallback);
    t.Operation("OnClickWhiteColorCallback", &ColorChangeableManager::OnClickWhiteColorCallback);
    t.Operation("OnClickRedColorCallback", &ColorChangeableManager::OnClickRedColorCallback);
    t.Operation("OnClickBlueColorCallback", &ColorChangeableManager::OnClickBlueColorCallback);
})

namespace {

// The colour sliders of the HUD reach the palette as PaintFinishControl.
[[maybe_unused]] const bool kPaintFinishProvided = Orin::Velmora::PaintFinishControl::Provide(
    []() -> Orin::Velmora::PaintFinishControl* { return ColorChangeableManager::Inst(); });

// Callers take null as a reason to skip the HUD part only, so the palette's own state still
// advances without a HUD.
InGameUIManager* Hud(const char* what) {
    InGameUIManager* hud = InGameUIManager::Inst();
    if (!hud) Platform::LogError("ColorChangeableManager: no InGameUIManager; {0} is not shown", what);
    return hud;
}

// A list entry may resolve to null or sit on an inactive object; both are passed over, so the list
// needs no pruning.
bool IsUsable(const ColorChangeable* c) { return c && c->Owner().ActiveInHierarchy(); }

} // namespace

void ColorChangeableManager::OnSingletonAwake() { mColorCangeableList.clear(); }

Orin::Velmora::CarPartPair ColorChangeableManager::RewardColorPart() const { return PaintLinks::RewardColorPart(); }

// Duplicates are not filtered: a body registered twice gets two fade steps per frame.
void ColorChangeableManager::RegisterColorChangeable(ColorChangeable* inst) { mColorCangeableList.emplace_back(inst); }

bool ColorChangeableManager::isRewardColorUnlocked() const { return PaintLinks::IsUnlocked(RewardColorPart()); }

void ColorChangeableManager::Initialize(std::function<void()> ended_callback) {
    mEnded_Callback = std::move(ended_callback);
    InGameUIManager* hud = Hud("the palette");
    if (hud) {
        hud->ResetScrollView();
        hud->SetScrollViewActive(true);
        hud->SetColorSliderActive(true);
        hud->SetDoneButtonText("Done");
    }
    std::int32_t pos = 0;
    for (const Orin::Velmora::CarColoring* coloring : PaintLinks::ChosenColorings()) SetupButton(pos++, *coloring);
    if (hud) {
        hud->SetScrollViewScrolling(true);
        hud->SetOnClickDoneButtonCallback([this] { OnClickDoneButtonCallback(); });
    }
}

void ColorChangeableManager::SetupButton(std::int32_t pos, const Orin::Velmora::CarColoring& coloring) {
    InGameUIManager* hud = Hud("a colour button");
    if (!hud) return;
    hud->ResetScrollViewButton(pos);
    const bool requiresVideoAd = coloring.RewardUnlockPart != Orin::Velmora::PartType::None;
    // Copied into the click handler, which runs long after this call's reference to the colouring
    // has ended.
    const Platform::Color color = coloring.albedoColor;
    hud->SetupScrollViewButton(
        pos, UIUtil::GetPartsSprite(1),
        [this, color, pos, requiresVideoAd] { OnClickColorCallback(color, pos, requiresVideoAd); }, nullptr);
    hud->SetButtonColor(pos, coloring.iconColor);
    // A reward colouring on an already unlocked vehicle gives true && false, so no badge. The tap
    // asks for the unlock again, because it can change while the palette is open.
    hud->SetVideoButtonActive(pos, requiresVideoAd && !isRewardColorUnlocked());
}

void ColorChangeableManager::StartFade(const Platform::Color& color) {
    // The first tap wins until its fade ends. A new target in mid-fade would be mixed with the
    // start colour and time recorded for the old one, and the bodies would jump.
    if (colorChangeComplete) return;
    changeColor = color;
    colorChangeComplete = true;
    Orin::Velmora::PlaySound("PaintDone");
}

void ColorChangeableManager::OnClickColorCallback(const Platform::Color& color, std::int32_t buttonPos, bool isReward) {
    if (isReward) {
        OnClickRewardColorCallback(color, buttonPos);
        return;
    }
    StartFade(color);
}

void ColorChangeableManager::PlayRewardVideo(std::int32_t buttonPos, std::function<void()> apply) {
    if (!PaintLinks::CanShowRewardAd()) return;
    // The video ends after this call has returned, when the palette may be gone. The callers'
    // apply captures a bare this, so the handle has to be checked before apply runs.
    const Platform::Handle<ColorChangeableManager> self(this);
    PaintLinks::ShowRewardAd([self, buttonPos, apply = std::move(apply)] {
        if (!self.Get()) return;
        PaintLinks::GrantRewardColor();
        if (InGameUIManager* hud = Hud("the video badge")) hud->SetVideoButtonActive(buttonPos, false);
        apply();
    });
}

void ColorChangeableManager::OnClickRewardColorCallback(const Platform::Color& color, std::int32_t buttonPos) {
    // Checked before the video, so that no ad is watched for a colour that StartFade would then
    // ignore.
    if (colorChangeComplete) return;
    if (isRewardColorUnlocked()) {
        StartFade(color);
        return;
    }
    PlayRewardVideo(buttonPos, [this, color] { OnClickFreeColorCallback(color); });
}

void ColorChangeableManager::OnClickFreeColorCallback(const Platform::Color& color) { StartFade(color); }

void ColorChangeableManager::OnUpdate() {
    if (!colorChangeComplete) return;
    for (const auto& handle : mColorCangeableList) {
        ColorChangeable* c = handle.Get();
        // A body whose material has not been looked up has nothing to recolour; skipping it leaves
        // the fade flag as it was.
        if (!IsUsable(c) || !c->BodyMaterial()) continue;
        colorChangeComplete = c->SetColor(changeColor);
    }
}

void ColorChangeableManager::OnClickDoneButtonCallback() {
    // A Done tap during a fade is dropped, not queued; it has to be repeated once the fade has
    // ended.
    if (colorChangeComplete) return;
    if (InGameUIManager* hud = Hud("the end of the palette")) {
        hud->SetColorSliderActive(false);
        hud->SetScrollViewActive(false);
    }
    // Runs last, after the sliders and the selector are hidden, since the callback may start a
    // phase that uses the same HUD.
    if (mEnded_Callback) mEnded_Callback();
}

void ColorChangeableManager::SetSmoothness(float value) {
    for (const auto& handle : mColorCangeableList)
        if (ColorChangeable* c = handle.Get(); IsUsable(c)) c->SetSmoothness(value);
}

void ColorChangeableManager::SetMetallic(float value) {
    for (const auto& handle : mColorCangeableList)
        if (ColorChangeable* c = handle.Get(); IsUsable(c)) c->SetMetallic(value);
}

// Leaves changeColor and colorChangeComplete alone, so OnUpdate does not carry this step on; a
// whole fade by this route needs a call every frame.
void ColorChangeableManager::SetColor(const Platform::Color& color) {
    for (const auto& handle : mColorCangeableList)
        if (ColorChangeable* c = handle.Get(); IsUsable(c)) c->SetColor(color);
}

void ColorChangeableManager::SetupColorUIOld() {
    if (InGameUIManager* hud = Hud("the fixed palette"))
        for (std::int32_t i = 0; i < 4; ++i) hud->ResetScrollViewButton(i);
    SetupButtonsOld();
    if (InGameUIManager* hud = Hud("the fixed palette")) hud->SetScrollViewScrolling(false);
}

void ColorChangeableManager::SetupOldButton(std::int32_t pos, std::int32_t icon, std::function<void()> on_click) {
    if (InGameUIManager* hud = Hud("a fixed palette button"))
        hud->SetupScrollViewButton(pos, UIUtil::GetPartsSprite(icon), std::move(on_click), nullptr);
}

// Position and colour code differ for the first two buttons: button 0 is white and sends code 1,
// button 1 is black and sends code 0. Buttons 2 and 3 send their own position.
void ColorChangeableManager::SetupButtonsOld() {
    Platform::LogInfo("SetupButtonsOld()");
    struct Icons {
        std::int32_t white, black, red, reward;
        bool badgeAlways;
    };
    // These icons serve every vehicle without a case below. For Aurus_Senat, {10, 0, 11, 12,
    // false} puts icon 10 on button 0, icon 0 on button 1, 11 on button 2 and 12 on button 3.
    Icons icons{1, 0, 2, 3, false};
    switch (PaintLinks::ChosenCarType()) {
    case CarType::Audi:
        icons = {3, 0, 11, 12, true};
        break;
    case CarType::Mercedes_GLA:
        icons = {2, 0, 11, 3, false};
        break;
    case CarType::Aurus_Senat:
        icons = {10, 0, 11, 12, false};
        break;
    default:
        break;
    }
    SetupOldButton(0, icons.white, [this] { OnClickWhiteColorCallback(); });
    SetupOldButton(1, icons.black, [this] { OnClickBlackColorCallback(); });
    SetupOldButton(2, icons.red, [this] { OnClickRedColorCallback(); });
    SetupOldButton(3, icons.reward, [this] { OnClickColorRewardCallback(3, 3); });
    if (InGameUIManager* hud = Hud("the fixed palette badge"))
        hud->SetVideoButtonActive(3, icons.badgeAlways || !isRewardColorUnlocked());
}

// The chosen vehicle takes part in the lookup, so one code can give different shades on different
// vehicles. Codes such as -1 or 4 stop here and start no fade.
void ColorChangeableManager::OnClickColorCallback(std::int32_t colorCode) {
    if (colorCode < 0 || colorCode > 3) {
        Platform::LogError("ColorChangeableManager: colour code {0} is outside 0..3; ignored", colorCode);
        return;
    }
    StartFade(UIUtil::GetColor(colorCode, PaintLinks::ChosenCarType()));
}

void ColorChangeableManager::OnClickBlackColorCallback() { OnClickColorCallback(0); }
void ColorChangeableManager::OnClickWhiteColorCallback() { OnClickColorCallback(1); }
void ColorChangeableManager::OnClickRedColorCallback() { OnClickColorCallback(2); }
void ColorChangeableManager::OnClickBlueColorCallback() { OnClickColorCallback(3); }

// Takes the code and the position separately because the first picks the colour and the second the
// badge to hide after the video; the fixed palette passes 3 for both.
void ColorChangeableManager::OnClickColorRewardCallback(std::int32_t colorCode, std::int32_t buttonPos) {
    if (colorChangeComplete) return;
    if (isRewardColorUnlocked()) {
        OnClickColorCallback(colorCode);
        return;
    }
    PlayRewardVideo(buttonPos, [this, colorCode] { OnClickColorCallback(colorCode); });
}
