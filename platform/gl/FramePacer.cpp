#include "platform/gl/FramePacer.h"

#include <algorithm>

#include "platform/core/Clock.h"

namespace Platform {

FramePacer::FramePacer(float maxFrameSeconds) : mMax(maxFrameSeconds > 0 ? maxFrameSeconds : 0.1f) {}

float FramePacer::BeginFrame(double now, int targetFrameRate) {
    float delta;
    if (!mStarted) {
        mStarted = true;
        delta = targetFrameRate > 0 ? 1.0f / static_cast<float>(targetFrameRate) : FIXED_STEP_SECONDS;
        mDue = now;
    } else {
        delta = static_cast<float>(now - mLastStart);
    }
    mLastStart = now;
    return std::clamp(delta, 0.0f, mMax);
}

double FramePacer::SleepBeforeNext(double now, int targetFrameRate) {
    if (targetFrameRate <= 0) {
        mDue = now;
        return 0;
    }
    const double period = 1.0 / targetFrameRate;
    mDue += period;
    // Far behind (a slow frame, a stall): start the grid again from now instead of racing to catch up.
    if (mDue < now - period) mDue = now;
    return std::max(0.0, mDue - now);
}

} // namespace Platform
