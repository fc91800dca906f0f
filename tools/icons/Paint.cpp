/*
 * Computes the colour of a fill at a point: a Paint keeps two colours and the geometry of its
 * ramp, and At turns a point into a share between 0 and 1 that blends them. The free functions
 * derive shades without touching alpha, apart from WithAlpha, which replaces it.
 */
#include "tools/icons/Paint.h"

#include <algorithm>

namespace Icons {

Color Darker(const Color& c, float amount) {
    const float k = 1.0f - std::clamp(amount, 0.0f, 1.0f);
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Color Lighter(const Color& c, float amount) {
    const float t = std::clamp(amount, 0.0f, 1.0f);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Color WithAlpha(Color c, float alpha) {
    c.a = alpha;
    return c;
}

Paint Paint::Linear(Vec2 start, const Color& from, Vec2 end, const Color& to) {
    Paint p(from);
    p.mKind = Kind::Linear;
    p.mTo = to;
    p.mStart = start;
    p.mEnd = end;
    return p;
}

Paint Paint::Radial(Vec2 centre, float radius, const Color& inner, const Color& outer) {
    Paint p(inner);
    p.mKind = Kind::Radial;
    p.mTo = outer;
    p.mStart = centre;
    // The floor keeps At from dividing by zero.
    p.mRadius = std::max(radius, 1e-3f);
    return p;
}

Color Paint::At(Vec2 p) const {
    switch (mKind) {
    case Kind::Solid:
        return mFrom;
    case Kind::Linear: {
        const Vec2 axis = mEnd - mStart;
        const float len2 = glm::dot(axis, axis);
        // Projects the point onto the axis: from (0, 0) to (10, 0), the point (5, 3) gives 50 /
        // 100 = 0.5. If both ends coincide, the first colour fills everything.
        const float t = len2 > 0 ? std::clamp(glm::dot(p - mStart, axis) / len2, 0.0f, 1.0f) : 0.0f;
        return Platform::Lerp(mFrom, mTo, t);
    }
    case Kind::Radial:
        return Platform::Lerp(mFrom, mTo, std::clamp(glm::length(p - mStart) / mRadius, 0.0f, 1.0f));
    }
    return mFrom;
}

} // namespace Icons
