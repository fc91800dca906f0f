// The local haptics: a desktop cannot vibrate, so plays are only recorded (tests read them).
#pragma once

#include "platform/sdk/HapticsService.h"

namespace Platform {

struct HapticPlay {
    float amplitude = 0;
    float frequency = 0;
    float durationSeconds = 0;
};

class LocalHapticsService final : public HapticsService {
public:
    void PlayConstant(float amplitude, float frequency, float durationSeconds) override {
        mLast = {amplitude, frequency, durationSeconds};
        mCount += 1;
    }
    int PlayCount() const { return mCount; }
    /// Zeros before the first play.
    const HapticPlay& Last() const { return mLast; }

private:
    HapticPlay mLast;
    int mCount = 0;
};

} // namespace Platform
