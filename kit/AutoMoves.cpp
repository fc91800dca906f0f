/*
 * Runs the movers' shared life cycle: either OnCreate plays once or OnEnable plays each time, and
 * the subclass's Play builds its tween with PointOf and MakeTween. IsLocal selects the space for
 * reading, writing and tweening alike, so it must not change while a saved position is in use.
 */
#include "kit/AutoMoves.h"

#include "platform/core/Log.h"
#include "platform/tween/PlacementTweens.h"

namespace Orin {

void AutoMoveBase::OnCreate() {
    if (!OnEachEnable) Play();
}

void AutoMoveBase::OnEnable() {
    if (!OnEachEnable) return;
    if (ResetOnEachEnable) {
        // Restoring must come before Play, which reads the current position; otherwise a relative
        // move of 1 unit would start 1 unit further on at each enable.
        if (SavePosition) {
            SetOwnPosition(*SavePosition);
        } else {
            SavePosition = OwnPosition();
        }
    }
    Play();
}

Platform::Vec3 AutoMoveBase::OwnPosition() const { return IsLocal ? Place().LocalPosition() : Place().Position(); }

void AutoMoveBase::SetOwnPosition(const Platform::Vec3& p) {
    if (IsLocal) {
        Place().SetLocalPosition(p);
    } else {
        Place().SetPosition(p);
    }
}

Platform::Vec3 AutoMoveBase::PointOf(const Platform::Handle<Platform::SceneObject>& reference,
                                     const Platform::Vec3& entered, const char* referenceName) const {
    if (PositionMode == AutoMoves::入力した数値を使う) return entered;
    if (Platform::SceneObject* o = reference.Get()) return IsLocal ? o->Place().LocalPosition() : o->Place().Position();
    Platform::LogError("{0} on '{1}': no {2} to take the point from; it stays where it is", Type().Name(),
                       Owner().Path(), referenceName);
    // In relative mode the point is added to the object's own position, so only a zero offset
    // keeps it in place.
    return SetRelative() ? Platform::Vec3{0, 0, 0} : OwnPosition();
}

Platform::Tween AutoMoveBase::MakeTween(const Platform::Vec3& end) {
    Platform::Tween tween = IsLocal ? Platform::TweenLocalPosition(Place(), end, Duration)
                                    : Platform::TweenPosition(Place(), end, Duration);
    tween.SetEase(Ease);
    if (DelaySec > 0) tween.SetDelay(DelaySec);
    tween.SetSpeedBased(SetSpeedBased).SetUpdate(UpdateType).SetUnscaled(IsIndependentUpdate);
    return tween;
}

} // namespace Orin
