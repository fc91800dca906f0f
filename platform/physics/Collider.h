// Base of the colliders ray casts see. A collider takes part in queries while it is live (enabled, on an
// object active in the hierarchy), on its object's layer, at its object's world position, rotation and
// lossy scale.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"

namespace Platform {

struct ColliderBody;

class Collider : public Behaviour {
    VELMORA_BASE(Collider, Behaviour)

public:
    enum class Shape { Box, Mesh };

    ~Collider() override;
    virtual Shape ShapeKind() const = 0;

    /// This collider alone, whatever the layer; false when it is not live or the ray misses it.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& out);

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Derived classes call this when their shape data changes, so the next query rebuilds it.
    void ShapeChanged() { ++mShapeVersion; }

private:
    friend class Physics;
    ColliderBody* mBody = nullptr;
    std::uint32_t mShapeVersion = 0;
};

} // namespace Platform
