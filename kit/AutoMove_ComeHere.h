// Slides its object in from a start point to where it stands, on every enable (or once, at creation).
// A disable part way completes the slide, so the object is always found at its place.
#pragma once

#include "kit/AutoMoves.h"

namespace Orin {

class AutoMove_ComeHere : public AutoMoveBase {
    VELMORA_COMPONENT(AutoMove_ComeHere, AutoMoveBase)
public:
    Platform::Handle<Platform::SceneObject> StartTransform;
    Platform::Vec3 StartPosition{0, 0, 0};

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("OnEachEnable", OnEachEnable);
        v("ResetOnEachEnable", ResetOnEachEnable);
        v("DelaySec", DelaySec);
        v("PositionMode", PositionMode);
        v("StartTransform", StartTransform);
        v("StartPosition", StartPosition);
        v("Duration", Duration);
        v("Ease", Ease);
        v("RelativeMode", RelativeMode);
        v("IsLocal", IsLocal);
        v("SetSpeedBased", SetSpeedBased);
        v("UpdateType", UpdateType);
        v("IsIndependentUpdate", IsIndependentUpdate);
    }

    void OnDisable() override;

protected:
    void Play() override;
};

} // namespace Orin
