// Shapes for the icon painter, as signed distances in pixels (negative inside). One exact distance to the edge
// gives every shape the same one-pixel anti-aliased rim, and unions, cuts, outlines and rounded offsets stay
// one call each. Coordinates run right and down from the top-left corner of the picture.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace Icons {

using Platform::Vec2;

/// An axis-aligned box; empty when min exceeds max.
struct Box {
    Vec2 min{0, 0};
    Vec2 max{-1, -1};

    bool Empty() const { return min.x > max.x || min.y > max.y; }
    Box Grown(float by) const { return Empty() ? *this : Box{min - Vec2(by), max + Vec2(by)}; }
    static Box Around(const std::vector<Vec2>& points);
    static Box Union(const Box& a, const Box& b);
    static Box Intersection(const Box& a, const Box& b);
    /// Distance from `p` to the box, 0 inside: no shape inside the box is nearer than this.
    float DistanceOutside(Vec2 p) const;
};

class Shape {
public:
    using Field = std::function<float(Vec2)>;

    /// The empty shape: nothing is inside.
    Shape() = default;
    Shape(Field field, Box bounds);

    float Distance(Vec2 p) const;
    const Box& Bounds() const { return mBounds; }
    bool IsEmpty() const { return !mField || mBounds.Empty(); }

    static Shape Circle(Vec2 centre, float radius);
    static Shape Ellipse(Vec2 centre, Vec2 radii);
    static Shape Rect(Vec2 min, Vec2 max, float cornerRadius = 0);
    /// A filled polygon (even-odd rule), in either winding order.
    static Shape Polygon(std::vector<Vec2> points);
    /// A stroke of `width` with round ends and joints.
    static Shape Line(Vec2 from, Vec2 to, float width);
    static Shape Polyline(std::vector<Vec2> points, float width);
    /// All of `parts` at once; faster than chaining `|` for many parts.
    static Shape Union(const std::vector<Shape>& parts);

    Shape operator|(const Shape& other) const;
    Shape operator&(const Shape& other) const;
    /// This shape with `other` cut away.
    Shape operator-(const Shape& other) const;
    /// Grown outwards by `by` pixels (negative shrinks); corners round off as they grow.
    Shape Grown(float by) const;
    /// The band of `width` centred on the edge.
    Shape Rim(float width) const;
    Shape Moved(Vec2 by) const;
    Shape Scaled(float factor, Vec2 about) const;
    Shape Rotated(float degrees, Vec2 about) const;

private:
    std::shared_ptr<const Field> mField;
    Box mBounds;
};

/// A polygon with every corner rounded off (see RoundCorners).
Shape Rounded(const std::vector<Vec2>& points, float radius);
Shape Rounded(const std::vector<Vec2>& points, const std::vector<float>& radii);
/// `points` with every corner replaced by an arc of `radius` (less where the edges are too short), so polygons
/// keep their size but lose their sharp corners.
std::vector<Vec2> RoundCorners(const std::vector<Vec2>& points, float radius);
/// As above with a radius per corner.
std::vector<Vec2> RoundCorners(const std::vector<Vec2>& points, const std::vector<float>& radii);
/// Points along an elliptic arc. Angles in degrees, 0 to the right and 90 downwards (the picture's y runs down);
/// `steps` + 1 points from `fromDegrees` to `toDegrees` inclusive.
std::vector<Vec2> Arc(Vec2 centre, Vec2 radii, float fromDegrees, float toDegrees, int steps);
/// `a` followed by `b`.
std::vector<Vec2> Join(std::vector<Vec2> a, const std::vector<Vec2>& b);

} // namespace Icons
