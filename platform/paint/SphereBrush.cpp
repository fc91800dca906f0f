#include "platform/paint/SphereBrush.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/paint/PaintScene.h"
#include "platform/paint/Paintable.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"

namespace Platform {

VELMORA_REGISTER(SphereBrush)

void SphereBrush::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("color", color);
    v("radius", radius);
    v("hardness", hardness);
    v("opacity", opacity);
}

bool SphereBrush::PaintAt(const RaycastHit& hit) {
    const Collider* collider = hit.collider.Get();
    return collider && PaintAt(hit.point, *collider, hit.normal);
}

bool SphereBrush::PaintAt(const Vec3& point, const Collider& collider, const Vec3& facing) {
    if (!Enabled() || !collider.IsLive()) return false;
    bool painted = false;
    // The facing rule keeps paint off the far side of the surface that was hit. A paintable that takes
    // paint through another's collider (a small part beside a panel) is sprayed all round instead: it has no
    // surface of its own that the hit could face.
    for (Paintable* p : PaintScene::Of(GetWorld()).PaintablesOf(collider)) {
        const bool own = &p->Owner() == &collider.Owner();
        painted |= p->PaintSphere(point, radius, hardness, opacity, color, own ? facing : Vec3{0, 0, 0});
    }
    return painted;
}

} // namespace Platform
