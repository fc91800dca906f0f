// Haptic feedback of the device.
#pragma once

namespace Platform {

class HapticsService {
public:
    virtual ~HapticsService() = default;
    /// Amplitude and frequency in 0..1.
    virtual void PlayConstant(float amplitude, float frequency, float durationSeconds) = 0;
};

} // namespace Platform
