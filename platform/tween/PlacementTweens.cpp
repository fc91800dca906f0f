/*
 * Animates a placement by wrapping one of its properties in a getter and a setter and handing
 * both, with the end value and duration, to the tween engine. Nothing moves here: the engine calls
 * the two lambdas later, and the caller gets back a handle for setting options. The lambdas hold a
 * raw pointer to the placement, so passing its owner as the target is what stops them being called
 * after the object is destroyed.
 */
#include "platform/tween/PlacementTweens.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/TweenEngine.h"

namespace Platform {

namespace {

TweenEngine& EngineOf(Placement& p) { return TweenEngine::Of(p.Owner().GetWorld()); }

// Tweens one float, with axis 0, 1 or 2 picking x, y or z.
Tween LocalAxis(Placement& placement, int axis, float end, float duration) {
    Placement* p = &placement;
    return EngineOf(placement).To(
        &placement.Owner(), [p, axis] { return p->LocalPosition()[axis]; },
        [p, axis](float v) {
            // Read again on every write, so changes made to the other axes since the last step
            // survive. With axis 1, v = 5 and a current position of (1, 2, 3), this writes (1, 5,
            // 3).
            Vec3 position = p->LocalPosition();
            position[axis] = v;
            p->SetLocalPosition(position);
        },
        end, duration);
}

} // namespace

Tween TweenPosition(Placement& placement, const Vec3& end, float duration) {
    // The lambdas outlive this call, so they copy the pointer; capturing this local by reference
    // would leave them dangling.
    Placement* p = &placement;
    return EngineOf(placement).To(
        &placement.Owner(), [p] { return p->Position(); }, [p](const Vec3& v) { p->SetPosition(v); }, end, duration);
}

Tween TweenLocalPosition(Placement& placement, const Vec3& end, float duration) {
    Placement* p = &placement;
    return EngineOf(placement).To(
        &placement.Owner(), [p] { return p->LocalPosition(); }, [p](const Vec3& v) { p->SetLocalPosition(v); }, end,
        duration);
}

Tween TweenLocalX(Placement& placement, float end, float duration) { return LocalAxis(placement, 0, end, duration); }
Tween TweenLocalY(Placement& placement, float end, float duration) { return LocalAxis(placement, 1, end, duration); }
Tween TweenLocalZ(Placement& placement, float end, float duration) { return LocalAxis(placement, 2, end, duration); }

Tween TweenLocalScale(Placement& placement, const Vec3& end, float duration) {
    Placement* p = &placement;
    return EngineOf(placement).To(
        &placement.Owner(), [p] { return p->LocalScale(); }, [p](const Vec3& v) { p->SetLocalScale(v); }, end,
        duration);
}

// An end of 2 becomes (2, 2, 2). Each axis travels from its own start, so an uneven scale evens
// out on the way.
Tween TweenLocalScale(Placement& placement, float uniformEnd, float duration) {
    return TweenLocalScale(placement, Vec3{uniformEnd, uniformEnd, uniformEnd}, duration);
}

Tween TweenRotation(Placement& placement, const Quat& end, float duration) {
    Placement* p = &placement;
    return EngineOf(placement).To(
        &placement.Owner(), [p] { return p->Rotation(); }, [p](const Quat& q) { p->SetRotation(q); }, end, duration);
}

// Only the end is given as angles; reading and writing still use quaternions. The angles go to the
// engine unconverted because a quaternion cannot tell 350 degrees from -10: starting at 0,
// Shortest turns back by 10 while Fast turns forward through 350.
Tween TweenRotation(Placement& placement, const Vec3& endDegrees, float duration, RotateMode mode) {
    Placement* p = &placement;
    return EngineOf(placement).EulerTo(
        &placement.Owner(), [p] { return p->Rotation(); }, [p](const Quat& q) { p->SetRotation(q); }, endDegrees,
        duration, mode);
}

Tween TweenLocalRotation(Placement& placement, const Quat& end, float duration) {
    Placement* p = &placement;
    return EngineOf(placement).To(
        &placement.Owner(), [p] { return p->LocalRotation(); }, [p](const Quat& q) { p->SetLocalRotation(q); }, end,
        duration);
}

Tween TweenLocalRotation(Placement& placement, const Vec3& endDegrees, float duration, RotateMode mode) {
    Placement* p = &placement;
    return EngineOf(placement).EulerTo(
        &placement.Owner(), [p] { return p->LocalRotation(); }, [p](const Quat& q) { p->SetLocalRotation(q); },
        endDegrees, duration, mode);
}

Tween ShakePosition(Placement& placement, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakePosition(placement, duration, Vec3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

// Writes the whole local position, so a position tween running on the same placement at the same
// time competes with it and the later write in a frame wins.
Tween ShakePosition(Placement& placement, float duration, const Vec3& strength, int vibrato, float randomness,
                    bool fadeOut) {
    Placement* p = &placement;
    return EngineOf(placement).Shake(
        &placement.Owner(), [p] { return p->LocalPosition(); }, [p](const Vec3& v) { p->SetLocalPosition(v); },
        duration, strength, vibrato, randomness, fadeOut);
}

} // namespace Platform
