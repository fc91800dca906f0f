// The tween movers' shared part: their enumerations (stored in scene data by value or by name) and the
// enable / disable rules both movers follow.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Enum.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Orin::AutoMoves {

/// Where a mover's point comes from.
enum Position : std::int32_t {
    Transformの数値を使う = 0, // a reference placement
    入力した数値を使う = 1,    // the entered numbers
};
VELMORA_ENUM_NAMES(Position, {0, "Transformの数値を使う"}, {1, "入力した数値を使う"})

/// Whether a mover's point is absolute or an offset.
enum Relative : std::int32_t {
    この数値で上書きする = 0, // the point as it is
    この数値を加算する = 1,   // the point added to the object's own position
};
VELMORA_ENUM_NAMES(Relative, {0, "この数値で上書きする"}, {1, "この数値を加算する"})

} // namespace Orin::AutoMoves

namespace Orin {

/// Base of AutoMove_ComeHere and AutoMove_GoToEnd (each lists the fields in its own order).
class AutoMoveBase : public Platform::Behaviour {
    VELMORA_BASE(AutoMoveBase, Platform::Behaviour)

public:
    bool OnEachEnable = true;
    bool ResetOnEachEnable = true;
    float DelaySec = 0;
    AutoMoves::Position PositionMode = AutoMoves::Transformの数値を使う;
    float Duration = 0.3f;
    /// Unset: the tween system's default curve.
    Platform::Ease Ease = Platform::Ease::Unset;
    AutoMoves::Relative RelativeMode = AutoMoves::この数値で上書きする;
    bool IsLocal = true;
    /// `Duration` is a speed in units per second.
    bool SetSpeedBased = false;
    Platform::UpdatePhase UpdateType = Platform::UpdatePhase::Normal;
    /// Runs on unscaled time.
    bool IsIndependentUpdate = false;

    bool SetRelative() const { return RelativeMode == AutoMoves::この数値を加算する; }
    /// The tween of the last play (inactive once it has ended).
    const Platform::Tween& RunningTween() const { return t; }
    const std::optional<Platform::Vec3>& SavedPosition() const { return SavePosition; }

    void OnCreate() override;
    void OnEnable() override;

protected:
    virtual void Play() = 0;

    Platform::Vec3 OwnPosition() const;
    void SetOwnPosition(const Platform::Vec3& p);
    /// The entered point, or the reference's (local or world) position by `PositionMode`. A missing
    /// reference is logged and answers a point that leaves the object where it is.
    Platform::Vec3 PointOf(const Platform::Handle<Platform::SceneObject>& reference, const Platform::Vec3& entered,
                           const char* referenceName) const;
    /// A tween of the own position to `end` with the shared options applied.
    Platform::Tween MakeTween(const Platform::Vec3& end);

    Platform::Tween t;
    /// The position of the first enable, restored before every later play.
    std::optional<Platform::Vec3> SavePosition;
};

} // namespace Orin
