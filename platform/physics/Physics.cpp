/*
 * Answers ray queries by mirroring each attached collider as a static object in a Bullet collision
 * world. Attach only records a body; a query syncs bodies first, which builds or moves their
 * Bullet objects, then clips the ray to the bounds, runs Bullet's ray test through a callback and
 * turns the raw records into hits. Sync must come before anything that reads bounds, shapes or the
 * stored pose. The collider's back-pointer and the body's collider pointer refer to each other, so
 * Attach, Detach and the destructor keep them in step.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletCollisionCommon.h>

#include "platform/core/Check.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"

namespace Platform {

namespace {

btVector3 Bt(const Vec3& v) { return {btScalar(v.x), btScalar(v.y), btScalar(v.z)}; }
Vec3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }

/// One tree over one set of triangles, shared by every mesh collider that uses the same data.
struct MeshTree {
    // Declared first so it is destroyed last: the shape points into the arrays member, and the
    // arrays point into the owner's vertex and index data.
    std::shared_ptr<const void> owner; // keeps the arrays the tree points into alive
    btTriangleIndexVertexArray arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// Rays are clipped to the bounds of every live collider (plus this margin) so that an unlimited ray keeps
// the precision of the scene's own size.
constexpr float CLIP_MARGIN = 1.0f;

} // namespace

/// The collision-world side of one live collider.
struct ColliderBody {
    Collider* collider = nullptr;
    Collider::Shape kind = Collider::Shape::Box;
    std::size_t index = 0; // in Physics::Impl::bodies
    btCollisionObject object;
    std::unique_ptr<btBoxShape> box;
    // Declared before scaledMesh so that the scaled wrapper, which points at the tree's shape, is
    // destroyed first.
    std::shared_ptr<MeshTree> tree;
    std::unique_ptr<btScaledBvhTriangleMeshShape> scaledMesh;
    bool inWorld = false;
    bool hasShape = false;
    // What the shape was last built from.
    std::uint32_t shapeVersion = 0;
    Vec3 boxCenter{0, 0, 0};
    Vec3 boxSize{0, 0, 0};
    // The local placement of the object and of each ancestor when last placed: comparing them is much
    // cheaper than working out the world pose again.
    struct Link {
        // Only compared by address, never followed, so a link may outlive the object it names.
        const SceneObject* object;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    std::vector<Link> chain;
    // The pose the object was placed with: world position, rotation and lossy scale.
    Vec3 position{0, 0, 0};
    // The identity rotation: w comes first here, unlike in Bullet's quaternion constructor.
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
};

struct Physics::Impl {
    // The order of these members matters: each later one is built with pointers to earlier ones,
    // and destruction runs the other way, so the bodies go before the collision world.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btNullPairCache pairs; // ray casts only: no pair bookkeeping
    btDbvtBroadphase broadphase;
    btCollisionWorld collisionWorld;
    std::vector<std::unique_ptr<ColliderBody>> bodies;
    std::unordered_map<const void*, std::weak_ptr<MeshTree>> trees;

    static btDefaultCollisionConstructionInfo SmallPools() {
        btDefaultCollisionConstructionInfo info;
        // Both pools serve contact generation, which ray casts never run, so they are kept tiny.
        info.m_defaultMaxPersistentManifoldPoolSize = 4;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 4;
        return info;
    }

    Impl()
        : config(SmallPools()), dispatcher(&config), broadphase(&pairs),
          collisionWorld(&dispatcher, &broadphase, &config) {}

    // Takes the objects out while everything is still alive; otherwise the bodies would be freed
    // first and the collision world's own destructor would walk dangling pointers.
    ~Impl() {
        for (auto& b : bodies)
            if (b->inWorld) collisionWorld.removeCollisionObject(&b->object);
    }

    // Returns the live tree for the collider's data, or builds one. The cache is keyed by the
    // owner's address and holds weak pointers, so the last body to drop a tree frees it. A live
    // tree keeps its owner alive, so its key cannot be reused by other data; a stale entry fails
    // to lock and is replaced. The caller must have ruled out an empty mesh.
    std::shared_ptr<MeshTree> TreeFor(MeshCollider& mesh) {
        const void* key = mesh.DataOwner().get();
        if (auto it = trees.find(key); it != trees.end())
            if (auto tree = it->second.lock()) return tree;
        auto tree = std::make_shared<MeshTree>();
        tree->owner = mesh.DataOwner();
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(mesh.TriangleCount());
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.Indices().data());
        // Indices are tightly packed, three 4-byte values, so triangle i starts 12 * i bytes in.
        // With a single part, the triangle index Bullet reports is also the index into the
        // collider's own list.
        part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
        part.m_numVertices = static_cast<int>(mesh.Positions().size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.Positions().data());
        part.m_vertexStride = sizeof(Vec3);
        part.m_vertexType = PHY_FLOAT; // our data is single precision whatever Bullet's own precision
        tree->arrays.addIndexedMesh(part, PHY_INTEGER);
        // The flags ask for quantized bounds and for the tree to be built now. The shape keeps a
        // pointer to the arrays, so a MeshTree must stay where it was allocated.
        tree->shape = std::make_unique<btBvhTriangleMeshShape>(&tree->arrays, true, true);
        // Drop entries of trees nobody uses any more before adding one.
        std::erase_if(trees, [](const auto& entry) { return entry.second.expired(); });
        trees[key] = tree;
        return tree;
    }

    /// Builds the body's shape from its collider; false when there is nothing to collide with.
    bool BuildShape(ColliderBody& b) {
        // Frees the old shapes, wrapper before tree, so the collision object must already be out
        // of the world when this runs.
        b.box.reset();
        b.scaledMesh.reset();
        b.tree.reset();
        Collider& c = *b.collider;
        if (b.kind == Collider::Shape::Box) {
            auto& box = static_cast<BoxCollider&>(c);
            b.boxCenter = box.center;
            b.boxSize = box.size;
            // Bullet takes half sizes, and abs lets a negative size give the same box as a
            // positive one: size (2, -4, 6) becomes (1, 2, 3). World scale is applied later, in
            // Sync.
            b.box = std::make_unique<btBoxShape>(Bt(glm::abs(box.size) * 0.5f));
            // Exact faces for ray casts; the margin only matters for contact generation.
            b.box->setMargin(0);
            b.object.setCollisionShape(b.box.get());
            return true;
        }
        auto& mesh = static_cast<MeshCollider&>(c);
        if (mesh.TriangleCount() == 0) return false;
        b.tree = TreeFor(mesh);
        // The wrapper carries this body's own scale, so colliders of different scales can share
        // one unscaled tree. The unit scale is a placeholder until Sync sets the real one.
        b.scaledMesh = std::make_unique<btScaledBvhTriangleMeshShape>(b.tree->shape.get(), btVector3(1, 1, 1));
        b.object.setCollisionShape(b.scaledMesh.get());
        return true;
    }

    bool ShapeStale(const ColliderBody& b) const {
        Collider& c = *b.collider;
        // Runs before the version test, so the version compared is the one after any mesh look-up.
        if (b.kind == Collider::Shape::Mesh) static_cast<MeshCollider&>(c).Resolve();
        if (b.shapeVersion != c.mShapeVersion) return true;
        if (b.kind == Collider::Shape::Box) {
            const auto& box = static_cast<const BoxCollider&>(c);
            // Centre and size are also compared by value, so a change to either is noticed even
            // when the version stayed the same.
            return box.center != b.boxCenter || box.size != b.boxSize;
        }
        return false;
    }

    // Walks from the object to the root and compares exactly with the remembered chain. Comparing
    // object addresses and chain length as well as placements catches a new parent, an added
    // ancestor or a removed one.
    static bool Moved(const ColliderBody& b) {
        std::size_t i = 0;
        for (const SceneObject* o = &b.collider->Owner(); o; o = o->Parent(), ++i) {
            if (i >= b.chain.size()) return true;
            const ColliderBody::Link& link = b.chain[i];
            const Placement& p = o->Place();
            if (link.object != o || link.position != p.LocalPosition() || link.rotation != p.LocalRotation() ||
                link.scale != p.LocalScale())
                return true;
        }
        // A walk that ends early means an ancestor was taken away: 2 objects against 3 remembered
        // links counts as moved.
        return i != b.chain.size();
    }

    static void RememberChain(ColliderBody& b) {
        b.chain.clear();
        for (const SceneObject* o = &b.collider->Owner(); o; o = o->Parent()) {
            const Placement& p = o->Place();
            b.chain.push_back({o, p.LocalPosition(), p.LocalRotation(), p.LocalScale()});
        }
    }

    /// Brings one body up to date with its collider; only changed poses and shapes touch the collision world.
    void Sync(ColliderBody& b) {
        Collider& c = *b.collider;
        const bool shapeStale = ShapeStale(b);
        if (!shapeStale && !Moved(b)) return;
        if (shapeStale) {
            // The object must leave the world before BuildShape frees the shape it points to.
            if (b.inWorld) {
                collisionWorld.removeCollisionObject(&b.object);
                b.inWorld = false;
            }
            b.shapeVersion = c.mShapeVersion;
            b.hasShape = BuildShape(b);
        }
        // Done even without a shape, so an empty mesh that stands still takes the early return at
        // the next query.
        RememberChain(b);
        if (!b.hasShape) return;

        b.position = c.Place().Position();
        b.rotation = c.Place().Rotation();
        b.scale = c.Place().LossyScale();
        btTransform t;
        // Bullet's constructor takes x, y, z, w, with w last.
        t.setRotation(btQuaternion(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w));
        if (b.box) {
            // A mirrored scale cannot turn a box inside out, so its size uses the absolute scale,
            // while the centre keeps the sign: centre x 1 under scale x -2 lands at -2 from the
            // object, before rotation.
            b.box->setLocalScaling(Bt(glm::abs(b.scale)));
            t.setOrigin(Bt(b.position + b.rotation * (b.boxCenter * b.scale)));
        } else {
            // The sign stays here, because mirroring does change a mesh.
            b.scaledMesh->setLocalScaling(Bt(b.scale));
            t.setOrigin(Bt(b.position));
        }
        b.object.setWorldTransform(t);
        // The shape, scaling and transform must all be set by now: both calls compute the object's
        // bounds from them.
        if (b.inWorld) {
            collisionWorld.updateSingleAabb(&b.object);
        } else {
            collisionWorld.addCollisionObject(&b.object);
            b.inWorld = true;
        }
    }

    void SyncAll() {
        for (auto& b : bodies) Sync(*b);
    }

    /// A mesh triangle's corners in world space, placed exactly as the collision object is.
    void Corners(const ColliderBody& b, int triangle, Vec3 out[3]) const {
        auto& mesh = static_cast<MeshCollider&>(*b.collider);
        const auto indices = mesh.Indices();
        const auto positions = mesh.Positions();
        for (int k = 0; k < 3; ++k) {
            const Vec3& local =
                positions[indices[static_cast<std::size_t>(triangle) * 3 + static_cast<std::size_t>(k)]];
            // Scale, then rotation, then translation, the same order Sync gives Bullet, using the
            // pose stored there. The triangle index must be in range.
            out[k] = b.position + b.rotation * (local * b.scale);
        }
    }

    bool OriginInsideBox(const ColliderBody& b, const Vec3& origin) const {
        // Undoes the placement around the box's world centre, not the object's position, so the
        // offset from boxCenter is already accounted for.
        const Vec3 local = glm::inverse(b.rotation) * (origin - FromBt(b.object.getWorldTransform().getOrigin()));
        const Vec3 half = glm::abs(b.boxSize * b.scale) * 0.5f;
        // Strict comparisons: an origin exactly on a face is outside, and a box flattened to zero
        // on some axis contains nothing. With size 2 and scale 3 the half size is 3, so 2.9 is
        // inside and 3 is not.
        return std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z;
    }
};

namespace {

struct Segment {
    Vec3 origin;
    Vec3 direction; // unit
    float length;
};

/// The part of the ray worth testing: within maxDistance and within `lo`..`hi`; false when none is left.
bool Clip(const Ray& ray, float maxDistance, const Vec3& lo, const Vec3& hi, Segment& out) {
    const float len = glm::length(ray.direction);
    // Written as negated comparisons so that NaN is rejected too, along with a zero direction and
    // a zero or negative distance.
    if (!(len > 0) || !std::isfinite(len) || !(maxDistance > 0)) return false;
    out.origin = ray.origin;
    out.direction = ray.direction / len;
    // Slab test: each axis narrows the interval in which the ray is between that axis's two
    // planes. Starting enter at 0 discards bounds lying wholly behind the origin.
    float enter = 0;
    float exit = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = out.origin[axis];
        const float d = out.direction[axis];
        const float a = lo[axis] - CLIP_MARGIN;
        const float b = hi[axis] + CLIP_MARGIN;
        // Nearly parallel to this pair of planes: dividing would blow up, so the ray either stays
        // between them all the way or misses.
        if (std::abs(d) < 1e-12f) {
            if (o < a || o > b) return false;
            continue;
        }
        float t0 = (a - o) / d;
        float t1 = (b - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    // Only the far end is cut; the start stays at the ray's origin, so fraction times length is
    // the distance from there. From x = -10 along +x with bounds 0 to 2, the planes sit at -1 and
    // 3, enter is 9 and exit is 13, so the length is 13 even when maxDistance is infinite.
    out.length = exit;
    return out.length > 0;
}

/// Collects the nearest hit, or the nearest hit of every collider, on the layers of a mask.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    struct Record {
        ColliderBody* body;
        btScalar fraction;
        btVector3 normal;
        int triangle;
    };

    RayCallback(const Physics::Impl& impl, const Segment& segment, std::uint32_t mask, bool all)
        : impl(impl), segment(segment), mask(mask), all(all) {}

    // Bullet asks this for objects whose bounds the ray meets, before testing their shape. The
    // range check on the layer must precede the shift, which is undefined for negative counts or
    // counts above 31. Layer 5, for example, needs bit value 32 in the mask.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* body = static_cast<const ColliderBody*>(object->getUserPointer());
        const int layer = body->collider->Owner().Layer();
        if (layer < 0 || layer > 31 || ((mask >> layer) & 1u) == 0) return false;
        return !(body->box && impl.OriginInsideBox(*body, segment.origin));
    }

    // The returned fraction is Bullet's new cut-off. In nearest mode it shrinks with each hit, so
    // farther surfaces are skipped; in all mode it stays at its initial value, and a mesh may
    // report several triangles, of which the nearest per body is kept.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        auto* body = static_cast<ColliderBody*>(r.m_collisionObject->getUserPointer());
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const int triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const Record record{body, r.m_hitFraction, normal, triangle};
        if (!all) {
            m_closestHitFraction = r.m_hitFraction;
            // hasHit() tests this pointer, so it has to be set for a hit to count.
            m_collisionObject = r.m_collisionObject;
            best = record;
            return r.m_hitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        auto it = std::find_if(hits.begin(), hits.end(), [&](const Record& h) { return h.body == body; });
        if (it == hits.end()) {
            hits.push_back(record);
        } else if (record.fraction < it->fraction) {
            *it = record;
        }
        return m_closestHitFraction; // keep looking: every collider counts
    }

    RaycastHit Make(const Record& r) const {
        RaycastHit hit;
        hit.distance = float(r.fraction) * segment.length;
        hit.point = segment.origin + segment.direction * hit.distance;
        hit.collider = Handle<Collider>(r.body->collider);
        hit.triangleIndex = r.triangle;
        Vec3 normal = FromBt(r.normal);
        // Only meshes have a tree; boxes keep the normal Bullet gave.
        if (r.body->tree && r.triangle >= 0 &&
            static_cast<std::size_t>(r.triangle) < static_cast<MeshCollider&>(*r.body->collider).TriangleCount()) {
            // The face normal from the placed corners: right under non-uniform and mirrored scales.
            Vec3 c[3];
            impl.Corners(*r.body, r.triangle, c);
            normal = glm::cross(c[1] - c[0], c[2] - c[0]);
            const Vec3 e0 = c[1] - c[0];
            const Vec3 e1 = c[2] - c[0];
            const Vec3 e2 = hit.point - c[0];
            const float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
            const float d20 = glm::dot(e2, e0), d21 = glm::dot(e2, e1);
            const float den = d00 * d11 - d01 * d01;
            // Solves for the weights of the second and third corners; the first gets the rest, so
            // they sum to 1. Corners (0,0,0), (2,0,0), (0,2,0) and a hit at (0.5,1,0) give den 16,
            // v 0.25 and w 0.5, hence {0.25, 0.25, 0.5}. A triangle without area leaves the
            // weights at zero.
            if (std::abs(den) > 0) {
                const float v = (d11 * d20 - d01 * d21) / den;
                const float w = (d00 * d21 - d01 * d20) / den;
                hit.barycentric = {1 - v - w, v, w};
            }
        }
        const float n = glm::length(normal);
        // A zero-length normal falls back to pointing straight back along the ray. The flip below
        // makes both sides of a triangle report a normal towards the origin, whatever the winding
        // or mirroring.
        normal = n > 0 ? normal / n : -segment.direction;
        if (glm::dot(normal, segment.direction) > 0) normal = -normal;
        hit.normal = normal;
        return hit;
    }

    const Physics::Impl& impl;
    // Held by reference, so the segment must outlive the callback.
    const Segment& segment;
    std::uint32_t mask;
    bool all;
    Record best{};
    std::vector<Record> hits;
};

World& CurrentWorld() {
    World* world = World::Current();
    VELMORA_CHECK(world != nullptr, "a ray cast with no current world");
    return *world;
}

} // namespace

Physics::Physics(World&) : mImpl(std::make_unique<Impl>()) {}
Physics::~Physics() {
    // The bodies are about to be freed, so the back-pointers are cleared first. Colliders still
    // attached at this point must still exist.
    for (auto& b : mImpl->bodies) b->collider->mBody = nullptr;
}

Physics& Physics::Of(World& world) { return world.Ensure<Physics>(); }

bool Physics::Raycast(const Ray& ray, RaycastHit& out) {
    return Of(CurrentWorld()).Cast(ray, UNLIMITED, ALL_LAYERS, out);
}
bool Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& out) {
    return Of(CurrentWorld()).Cast(ray, maxDistance, layerMask, out);
}
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    return Of(CurrentWorld()).CastAll(ray, maxDistance, layerMask);
}

bool Physics::Cast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& out) {
    mImpl->SyncAll();
    // An empty world has no meaningful bounds to clip against.
    if (mImpl->collisionWorld.getNumCollisionObjects() == 0) return false;
    btVector3 lo, hi;
    mImpl->broadphase.getBroadphaseAabb(lo, hi);
    Segment s;
    if (!Clip(ray, maxDistance, FromBt(lo), FromBt(hi), s)) return false;
    RayCallback cb(*mImpl, s, layerMask, false);
    mImpl->collisionWorld.rayTest(Bt(s.origin), Bt(s.origin + s.direction * s.length), cb);
    if (!cb.hasHit()) return false;
    out = cb.Make(cb.best);
    return true;
}

std::vector<RaycastHit> Physics::CastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    std::vector<RaycastHit> out;
    mImpl->SyncAll();
    if (mImpl->collisionWorld.getNumCollisionObjects() == 0) return out;
    btVector3 lo, hi;
    mImpl->broadphase.getBroadphaseAabb(lo, hi);
    Segment s;
    if (!Clip(ray, maxDistance, FromBt(lo), FromBt(hi), s)) return out;
    RayCallback cb(*mImpl, s, layerMask, true);
    mImpl->collisionWorld.rayTest(Bt(s.origin), Bt(s.origin + s.direction * s.length), cb);
    // All fractions refer to the same segment, so sorting by fraction sorts by distance.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    out.reserve(cb.hits.size());
    for (const auto& r : cb.hits) out.push_back(cb.Make(r));
    return out;
}

bool Physics::CastAgainst(Collider& collider, const Ray& ray, float maxDistance, RaycastHit& out) {
    ColliderBody* b = collider.mBody;
    if (!b) return false;
    // Syncs this body alone, so the others stay as they were until a full query. The collider must
    // be attached to this Physics, since Sync may add its object to this collision world.
    mImpl->Sync(*b);
    if (!b->inWorld) return false;
    btVector3 lo, hi;
    b->object.getCollisionShape()->getAabb(b->object.getWorldTransform(), lo, hi);
    Segment s;
    if (!Clip(ray, maxDistance, FromBt(lo), FromBt(hi), s)) return false;
    // rayTestSingle never calls needsCollision, so the inside-box rule is repeated here, and the
    // layer is not looked at.
    if (b->box && mImpl->OriginInsideBox(*b, s.origin)) return false;
    RayCallback cb(*mImpl, s, ALL_LAYERS, false);
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(Bt(s.origin));
    to.setOrigin(Bt(s.origin + s.direction * s.length));
    btCollisionWorld::rayTestSingle(from, to, &b->object, b->object.getCollisionShape(), b->object.getWorldTransform(),
                                    cb);
    if (!cb.hasHit()) return false;
    out = cb.Make(cb.best);
    return true;
}

std::size_t Physics::ColliderCount() const { return mImpl->bodies.size(); }

void Physics::Attach(Collider& collider) {
    if (collider.mBody) return;
    auto body = std::make_unique<ColliderBody>();
    body->collider = &collider;
    body->kind = collider.ShapeKind();
    body->index = mImpl->bodies.size();
    body->object.setUserPointer(body.get());
    body->object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // Built at the next query.
    body->shapeVersion = collider.mShapeVersion - 1;
    collider.mBody = body.get();
    mImpl->bodies.push_back(std::move(body));
}

void Physics::Detach(Collider& collider) {
    ColliderBody* b = collider.mBody;
    if (!b) return;
    collider.mBody = nullptr;
    if (b->inWorld) mImpl->collisionWorld.removeCollisionObject(&b->object);
    auto& bodies = mImpl->bodies;
    const std::size_t i = b->index;
    // Removes in constant time by moving the last body into the gap: with 4 bodies, removing index
    // 1 puts body 3 there and renumbers it. Only the owning pointers swap, so the addresses Bullet
    // and the colliders hold stay valid. The pop frees the detached body, so b must not be used
    // after it.
    if (i + 1 != bodies.size()) {
        std::swap(bodies[i], bodies.back());
        bodies[i]->index = i;
    }
    bodies.pop_back();
}

} // namespace Platform
