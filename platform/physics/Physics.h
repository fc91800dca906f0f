// Ray casts against the colliders of one world (a world service: `Physics::Of(world)`; the static casts
// use the current world).
//
// The collision world follows the colliders lazily: each query first updates only the colliders whose
// pose (world position, rotation, lossy scale) or shape changed since the last query, so moving objects
// costs nothing until someone casts. A ray starting inside a box does not hit that box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"

namespace Platform {

class World;
class Collider;

class Physics {
public:
    /// Bit i selects layer i.
    static constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;
    static constexpr float UNLIMITED = std::numeric_limits<float>::infinity();

    explicit Physics(World& world);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// The world's physics, made on first use.
    static Physics& Of(World& world);

    /// The nearest hit within `maxDistance` on the layers of `layerMask`, against the current world.
    static bool Raycast(const Ray& ray, RaycastHit& out);
    static bool Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& out);
    /// Every collider the ray hits (its nearest hit each), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = UNLIMITED,
                                              std::uint32_t layerMask = ALL_LAYERS);

    bool Cast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& out);
    std::vector<RaycastHit> CastAll(const Ray& ray, float maxDistance = UNLIMITED,
                                    std::uint32_t layerMask = ALL_LAYERS);
    /// One collider only, whatever its layer.
    bool CastAgainst(Collider& collider, const Ray& ray, float maxDistance, RaycastHit& out);

    /// Live colliders (those queries can see).
    std::size_t ColliderCount() const;

    // Called by Collider when it becomes live or stops being live.
    void Attach(Collider& collider);
    void Detach(Collider& collider);

    struct Impl;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace Platform
