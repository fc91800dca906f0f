// Tweens of a placement (the object's transform), bound to the placement's scene object: destroying the
// object kills them. Each one uses the tween engine of the object's world.
#pragma once

#include "platform/core/Placement.h"
#include "platform/tween/Tween.h"

namespace Platform {

/// World position.
Tween TweenPosition(Placement& placement, const Vec3& end, float duration);
Tween TweenLocalPosition(Placement& placement, const Vec3& end, float duration);
/// One axis of the local position; the other two stay free for other tweens or code.
Tween TweenLocalX(Placement& placement, float end, float duration);
Tween TweenLocalY(Placement& placement, float end, float duration);
Tween TweenLocalZ(Placement& placement, float end, float duration);
Tween TweenLocalScale(Placement& placement, const Vec3& end, float duration);
Tween TweenLocalScale(Placement& placement, float uniformEnd, float duration);
/// World rotation, by the shortest arc.
Tween TweenRotation(Placement& placement, const Quat& end, float duration);
/// World rotation to Euler angles in degrees.
Tween TweenRotation(Placement& placement, const Vec3& endDegrees, float duration,
                    RotateMode mode = RotateMode::Shortest);
Tween TweenLocalRotation(Placement& placement, const Quat& end, float duration);
Tween TweenLocalRotation(Placement& placement, const Vec3& endDegrees, float duration,
                         RotateMode mode = RotateMode::Shortest);
/// Shakes the local position (a camera shake): see TweenEngine::Shake.
Tween ShakePosition(Placement& placement, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakePosition(Placement& placement, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);

} // namespace Platform
