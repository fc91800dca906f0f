/*
 * Measures how much of a set of textures has been painted and shows it as a bar and a percentage.
 * Each registered counter adds to the paintable total and, after a delay, gets a baseline of its
 * channel counts. While spray painting is on, every update compares the counters with their
 * baselines, passes the ratio to the painting state and, on first reaching PaintCompleteRatio,
 * switches the check mark and enables the finishing controls. Initialize drops the counters and
 * baselines, so they must be registered again after it.
 */
#include "game/hud/UISprayController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/hud/InGameUIManager.h"
#include "game/hud/SprayPaintingState.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/ui/RectPlacement.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(UISprayController, [](auto& t) {
    t.Operation("OnClick_palleButton", &UISprayController::OnClick_palleButton);
    t.Operation("palletButton_Activate", &UISprayController::palletButton_Activate);
    t.Operation("UION", &UISprayController::UION);
    t.Operation("UIOff", &UISprayController::UIOff);
})

namespace {
// Accepts null and skips objects already in the wanted state, so callers need neither check.
void SetActiveIfDiffers(Platform::SceneObject* o, bool active) {
    if (o && o->ActiveSelf() != active) o->SetActive(active);
}
} // namespace

void UISprayController::OnStart() { Initialize(); }

void UISprayController::OnUpdate() {
    const SprayPaintingState* mode = SprayPaintingState::Current();
    if (mode && mode->IsSprayPainting()) PaintRatio_mod();
}

void UISprayController::SetBarObjectActive(bool active) {
    if (Platform::Slider* bar = slider_paintRatio.Get()) SetActiveIfDiffers(&bar->Owner(), active);
}

void UISprayController::SetCheckSprite(const std::string& path) {
    if (Platform::Image* check = image_check.Get()) check->SetSprite(path);
}

void UISprayController::Initialize() {
    if (Platform::Slider* bar = slider_paintRatio.Get()) bar->SetValueWithoutNotify(0);
    paintableMaxCount = 0;
    ratio = 0;
    if (Platform::Text* text = mp_ratio.Get()) text->SetText("0%");
    list_paintCounter.clear();
    SetBarObjectActive(false);
    palletButton_Activate(false);
    if (Platform::ChannelFill* fill = paintFill.Get()) fill->ClearCounters();
    initialCounterSetting_Fin = false;
    DoneButtonActivate_Fin = false;
    list_initialColors.clear();
    if (Platform::SceneObject* line = obejct_crearLine.Get()) {
        float w = 0;
        if (Platform::Slider* bar = slider_paintRatio.Get())
            if (const auto* rect = bar->Owner().PlaceAs<Platform::RectPlacement>()) w = rect->Size().x;
        // Places the goal line on the bar, measured from its middle: a width of 200 with a ratio
        // of 0.8 would give 160 - 100 = 60. Without a bar the width is 0 and the line sits at 0.
        line->Place().SetLocalPosition({w * PaintCompleteRatio - w * 0.5f, 0, 0});
    }
    SetCheckSprite(check_faile);
}

void UISprayController::UION() {
    SetBarObjectActive(true);
    palletButton_Activate(false);
}

// Hiding also resets through Initialize, which UION does not do; counters added before UIOff are
// no longer measured afterwards.
void UISprayController::UIOff() {
    SetBarObjectActive(false);
    palletButton_Activate(false);
    Initialize();
}

void UISprayController::palletButton_Activate(bool b) { SetActiveIfDiffers(palletButton.Get(), b); }

// Swaps the button for the scroll view; palletButton_Activate(true) brings the button back.
void UISprayController::OnClick_palleButton() {
    palletButton_Activate(false);
    if (InGameUIManager* hud = InGameUIManager::Inst()) hud->SetScrollViewActive(true);
}

// The pointer leads into list_initialColors and must not be kept across anything that adds to or
// clears that list. If a texture has several baselines, the earliest one counts.
const InitialColors* UISprayController::BaselineOf(std::int32_t texNum) const {
    const auto it = std::find_if(list_initialColors.begin(), list_initialColors.end(),
                                 [texNum](const InitialColors& c) { return c.TexNum == texNum; });
    return it == list_initialColors.end() ? nullptr : &*it;
}

