// The value a tween carries: up to four floats, whatever the type at its ends. A type joins the tween
// system through TweenTraits: how it packs into four floats and whether it blends linearly or by the
// shortest arc (rotations).
#pragma once

#include <concepts>
#include <type_traits>

#include "platform/core/Math.h"

namespace Platform {

struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

enum class TweenBlend : unsigned char {
    Lerp,  // component by component
    Slerp, // rotations, the shortest way round
    Shake, // the start plus an offset along a random path
};

template <class T>
struct TweenTraits;

template <>
struct TweenTraits<float> {
    static constexpr TweenBlend BLEND = TweenBlend::Lerp;
    static TweenValue Pack(float x) { return {{x, 0, 0, 0}}; }
    static float Unpack(const TweenValue& t) { return t.v[0]; }
};

template <>
struct TweenTraits<Vec2> {
    static constexpr TweenBlend BLEND = TweenBlend::Lerp;
    static TweenValue Pack(const Vec2& x) { return {{x.x, x.y, 0, 0}}; }
    static Vec2 Unpack(const TweenValue& t) { return {t.v[0], t.v[1]}; }
};

template <>
struct TweenTraits<Vec3> {
    static constexpr TweenBlend BLEND = TweenBlend::Lerp;
    static TweenValue Pack(const Vec3& x) { return {{x.x, x.y, x.z, 0}}; }
    static Vec3 Unpack(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2]}; }
};

template <>
struct TweenTraits<Vec4> {
    static constexpr TweenBlend BLEND = TweenBlend::Lerp;
    static TweenValue Pack(const Vec4& x) { return {{x.x, x.y, x.z, x.w}}; }
    static Vec4 Unpack(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }
};

template <>
struct TweenTraits<Color> {
    static constexpr TweenBlend BLEND = TweenBlend::Lerp;
    static TweenValue Pack(const Color& x) { return {{x.r, x.g, x.b, x.a}}; }
    static Color Unpack(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }
};

template <>
struct TweenTraits<Quat> {
    static constexpr TweenBlend BLEND = TweenBlend::Slerp;
    static TweenValue Pack(const Quat& q) { return {{q.x, q.y, q.z, q.w}}; }
    static Quat Unpack(const TweenValue& t) { return Quat(t.v[3], t.v[0], t.v[1], t.v[2]); }
};

template <class T>
concept Tweenable = requires(const T& value, const TweenValue& packed) {
    { TweenTraits<T>::Pack(value) } -> std::same_as<TweenValue>;
    { TweenTraits<T>::Unpack(packed) } -> std::convertible_to<T>;
};

} // namespace Platform
