// What a ray cast reports about the surface it hit.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace Platform {

class Collider;
class SceneObject;

struct RaycastHit {
    Vec3 point{0, 0, 0};
    /// Unit surface normal at the hit, facing the ray's origin.
    Vec3 normal{0, 0, 0};
    /// Along the ray from its origin.
    float distance = 0;
    Handle<Collider> collider;
    /// The triangle of a mesh collider (index into its triangle list), or -1 for a box.
    int triangleIndex = -1;
    /// Weights of the hit triangle's three corners at the hit point (mesh colliders only).
    Vec3 barycentric{0, 0, 0};

    /// The collider's object, or null once it is gone.
    SceneObject* Object() const;
};

} // namespace Platform
