// How scene data names a mesh: a built-in shape with a size, a mesh registered by name in the world's mesh
// library, or a mesh asset by resource path (a glTF binary file below the content folder). In a scene file:
// "mesh": {"shape": "Cylinder", "size": [0.6, 0.3, 0.6], "segments": 16}, "mesh": {"name": "SprayNozzle"}
// or "mesh": {"asset": "Mesh/Audi_BodyHead"} (content/Mesh/Audi_BodyHead.glb).
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Enum.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace Platform {

/// Stored in scene files by name.
enum class MeshShape { None, Box, Cylinder, Sphere, Plane, Quad };
VELMORA_ENUM_NAMES(MeshShape, {0, "None"}, {1, "Box"}, {2, "Cylinder"}, {3, "Sphere"}, {4, "Plane"}, {5, "Quad"})

struct MeshDesc {
    MeshShape shape = MeshShape::None;
    /// Box and round shapes: the full size; Plane: x and z; Quad: x and y.
    Vec3 size{1, 1, 1};
    /// Round shapes: around the axis (default 24); Plane and Quad: cells per side (default 1); 0 = default.
    std::int32_t segments = 0;
    /// When set, a mesh registered under this name; `shape` is ignored.
    std::string name;
    /// When set (and `name` is not), the mesh asset at this resource path; `shape` is ignored.
    std::string asset;

    static MeshDesc Shape(MeshShape shape, const Vec3& size = {1, 1, 1}, std::int32_t segments = 0) {
        MeshDesc s;
        s.shape = shape;
        s.size = size;
        s.segments = segments;
        return s;
    }
    static MeshDesc Named(std::string meshName) {
        MeshDesc s;
        s.name = std::move(meshName);
        return s;
    }

    static MeshDesc Asset(std::string path) {
        MeshDesc s;
        s.asset = std::move(path);
        return s;
    }

    void Fields(FieldVisitor& v) {
        v("shape", shape);
        v("size", size);
        v("segments", segments);
        v("name", name);
        v("asset", asset);
    }
    bool Empty() const { return name.empty() && asset.empty() && shape == MeshShape::None; }
    friend bool operator==(const MeshDesc&, const MeshDesc&) = default;
};

} // namespace Platform
