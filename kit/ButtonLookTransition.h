// The per-frame step the button looks share: time counts down by the frame's scaled time and the blend
// runs from 0 to 1 (1 at once without a duration, so a zero-length event finishes a running transition).
#pragma once

#include <algorithm>

#include "platform/core/Clock.h"

namespace Orin {

inline float StepLookTransition(float& timeLeft, float duration) {
    timeLeft = std::max(timeLeft - Platform::Time::DeltaTime(), 0.0f);
    return duration == 0 ? 1.0f : std::clamp(1 - timeLeft / duration, 0.0f, 1.0f);
}

} // namespace Orin
