// The HUD's money counter: "$" and the amount, counted towards a new amount over time, enlarged and tinted
// green for a gain, flashed red when the player cannot afford something.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace Orin::Velmora {

class UIMoneyController : public Platform::Behaviour {
    VELMORA_COMPONENT(UIMoneyController, Platform::Behaviour)
public:
    /// Raised when a gain starts counting up: the scene hangs its reward effects (flying coins) on it.
    Platform::UiEvent<> onGain;

    /// Shows "$" and `value` in plain digits.
    void SetText(std::int32_t value);
    /// Enlarges and greens the counter, counts from `start_value` to `end_value`, then restores the look.
    void IncreaseMoney(std::int32_t start_value, std::int32_t end_value);
    /// Counts from `start_value` to `end_value` with no effect, dropping a running gain's restore.
    void DecreaseMoney(std::int32_t start_value, std::int32_t end_value);
    /// A red pulse of the counter; the amount stays.
    void NotEnoughMoney();

    void OnUpdate() override;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("onGain", onGain);
        v("mRectTran", mRectTran);
        v("mText", mText);
        v("mStartValue", mStartValue);
        v("mEndValue", mEndValue);
        v("mDeltaTime", mDeltaTime);
        v("mProcessing", mProcessing);
    }

private:
    void StartCount(std::int32_t start_value, std::int32_t end_value);
    /// Whether the effects have their rectangle and text; logs what is missing otherwise.
    bool HasLook(const char* what) const;
    void RestoreLook();
    void WriteAmount(std::int32_t value);

    /// The counter's rectangle, scaled by the effects.
    Platform::Handle<Platform::SceneObject> mRectTran;
    Platform::Handle<Platform::Text> mText;
    std::int32_t mStartValue = 0;
    std::int32_t mEndValue = 0;
    /// Seconds since the count started.
    float mDeltaTime = 0;
    /// Count time of the next coin tick.
    float mNextTick = 0;
    bool mProcessing = false;
    /// Runs when a count ends; kept afterwards.
    std::function<void()> mEndedCallback;
};

} // namespace Orin::Velmora
