// On a full-screen HUD rect: on screens taller than 9:16 it insets the rect at the top and bottom by half
// the extra height (each side capped by `limitMax`), keeping the layout inside a 9:16 area.
#pragma once

#include "kit/OrinCanvasLimitMax.h"
#include "platform/core/Component.h"

namespace Orin {

class OrinCanvasLimitter : public Platform::Behaviour {
    VELMORA_COMPONENT(OrinCanvasLimitter, Platform::Behaviour)
public:
    Platform::Handle<OrinCanvasLimitMax> limitMax;

    void SetLimit();
    void ClearLimit();
    void OnCreate() override { SetLimit(); }

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("limitMax", limitMax);
    }
};

} // namespace Orin
