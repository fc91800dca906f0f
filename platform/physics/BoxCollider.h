// A box collider: `center` and `size` in the object's local space (scaled by its lossy scale).
#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

class BoxCollider : public Collider {
    VELMORA_COMPONENT(BoxCollider, Collider)

public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    Shape ShapeKind() const override { return Shape::Box; }
    void Fields(FieldVisitor& v) override {
        Collider::Fields(v);
        v("center", center);
        v("size", size);
    }
};

} // namespace Platform