// The total grows at once but the baseline comes later, and until it does PaintRatio_mod computes
// nothing for any counter.
void UISprayController::PaintCounter_Add(Platform::ChannelCounter* counter, std::int32_t maxCountAdd,
                                         std::int32_t texNum) {
    if (!counter) {
        Platform::LogError("UISprayController: a paint counter without a channel counter is not registered");
        return;
    }
    list_paintCounter.push_back({Platform::Handle<Platform::ChannelCounter>(counter), texNum});
    paintableMaxCount += maxCountAdd;
    Platform::LogInfo("paintCounterList-add /// listCount:{0} //// paintableMaxCount:{1}", list_paintCounter.size(),
                      paintableMaxCount);
    // Baselines belong to the texture number, so a further counter for the same texture reuses the
    // one already taken.
    if (BaselineOf(texNum)) return;
    // A task: the baseline is taken even if the spray HUD is hidden meanwhile.
    StartTask(Co_TakeBaseline(Platform::Handle<Platform::ChannelCounter>(counter), texNum));
}

// The parameters are taken by value because they are read after the wait, when a reference to the
// caller's arguments would dangle. The handle shows whether the counter went away in the meantime.
Platform::Routine UISprayController::Co_TakeBaseline(Platform::Handle<Platform::ChannelCounter> counter,
                                                     std::int32_t texNum) {
    co_await Platform::Delay{BASELINE_DELAY_MS};
    const Platform::ChannelCounter* c = counter.Get();
    if (!c) {
        Platform::LogError("UISprayController: the counter of texture {0} is gone before its baseline", texNum);
        co_return;
    }
    list_initialColors.push_back({texNum, c->Red(), c->Green(), c->Blue()});
    Platform::LogInfo("InitializeCounter /// TexNum:{0}, R:{1}, G:{2}, B:{3}", texNum, c->Red(), c->Green(), c->Blue());
}

void UISprayController::PaintRatio_mod() {
    // One missing baseline holds back the whole computation, as a partial sum would be set against
    // the full paintable total.
    for (const Counter_texNumber& entry : list_paintCounter)
        if (!BaselineOf(entry.texNumber)) return;
    paintChangeCount = 0;
    for (const Counter_texNumber& entry : list_paintCounter) {
        const Platform::ChannelCounter* c = entry.counter.Get();
        if (!c) continue; // a counter that is gone adds nothing
        // Cannot be null here: the loop above has returned if an entry lacks its baseline, and
        // nothing in between changes the list.
        const InitialColors& base = *BaselineOf(entry.texNumber);
        // Takes the largest channel change, not the sum, so that paint which moves several
        // channels is not counted several times. With a baseline of 50, 50, 50 and counts of 170,
        // 20, 50 the changes are 120, 30 and 0, which gives 120. The absolute value lets a falling
        // channel count as well.
        const std::int32_t change =
            std::max({std::abs(c->Red() - base.initial_R), std::abs(c->Green() - base.initial_G),
                      std::abs(c->Blue() - base.initial_B)});
        paintChangeCount += change;
    }
    // Avoids dividing by zero while no paintable amount is registered. A change of 120 out of 400
    // gives 0.3, shown as 30%.
    if (paintableMaxCount != 0) {
        const float r =
            std::clamp(static_cast<float>(paintChangeCount) / static_cast<float>(paintableMaxCount), 0.0f, 1.0f);
        // Keeps the highest ratio so far, so painting back towards the starting colours does not
        // move the bar down.
        ratio = std::max(r, ratio_pre);
    } else {
        ratio = ratio_pre;
    }
    if (Platform::Slider* bar = slider_paintRatio.Get()) bar->SetValueWithoutNotify(ratio);
    if (Platform::Text* text = mp_ratio.Get())
        text->SetText(Platform::Format("{0}%", static_cast<std::int32_t>(std::floor(ratio * 100.0f))));
    ratio_pre = ratio;
    if (SprayPaintingState* mode = SprayPaintingState::Current()) mode->SetPaintRatio(ratio);
    if (!DoneButtonActivate_Fin && ratio >= PaintCompleteRatio) {
        Platform::LogInfo("paintCount : Over {0}% // Done Activate", PaintCompleteRatio);
        // Set before the steps below so that they run once; the ratio stays above the goal and
        // would otherwise repeat them on every update. Initialize clears it.
        DoneButtonActivate_Fin = true;
        SetCheckSprite(check_ok);
        if (InGameUIManager* hud = InGameUIManager::Inst()) {
            hud->SetColorSliderActive(true);
            hud->AppealDoneButton();
        }
    }
}

} // namespace Orin::Velmora
