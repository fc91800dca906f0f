// Moves its object from where it stands to an end point, on every enable (or once, at creation), with
// optional loops. A disable completes the move (an endless one to the end of its current loop).
#pragma once

#include <cstdint>

#include "kit/AutoMoves.h"

namespace Orin {

class AutoMove_GoToEnd : public AutoMoveBase {
    VELMORA_COMPONENT(AutoMove_GoToEnd, AutoMoveBase)
public:
    Platform::Handle<Platform::SceneObject> EndTransform;
    Platform::Vec3 EndPosition{0, 0, 0};
    /// 0: play once; -1: loop forever; otherwise the number of plays, each from the start again.
    std::int32_t LoopNum = 0;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("OnEachEnable", OnEachEnable);
        v("ResetOnEachEnable", ResetOnEachEnable);
        v("DelaySec", DelaySec);
        v("PositionMode", PositionMode);
        v("EndTransform", EndTransform);
        v("EndPosition", EndPosition);
        v("Duration", Duration);
        v("Ease", Ease);
        v("RelativeMode", RelativeMode);
        v("IsLocal", IsLocal);
        v("SetSpeedBased", SetSpeedBased);
        v("LoopNum", LoopNum);
        v("UpdateType", UpdateType);
        v("IsIndependentUpdate", IsIndependentUpdate);
    }

    void OnDisable() override;

protected:
    void Play() override;
};

} // namespace Orin
