/*
 * Attaches a collider to the world's physics while it is enabled, and passes casts against a
 * single collider on to it.
 */
#include "platform/physics/Collider.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace Platform {

Collider::~Collider() {
    // Destruction must not leave physics with a collider still attached; the service may be absent
    // by then.
    if (mBody)
        if (Physics* physics = GetWorld().Service<Physics>()) physics->Detach(*this);
}

void Collider::OnEnable() { Physics::Of(GetWorld()).Attach(*this); }

void Collider::OnDisable() {
    if (Physics* physics = GetWorld().Service<Physics>()) physics->Detach(*this);
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& out) {
    // Without a body, `out` stays untouched.
    return mBody && Physics::Of(GetWorld()).CastAgainst(*this, ray, maxDistance, out);
}

SceneObject* RaycastHit::Object() const {
    Collider* c = collider.Get();
    return c ? &c->Owner() : nullptr;
}

} // namespace Platform
