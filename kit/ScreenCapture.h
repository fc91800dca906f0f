// Reading the drawn screen back, per world. The windowed app registers one; headless worlds have none.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/World.h"

namespace Orin {

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;

    /// The last drawn frame as RGBA8 pixels, bottom row first; false when nothing can be read.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;

    /// The read-back of `world`, or null.
    static ScreenCapture* Of(Platform::World& world);
    /// Installs the read-back of `world`, replacing any earlier one; null removes it (the window closed).
    static void Register(Platform::World& world, std::unique_ptr<ScreenCapture> capture);

private:
    // The world keeps services by type; this holder lets the registered read-back be any subclass, or none.
    struct Slot {
        explicit Slot(Platform::World&) {}
        std::unique_ptr<ScreenCapture> capture;
    };
};

} // namespace Orin
