// The world's clock: scaled and unscaled frame time, the time scale, the frame counter and the target
// frame rate. `Time` reads the current world's clock.
#pragma once

#include <cstdint>

namespace Platform {

struct Clock {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    std::uint64_t frameCount = 0;
    /// Frames per second the window aims at; -1 means as fast as possible.
    int targetFrameRate = -1;
};

/// The size of the screen (window) in pixels; headless runs use the portrait reference size.
struct ScreenSize {
    int width = 1080;
    int height = 1920;
};

/// Headless runs step this much per frame.
inline constexpr float FIXED_STEP_SECONDS = 1.0f / 30.0f;

namespace Time {
float DeltaTime();
float UnscaledDeltaTime();
float Now();
float UnscaledNow();
float Scale();
void SetScale(float scale);
std::uint64_t FrameCount();
int TargetFrameRate();
void SetTargetFrameRate(int fps);
} // namespace Time

namespace Screen {
int Width();
int Height();
} // namespace Screen

} // namespace Platform
