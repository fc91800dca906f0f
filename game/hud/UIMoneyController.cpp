/*
 * Drives a money label that runs from one amount to another. Starting a count only stores the two
 * ends and zeroes the timers; the frame update then moves the amount, plays the coin ticks and
 * calls the end callback. A gain adds scale and colour tweens and leaves their undoing to that
 * callback, while the not-enough pulse undoes itself when its colour tween completes.
 */
#include "game/hud/UIMoneyController.h"

#include <algorithm>
#include <cmath>

#include "game/flow/Data.h"
#include "game/flow/GameSound.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/PlacementTweens.h"
#include "platform/ui/UiTweens.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(UIMoneyController, [](auto& t) {
    t.Operation("SetText", &UIMoneyController::SetText);
    t.Operation("NotEnoughMoney", &UIMoneyController::NotEnoughMoney);
})

namespace {
constexpr Platform::Color GAIN_COLOR{0, 1, 0, 1};
constexpr Platform::Color SHORT_COLOR{1, 0, 0, 1};
constexpr Platform::Color PLAIN_COLOR{1, 1, 1, 1};
} // namespace

// Does not stop a running count, whose next update writes over the value shown here.
void UIMoneyController::SetText(std::int32_t value) {
    if (!mText) {
        Platform::LogError("UIMoneyController on {0}: mText is not set; the amount {1} is not shown", Owner().Path(),
                           value);
        return;
    }
    WriteAmount(value);
}

// Skips a missing label without a log, since a count calls this on every update; SetText and
// StartCount do the logging.
void UIMoneyController::WriteAmount(std::int32_t value) {
    if (Platform::Text* text = mText.Get()) text->SetText(Platform::Format("${0}", value));
}

void UIMoneyController::IncreaseMoney(std::int32_t start_value, std::int32_t end_value) {
    const float seconds = Data::LevelDesigns().moneyUIScalingTime;
    const bool hasLook = HasLook("IncreaseMoney");
    if (hasLook) {
        Platform::TweenLocalScale(mRectTran->Place(), Data::LevelDesigns().moneyUIScale, seconds);
        Platform::TweenTextColor(*mText, GAIN_COLOR, seconds);
    }
    StartCount(start_value, end_value);
    // The bare `this` is enough because the controller owns the callback and calls it from its own
    // update. The null matters too: a callback is kept after use, so an earlier gain's restore
    // would otherwise run at the end of this count.
    mEndedCallback = hasLook ? std::function<void()>([this] { RestoreLook(); }) : nullptr;
    // An equal or lower end amount still gets the look and the count, but no reward effects.
    if (end_value > start_value) onGain.Invoke();
}

void UIMoneyController::DecreaseMoney(std::int32_t start_value, std::int32_t end_value) {
    StartCount(start_value, end_value);
    mEndedCallback = nullptr;
}

void UIMoneyController::NotEnoughMoney() {
    if (!HasLook("NotEnoughMoney")) return;
    const float seconds = Data::LevelDesigns().moneyUIScalingTime;
    Platform::TweenLocalScale(mRectTran->Place(), Data::LevelDesigns().moneyUIScale, seconds);
    // The text may outlive the counter: restore through a handle.
    const Platform::Handle<UIMoneyController> self(this);
    Platform::TweenTextColor(*mText, SHORT_COLOR, seconds).OnComplete([self] {
        if (UIMoneyController* counter = self.Get()) counter->RestoreLook();
    });
}

// Called during a count, this restarts it from `start_value`, not from the amount on show. Without
// a text the count still runs its time.
void UIMoneyController::StartCount(std::int32_t start_value, std::int32_t end_value) {
    if (!mText)
        Platform::LogError("UIMoneyController on {0}: mText is not set; the count to {1} is not shown", Owner().Path(),
                           end_value);
    mStartValue = start_value;
    mEndValue = end_value;
    mDeltaTime = 0;
    // Due at zero, so the first update of a count between different amounts can already tick.
    mNextTick = 0;
    mProcessing = true;
}

bool UIMoneyController::HasLook(const char* what) const {
    if (mRectTran && mText) return true;
    Platform::LogError("UIMoneyController on {0}: {1} needs mRectTran and mText set; no effect", Owner().Path(), what);
    return false;
}

void UIMoneyController::RestoreLook() {
    if (!HasLook("the restore")) return;
    const float seconds = Data::LevelDesigns().moneyUIScalingTime;
    Platform::TweenLocalScale(mRectTran->Place(), 1, seconds);
    Platform::TweenTextColor(*mText, PLAIN_COLOR, seconds);
}

void UIMoneyController::OnUpdate() {
    if (!mProcessing) return;
    mDeltaTime += GetWorld().GetClock().deltaTime;
    // The amount moves over one second whatever the count time; the count time only decides when it ends.
    const double t = std::clamp(static_cast<double>(mDeltaTime), 0.0, 1.0);
    // In double, so that the widest span of two int32 amounts cannot overflow; truncated towards zero.
    const double amount = mStartValue + (static_cast<double>(mEndValue) - mStartValue) * t;
    // From 100 to 200, 0.25 s gives 125; from 10 down to 5, 0.5 s gives 7.5, shown as 7.
    WriteAmount(static_cast<std::int32_t>(std::trunc(amount)));
    // A coin ticks every few hundredths of a second while the amount moves.
    constexpr float TICK_SECONDS = 0.08f;
    if (t < 1.0 && mDeltaTime >= mNextTick && mStartValue != mEndValue) {
        PlaySound("Coin");
        // Stepping from the due time and not from the current time keeps the beat on uneven
        // frames: 0, 0.08, 0.16. One update plays at most one coin, so a long frame is caught up
        // over the next ones.
        mNextTick += TICK_SECONDS;
    }
    if (mDeltaTime >= Data::LevelDesigns().moneyCountTime) {
        // Cleared before the callback runs, so that a count started from there would not be
        // stopped here.
        mProcessing = false;
        // A count time under one second ends midway: 100 to 200 with 0.5 s stands near 150 here
        // and jumps to 200.
        WriteAmount(mEndValue);
        if (mEndedCallback) mEndedCallback();
    }
}

} // namespace Orin::Velmora
