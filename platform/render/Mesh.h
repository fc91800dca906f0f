// Triangle meshes, immutable once made and shared by every renderer that shows them.
//
// Winding: for a triangle (a, b, c), cross(b − a, c − a) points out of the surface — clockwise when seen
// from outside in this left-handed world. UVs have (0, 0) at the bottom-left of a texture; the makers in
// Primitives lay their faces out without overlap, so every texel of a paint texture is one surface point.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

namespace Platform {

class Mesh {
public:
    struct Data {
        std::vector<Vec3> positions;
        std::vector<Vec3> normals;
        std::vector<Vec2> uvs;
        std::vector<std::uint32_t> indices;
    };

    /// Checks `data` (one normal and one UV per position, whole triangles, indices in range); null with the
    /// reason in `error` when it does not hold.
    static std::shared_ptr<const Mesh> Make(std::string name, Data data, std::string* error = nullptr);

    const std::string& Name() const { return mName; }
    const std::vector<Vec3>& Positions() const { return mData.positions; }
    const std::vector<Vec3>& Normals() const { return mData.normals; }
    const std::vector<Vec2>& Uvs() const { return mData.uvs; }
    const std::vector<std::uint32_t>& Indices() const { return mData.indices; }
    std::size_t VertexCount() const { return mData.positions.size(); }
    std::size_t TriangleCount() const { return mData.indices.size() / 3; }
    const Bounds& LocalBounds() const { return mBounds; }

private:
    Mesh() = default;
    std::string mName;
    Data mData;
    Bounds mBounds;
};

} // namespace Platform
