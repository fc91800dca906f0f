/*
 * Builds, tests, grows and transforms axis-aligned boxes stored as centre and half-sizes. Growing
 * goes through the corners and back by FromMinMax.
 */
#include "platform/render/Bounds.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Platform {

Bounds Bounds::FromMinMax(const Vec3& min, const Vec3& max) {
    // Sorting per axis keeps the extents from going negative: 3 and 1 give centre 2, extent 1.
    const Vec3 lo = glm::min(min, max);
    const Vec3 hi = glm::max(min, max);
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool Bounds::Contains(const Vec3& point) const {
    const Vec3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::CrossedBy(const Vec3& from, const Vec3& to) const {
    const Vec3 lo = Min(), hi = Max();
    // The part of the segment, as fractions, inside every slab so far. From -2 to 2 across a slab
    // -1..1 leaves 0.25 to 0.75.
    float enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
        const float d = to[i] - from[i];
        // Nearly parallel to this slab: dividing by d would be unstable, so only the start's
        // position decides.
        if (std::abs(d) < 1e-6f) {
            if (from[i] < lo[i] || from[i] > hi[i]) return false;
            continue;
        }
        float t0 = (lo[i] - from[i]) / d, t1 = (hi[i] - from[i]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    return enter <= leave;
}

void Bounds::Encapsulate(const Vec3& point) { *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

Bounds Bounds::Transformed(const Mat4& m) const {
    // Each new half-size is the sum of the absolute contributions of the old axes: exact for a box under any
    // affine map, and cheaper than carrying eight corners.
    Bounds out;
    // With w = 1 the translation moves the centre; the extents below use only the 3×3 part.
    out.center = Vec3(m * Vec4(center, 1.0f));
    for (int row = 0; row < 3; ++row) {
        float e = 0;
        for (int col = 0; col < 3; ++col) e += std::fabs(m[col][row]) * extents[col];
        out.extents[row] = e;
    }
    return out;
}

} // namespace Platform
