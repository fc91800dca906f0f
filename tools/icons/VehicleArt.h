// The shared look of the item icons: side views built from flat-coloured parts, one thick dark outline around
// the whole silhouette, thin dark lines between parts, a soft ground shadow. The ink colours below are used by
// every icon so that they read as one set.
#pragma once

#include <vector>

#include "tools/icons/Canvas.h"

namespace Icons {

namespace Ink {
inline constexpr Color OUTLINE = Hex(0x1F2433);
inline constexpr Color TYRE = Hex(0x2C303D);
inline constexpr Color RIM = Hex(0xD5DAE3);
inline constexpr Color HUB = Hex(0x8A91A1);
inline constexpr Color GLASS = Hex(0x9CD3EE);
inline constexpr Color GLASS_SHINE = Hex(0xE2F4FD);
inline constexpr Color HEADLIGHT = Hex(0xFFE7A0);
inline constexpr Color TAIL_LIGHT = Hex(0xE5483D);
inline constexpr Color CHROME = Hex(0xCBD1DA);
inline constexpr Color TRIM = Hex(0x3A3F4F);
inline constexpr Color ACCENT = Hex(0xFFB31F);
inline constexpr Color WHITE = Hex(0xFFFFFF);
} // namespace Ink

class VehicleArt {
public:
    /// The outline around the whole silhouette.
    static constexpr float OUTLINE = 6.0f;
    /// The lines between parts.
    static constexpr float LINE = 3.0f;

    /// A part painted after the ones before it; `line` > 0 rings it with a dark line of that width first.
    void Add(const Shape& shape, const Paint& paint, float line = 0);
    /// A see-through part painted over everything else, outside the silhouette (a spinning propeller).
    void Overlay(const Shape& shape, const Paint& paint, float opacity);
    /// A tyre with its rim and hub.
    void Wheel(Vec2 centre, float radius);
    /// The shadow on the ground under the vehicle, from `left` to `right` at `groundY`.
    void Shadow(float left, float right, float groundY);

    /// Scales and moves everything so that the silhouette (outline included) fills `area` as far as its shape
    /// allows, centred in it.
    void Fit(const Box& area);
    /// Scales everything by `scale` about `from` and moves `from` to `to`.
    void Place(float scale, Vec2 from, Vec2 to);

    void Draw(Canvas& canvas) const;

private:
    struct Layer {
        Shape shape;
        Paint paint;
        float line;
        float opacity = 1;
    };
    Shape Silhouette() const;

    std::vector<Layer> mLayers;
    std::vector<Layer> mOverlays;
    Shape mShadow;
};

} // namespace Icons
