// What fills a shape: one colour or a two-colour ramp. Colours are straight (not premultiplied) RGBA.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace Icons {

using Platform::Color;
using Platform::Vec2;

/// 0xRRGGBB as a colour.
constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}
/// `c` moved towards black (`amount` 0..1), alpha kept.
Color Darker(const Color& c, float amount);
/// `c` moved towards white (`amount` 0..1), alpha kept.
Color Lighter(const Color& c, float amount);
Color WithAlpha(Color c, float alpha);

class Paint {
public:
    /// A solid colour; implicit so that a colour can be passed wherever a paint is asked for.
    Paint(const Color& colour) : mFrom(colour), mTo(colour) {}

    /// `from` at `start`, `to` at `end`, blended along the line between them and flat beyond.
    static Paint Linear(Vec2 start, const Color& from, Vec2 end, const Color& to);
    /// `inner` at `centre`, `outer` at `radius` and beyond.
    static Paint Radial(Vec2 centre, float radius, const Color& inner, const Color& outer);

    Color At(Vec2 p) const;

private:
    enum class Kind { Solid, Linear, Radial };

    Kind mKind = Kind::Solid;
    Color mFrom;
    Color mTo;
    Vec2 mStart{0, 0};
    Vec2 mEnd{0, 0};
    float mRadius = 1;
};

} // namespace Icons
