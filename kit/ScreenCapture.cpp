/*
 * Keeps a world's read-back in a per-world service slot that Register fills and Of reads.
 */
#include "kit/ScreenCapture.h"

namespace Orin {

ScreenCapture* ScreenCapture::Of(Platform::World& world) {
    const Slot* slot = world.Service<Slot>();
    // Null both before any Register and after a null one.
    return slot ? slot->capture.get() : nullptr;
}

void ScreenCapture::Register(Platform::World& world, std::unique_ptr<ScreenCapture> capture) {
    world.Ensure<Slot>().capture = std::move(capture);
}

} // namespace Orin
