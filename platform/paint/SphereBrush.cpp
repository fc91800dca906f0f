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
    for (Paintable* p : PaintScene::Of(GetWorld()).PaintablesOf(collider))
        painted |= p->PaintSphere(point, radius, hardness, opacity, color, facing);
    return painted;
}

} // namespace Platform
