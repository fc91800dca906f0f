// Procedural meshes centred on the origin, with normals and non-overlapping UVs in 0..1.
#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace Platform {

class Primitives {
public:
    /// Six faces laid out as a 3 × 2 grid of the texture: +X, −X, +Y on the bottom row, −Y, +Z, −Z above.
    static std::shared_ptr<const Mesh> Box(const Vec3& size);
    /// Axis Y: diameters size.x and size.z, height size.y. The side takes the upper half of the texture, the
    /// bottom and top caps a disc each in the lower half.
    static std::shared_ptr<const Mesh> Cylinder(const Vec3& size, int segments);
    /// Diameters `size`; `segments` around, half as many from pole to pole. U runs around, V from the bottom pole.
    static std::shared_ptr<const Mesh> Sphere(const Vec3& size, int segments);
    /// In the XZ plane facing +Y, a grid of `segments` × `segments` cells.
    static std::shared_ptr<const Mesh> Plane(const Vec2& size, int segments);
    /// In the XY plane facing −Z (towards a camera looking along +Z), a grid of `segments` × `segments` cells.
    static std::shared_ptr<const Mesh> Quad(const Vec2& size, int segments);

    static constexpr int DEFAULT_ROUND_SEGMENTS = 24;
    static constexpr int MIN_ROUND_SEGMENTS = 3;
    static constexpr int MAX_SEGMENTS = 256;
};

} // namespace Platform
