// Vector helpers: a far-away parking spot, random ranges, reciprocals, and screen points put onto a
// fixed plane through a ray.
#pragma once

#include "platform/core/Math.h"

namespace Orin::EX_Vector {

/// A parking position far outside the play area.
inline constexpr Platform::Vec3 Faraway{-100000.0f, 0.0f, -100000.0f};

/// A random float between x and y, both included (the current world's generator).
float MMRange(const Platform::Vec2& range);
/// A random integer from x (included) to y (excluded).
int MMRange(const Platform::Vec2Int& range);

inline void Inverse(Platform::Vec2& v) { v = {1.0f / v.x, 1.0f / v.y}; }
inline void Inverse(Platform::Vec3& v) { v = {1.0f / v.x, 1.0f / v.y, 1.0f / v.z}; }

/// The ray's point on the plane z = `z`; false with (0, 0, z) when the ray runs parallel to it.
bool ConvertAsWorld_ZFixed(const Platform::Ray& ray, Platform::Vec3& touchPoint, float z);
/// The ray's point on the plane y = `y`; false with (0, y, 0) when the ray runs parallel to it.
bool ConvertAsWorld_YFixed(const Platform::Ray& ray, Platform::Vec3& point, float y);
inline bool ConvertAsWorldZ0(const Platform::Ray& ray, Platform::Vec3& touchPoint) {
    return ConvertAsWorld_ZFixed(ray, touchPoint, 0);
}
inline bool ConvertAsWorldY0(const Platform::Ray& ray, Platform::Vec3& point) {
    return ConvertAsWorld_YFixed(ray, point, 0);
}

} // namespace Orin::EX_Vector
