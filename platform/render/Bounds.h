// An axis-aligned box: the local bounds of a mesh or sprite and the world bounds of a renderer.
#pragma once

#include "platform/core/Math.h"

namespace Platform {

struct Bounds {
    Vec3 center{0, 0, 0};
    /// Half the size along each axis (never negative).
    Vec3 extents{0, 0, 0};

    static Bounds FromMinMax(const Vec3& min, const Vec3& max);

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    bool Contains(const Vec3& point) const;
    /// Whether the segment from `from` to `to` passes through the box (a flat box included).
    bool CrossedBy(const Vec3& from, const Vec3& to) const;
    void Encapsulate(const Vec3& point);
    void Encapsulate(const Bounds& other);
    /// The axis-aligned box around this box carried through `m` (rotation, scale and translation).
    Bounds Transformed(const Mat4& m) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

} // namespace Platform
