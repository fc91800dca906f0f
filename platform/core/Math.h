// The maths vocabulary every room shares: glm vectors and quaternions, and an RGBA colour.
#pragma once

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Vec2Int = glm::ivec2;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// RGBA, four floats in 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }

    friend bool operator==(const Color&, const Color&) = default;
};

inline Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// Rotation from Euler angles in degrees, applied Z, then X, then Y (the usual order for a Y-up world).
Quat EulerDegrees(const Vec3& degrees);
/// Euler angles in degrees (each in 0..360) of a rotation, the inverse of EulerDegrees.
Vec3 ToEulerDegrees(const Quat& q);

/// A half-line from `origin` along `direction` (normalised by whoever makes it).
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

inline constexpr Vec3 kVecUp{0, 1, 0};
inline constexpr Vec3 kVecForward{0, 0, 1};
inline constexpr Vec3 kVecRight{1, 0, 0};

} // namespace Platform
