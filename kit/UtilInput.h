// A walking direction from the arrow / WASD keys and from a drag used as a virtual joystick.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace Orin {

class UtilInput {
public:
    UtilInput() = delete;

    /// Screen point of the last pointer press seen by GetInputDirection, per world.
    static Platform::Vec3& touchPos(Platform::World& world);

    /// x right, z forward, length at most 1. A drag of the tuned finger range (a fraction of the screen
    /// width) away from the press point gives a full direction. The current world's input; zero without one.
    static Platform::Vec3 GetInputDirection();
    static Platform::Vec3 GetInputDirection(Platform::World& world);
};

} // namespace Orin
