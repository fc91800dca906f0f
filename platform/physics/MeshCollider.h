// A triangle-mesh collider (a bounding-volume tree over its triangles), in the object's local space. Two-
// sided: a ray hits a triangle from either side and the hit's normal faces the ray's origin.
//
// Where the triangles come from, first match wins:
//   - given inline in scene data ("positions": [[x, y, z], ...], "indices": [three per triangle]) or by
//     SetTriangles;
//   - a mesh named like a renderer's ("mesh": {"shape": "Box", "size": [2, 1, 4]} or {"name": "Body"}), or
//     given by SetMesh;
//   - otherwise the mesh of the object's MeshRenderer, looked up at the first query.
// Colliders over the same triangle data (the same mesh) share one tree.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/render/MeshDesc.h"

namespace Platform {

class Mesh;

class MeshCollider : public Collider {
    VELMORA_COMPONENT(MeshCollider, Collider)

public:
    Shape ShapeKind() const override { return Shape::Mesh; }

    /// Takes a copy; triangles with an index out of range (and a trailing partial triangle) are dropped
    /// with a log line.
    void SetTriangles(std::span<const Vec3> positions, std::span<const std::uint32_t> indices);
    /// Shares the mesh's positions and indices (the mesh is immutable). Copies of this object find it again
    /// only when it is registered in the world's mesh library.
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    void SetMesh(const MeshDesc& desc);
    /// No triangles at all (and no fall-back to the renderer's mesh).
    void Clear();

    /// Finds the mesh that scene data names (or the renderer's) if not done yet; the accessors below and
    /// every query do this themselves.
    void Resolve();
    const std::shared_ptr<const Mesh>& SharedMesh();
    std::span<const Vec3> Positions();
    std::span<const std::uint32_t> Indices();
    std::size_t TriangleCount() { return Indices().size() / 3; }
    /// Whoever owns the triangle data; colliders with the same owner share one tree.
    const std::shared_ptr<const void>& DataOwner();

    void Fields(FieldVisitor& v) override;

private:
    struct Triangles {
        std::vector<Vec3> positions;
        std::vector<std::uint32_t> indices;
    };
    void Use(std::shared_ptr<const Triangles> triangles, std::shared_ptr<const Mesh> mesh);

    MeshDesc mDesc;
    bool mResolved = false; // false: the description or the renderer's mesh is still to be looked up
    std::shared_ptr<const void> mOwner;
    std::shared_ptr<const Triangles> mOwn;
    std::shared_ptr<const Mesh> mMesh;
    std::span<const Vec3> mPositions;
    std::span<const std::uint32_t> mIndices;
};

} // namespace Platform
