// The transition the button looks share: a new state has set `timeLeft` and `duration`; a running loop picks
// them up, a zero duration applies the end look at once, otherwise the owner runs the loop as a frame task.
// Each frame time counts down by the frame's scaled time and the blend runs from 0 to 1 (1 at once without a
// duration, so a zero-length event finishes a running transition).
#pragma once

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Orin {

inline float StepLookTransition(float& timeLeft, float duration) {
    timeLeft = std::max(timeLeft - Platform::Time::DeltaTime(), 0.0f);
    return duration == 0 ? 1.0f : std::clamp(1 - timeLeft / duration, 0.0f, 1.0f);
}

// The loop reads the owner's fields by reference; the owner's task ends with it, so they outlive the loop.
template <class ApplyFn>
Platform::Routine RunLookTransition(bool& transition, float& timeLeft, const float& duration, ApplyFn apply) {
    for (;;) {
        co_await Platform::NextFrame{};
        apply(StepLookTransition(timeLeft, duration));
        if (timeLeft == 0) {
            transition = false;
            co_return;
        }
    }
}

template <class ApplyFn>
void BeginLookTransition(Platform::Behaviour& owner, bool& transition, float& timeLeft, const float& duration,
                         ApplyFn apply) {
    if (transition) return; // the running loop picks up the new start, end and time
    if (duration == 0) {
        apply(1.0f);
        return;
    }
    transition = true;
    owner.StartTask(RunLookTransition(transition, timeLeft, duration, apply));
}

} // namespace Orin
