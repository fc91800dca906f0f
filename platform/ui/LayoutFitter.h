// Lays the active children of its rect out in a strip (left to right, or top to bottom) with padding and
// spacing, each child keeping its size and centred across the strip, and sizes the rect along the strip to
// fit them. It runs in the canvas walk every frame while enabled; switched off, the children and the rect
// stay where they are.
#pragma once

#include "platform/core/Component.h"

namespace Platform {

class LayoutFitter : public Behaviour {
    VELMORA_COMPONENT(LayoutFitter, Behaviour)
public:
    bool horizontal = true;
    float spacing = 0;
    float paddingLeft = 0;
    float paddingRight = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    /// Off: the children are placed but the rect keeps its size.
    bool fitSize = true;

    /// Lays out now (the canvas walk calls this; code that needs the result at once may too).
    void Apply();

    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("horizontal", horizontal);
        v("spacing", spacing);
        v("paddingLeft", paddingLeft);
        v("paddingRight", paddingRight);
        v("paddingTop", paddingTop);
        v("paddingBottom", paddingBottom);
        v("fitSize", fitSize);
    }
};

} // namespace Platform
