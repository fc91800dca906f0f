/*
 * Builds a direction by adding the held keys to the drag offset from the last press, then limiting
 * the length to 1. The press point lives in per-world state and is recorded during the call, so a
 * press that no call sees leaves the old point as the origin.
 */
#include "kit/UtilInput.h"

#include <cmath>

#include "kit/KitSettings.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace Orin {

namespace {

struct UtilInputState {
    explicit UtilInputState(Platform::World&) {}
    Platform::Vec3 touchPos{0, 0, 0};
    // Set at the first unusable range, so the error is logged once per world and not on each call
    // with the pointer held.
    bool reportedRange = false;
};

} // namespace

Platform::Vec3& UtilInput::touchPos(Platform::World& world) { return world.Ensure<UtilInputState>().touchPos; }

Platform::Vec3 UtilInput::GetInputDirection() {
    Platform::World* world = Platform::World::Current();
    return world ? GetInputDirection(*world) : Platform::Vec3{0, 0, 0};
}

Platform::Vec3 UtilInput::GetInputDirection(Platform::World& world) {
    using Platform::Key;
    const Platform::Input& input = world.Ensure<Platform::Input>();
    UtilInputState& state = world.Ensure<UtilInputState>();

    Platform::Vec3 v{0, 0, 0};
    if (input.KeyHeld(Key::Left) || input.KeyHeld(Key::A)) v.x -= 1;
    if (input.KeyHeld(Key::Right) || input.KeyHeld(Key::D)) v.x += 1;
    if (input.KeyHeld(Key::Down) || input.KeyHeld(Key::S)) v.z -= 1;
    if (input.KeyHeld(Key::Up) || input.KeyHeld(Key::W)) v.z += 1;

    const Platform::Vec2 pointer = input.PointerPosition();
    // Recorded before the drag is measured, so the offset at the press is zero and not the
    // distance from the previous press.
    if (input.PointerPressed()) state.touchPos = {pointer.x, pointer.y, 0};
    if (input.PointerHeld()) {
        const float fingerRange = KitSettings::Of(world).fingerRange;
        // Both axes divide by this width-based distance. With fingerRange 0.1 and a 1000-pixel
        // screen r is 100, and a drag of 50 pixels right adds 0.5 to x.
        const float r = fingerRange * static_cast<float>(world.Screen().width);
        if (r > 0 && std::isfinite(r)) {
            v.x += (pointer.x - state.touchPos.x) / r;
            v.z += (pointer.y - state.touchPos.y) / r;
        } else if (!state.reportedRange) {
            state.reportedRange = true;
            world.GetLog().Error(Platform::Format(
                "UtilInput.GetInputDirection: finger range {0} of a screen {1} pixels wide is no distance; drags "
                "are ignored",
                fingerRange, world.Screen().width));
        }
    }

    const float sq = glm::dot(v, v);
    // Only longer vectors are scaled: Right and Up give (1, 0, 1), shortened to about 0.71 each,
    // while a half drag keeps its half strength.
    if (sq > 1) {
        const float length = std::sqrt(sq);
        return length > 0.00001f ? v / length : Platform::Vec3{0, 0, 0};
    }
    return v;
}

} // namespace Orin
