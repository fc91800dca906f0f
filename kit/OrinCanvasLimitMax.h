// Caps of OrinCanvasLimitter's insets, in pixels; negative means no cap. A shared data asset: a component
// on an assets object of the scene. `left` and `right` are kept for the data but not used.
#pragma once

#include "platform/core/Component.h"

namespace Orin {

class OrinCanvasLimitMax : public Platform::Component {
    VELMORA_COMPONENT(OrinCanvasLimitMax, Platform::Component)
public:
    float top = -1;
    float bottom = -1;
    float left = -1;
    float right = -1;

    void Fields(Platform::FieldVisitor& v) override {
        v("top", top);
        v("bottom", bottom);
        v("left", left);
        v("right", right);
    }
};

} // namespace Orin
