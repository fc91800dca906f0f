/*
 * Describes shapes as signed distance functions: negative inside, zero on the edge, positive
 * outside, in pixels. A shape pairs such a function with a bounding box. Combining or transforming
 * shapes wraps the earlier functions in a new one and works out a matching box, so nothing is
 * computed until Distance is asked about a point. Empty input generally yields a default, empty
 * shape, which the operators check for first. The point-list helpers at the end prepare outlines
 * for Polygon and Polyline.
 */
#include "tools/icons/Shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Icons {

namespace {

/// What an empty shape answers: far outside everything drawn.
constexpr float FAR = 1e6f;

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

// Projects p onto the line and clamps the position to the segment, so beyond an end the distance
// is to that end point. If a and b coincide, h stays 0 and the division by zero is avoided.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    const float len2 = glm::dot(ba, ba);
    const float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h);
}

// As y points down, positive angles turn clockwise on screen: (1, 0) turned by 90 degrees becomes
// (0, 1), which is downwards.
Vec2 Rotate(Vec2 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace

Box Box::Around(const std::vector<Vec2>& points) {
    if (points.empty()) return {};
    Box box{points.front(), points.front()};
    for (const Vec2& p : points) {
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

// An empty box is passed over, as its corners would otherwise stretch the result.
Box Box::Union(const Box& a, const Box& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

Box Box::Intersection(const Box& a, const Box& b) {
    if (a.Empty() || b.Empty()) return {};
    return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}

// Zero inside the box. For a box from (0, 0) to (10, 10), the point (13, 14) gives (3, 4) and so
// 5.
float Box::DistanceOutside(Vec2 p) const {
    const Vec2 d = glm::max(glm::max(min - p, p - max), Vec2(0));
    return glm::length(d);
}

// The function is held as shared and const, so the copies captured by combined shapes are cheap
// and cannot change one another. The bounds must enclose the whole shape, because Union skips
// parts on their word.
Shape::Shape(Field field, Box bounds) : mField(std::make_shared<const Field>(std::move(field))), mBounds(bounds) {}

float Shape::Distance(Vec2 p) const { return IsEmpty() ? FAR : (*mField)(p); }

Shape Shape::Circle(Vec2 centre, float radius) {
    return Shape([=](Vec2 p) { return glm::length(p - centre) - radius; }, Box{centre - radius, centre + radius});
}

Shape Shape::Ellipse(Vec2 centre, Vec2 radii) {
    // A close estimate of the true distance: exact on the edge, which is all the rim needs.
    return Shape(
        [=](Vec2 p) {
            const Vec2 q = glm::abs(p - centre);
            const float k0 = glm::length(q / radii);
            const float k1 = glm::length(q / (radii * radii));
            // At the centre k1 is 0 and the formula below would divide by zero; the nearest edge
            // lies at the smaller radius.
            if (k1 < 1e-6f) return -std::min(radii.x, radii.y);
            // With radii 18 and 8, a point 27 to the right of the centre has k0 = 1.5 and k1 = 27
            // / 324, giving 9, which is 27 - 18.
            return k0 * (k0 - 1.0f) / k1;
        },
        Box{centre - radii, centre + radii});
}

Shape Shape::Rect(Vec2 min, Vec2 max, float cornerRadius) {
    const Vec2 centre = (min + max) * 0.5f;
    const Vec2 half = (max - min) * 0.5f;
    // Limits the radius to half the shorter side, where the ends become half circles. The corners
    // must come in order, min not above max, or the clamp has an upper limit below 0.
    const float r = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
    return Shape(
        [=](Vec2 p) {
            const Vec2 q = glm::abs(p - centre) - (half - Vec2(r));
            return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        },
        Box{min, max});
}

Shape Shape::Polygon(std::vector<Vec2> points) {
    if (points.size() < 3) return {};
    // Must be taken before the points are moved into the function below; the same holds in
    // Polyline.
    const Box bounds = Box::Around(points);
    return Shape(
        [pts = std::move(points)](Vec2 p) {
            // Squared distances are compared along the outline and one root is taken at the end.
            float best = glm::dot(p - pts[0], p - pts[0]);
            bool inside = false;
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Vec2 e = pts[j] - pts[i];
                const Vec2 w = p - pts[i];
                const float len2 = glm::dot(e, e);
                const Vec2 b = w - e * (len2 > 0 ? std::clamp(glm::dot(w, e) / len2, 0.0f, 1.0f) : 0.0f);
                best = std::min(best, glm::dot(b, b));
                const bool above = p.y >= pts[i].y;
                const bool below = p.y < pts[j].y;
                const bool left = e.x * w.y > e.y * w.x;
                // Counts edges crossed at the point's height, flipping at each crossing, so either
                // winding direction works. Pairing >= with < makes a corner exactly at that height
                // count once for an outline passing through it.
                if ((above && below && left) || (!above && !below && !left)) inside = !inside;
            }
            const float d = std::sqrt(best);
            return inside ? -d : d;
        },
        bounds);
}

Shape Shape::Line(Vec2 from, Vec2 to, float width) { return Polyline({from, to}, width); }

// Ends and joints come out round, and the ends reach half the width past the end points. A single
// point gives a disc.
Shape Shape::Polyline(std::vector<Vec2> points, float width) {
    if (points.empty()) return {};
    const float half = width * 0.5f;
    const Box bounds = Box::Around(points).Grown(half);
    return Shape(
        [pts = std::move(points), half](Vec2 p) {
            float best = glm::length(p - pts[0]);
            for (std::size_t i = 1; i < pts.size(); ++i) best = std::min(best, SegmentDistance(p, pts[i - 1], pts[i]));
            return best - half;
        },
        bounds);
}

Shape Shape::Union(const std::vector<Shape>& parts) {
    std::vector<Shape> kept;
    Box bounds;
    for (const Shape& s : parts) {
        if (s.IsEmpty()) continue;
        kept.push_back(s);
        bounds = Box::Union(bounds, s.Bounds());
    }
    if (kept.empty()) return {};
    if (kept.size() == 1) return kept.front();
    return Shape(
        [kept](Vec2 p) {
            float best = FAR;
            for (const Shape& s : kept) {
                // A part is no nearer than its box: one whose box lies beyond the best distance so far can be
                // skipped. A box around the point says nothing, as the part may reach further inside.
                const float boxDistance = s.Bounds().DistanceOutside(p);
                if (boxDistance > 0 && boxDistance >= best) continue;
                best = std::min(best, s.Distance(p));
            }
            return best;
        },
        bounds);
}

Shape Shape::operator|(const Shape& other) const { return Union({*this, other}); }

// The larger distance is negative only where both are. Outside a corner it may be less than the
// true distance.
Shape Shape::operator&(const Shape& other) const {
    if (IsEmpty() || other.IsEmpty()) return {};
    const Box bounds = Box::Intersection(mBounds, other.mBounds);
    if (bounds.Empty()) return {};
    return Shape([a = *this, b = other](Vec2 p) { return std::max(a.Distance(p), b.Distance(p)); }, bounds);
}

Shape Shape::operator-(const Shape& other) const {
    if (IsEmpty()) return {};
    if (other.IsEmpty()) return *this;
    // Negating b swaps its inside and outside. The box stays that of the left shape, even if the
    // cut leaves less.
    return Shape([a = *this, b = other](Vec2 p) { return std::max(a.Distance(p), -b.Distance(p)); }, mBounds);
}

// A negative amount shrinks the shape, while its box keeps the old size, which is still large
// enough.
Shape Shape::Grown(float by) const {
    if (IsEmpty()) return {};
    return Shape([s = *this, by](Vec2 p) { return s.Distance(p) - by; }, mBounds.Grown(std::max(by, 0.0f)));
}

// The band is centred on the edge: a circle of radius 30 with width 4 covers radii 28 to 32.
Shape Shape::Rim(float width) const {
    if (IsEmpty()) return {};
    const float half = width * 0.5f;
    return Shape([s = *this, half](Vec2 p) { return std::abs(s.Distance(p)) - half; }, mBounds.Grown(half));
}

Shape Shape::Moved(Vec2 by) const {
    if (IsEmpty()) return {};
    return Shape([s = *this, by](Vec2 p) { return s.Distance(p - by); }, Box{mBounds.min + by, mBounds.max + by});
}

Shape Shape::Scaled(float factor, Vec2 about) const {
    if (IsEmpty() || factor <= 0) return {};
    const Box bounds{about + (mBounds.min - about) * factor, about + (mBounds.max - about) * factor};
    // The point is taken back to the unscaled shape, and the answer multiplied so it is again in
    // pixels. A circle of radius 10 doubled about its centre: a point 30 away is looked up at 15,
    // gives 5, and returns 10.
    return Shape([s = *this, factor, about](Vec2 p) { return s.Distance(about + (p - about) / factor) * factor; },
                 bounds);
}

Shape Shape::Rotated(float degrees, Vec2 about) const {
    if (IsEmpty()) return {};
    const float r = Radians(degrees);
    // The new box surrounds the four turned corners, so it can be roomier than needed and grows
    // with repeated turns: a 10 by 10 box turned by 45 degrees becomes about 14.1 wide.
    std::vector<Vec2> corners = {
        mBounds.min, {mBounds.max.x, mBounds.min.y}, mBounds.max, {mBounds.min.x, mBounds.max.y}};
    for (Vec2& c : corners) c = about + Rotate(c - about, r);
    return Shape([s = *this, r, about](Vec2 p) { return s.Distance(about + Rotate(p - about, -r)); },
                 Box::Around(corners));
}

Shape Rounded(const std::vector<Vec2>& points, float radius) { return Shape::Polygon(RoundCorners(points, radius)); }

Shape Rounded(const std::vector<Vec2>& points, const std::vector<float>& radii) {
    return Shape::Polygon(RoundCorners(points, radii));
}

std::vector<Vec2> RoundCorners(const std::vector<Vec2>& points, float radius) {
    return RoundCorners(points, std::vector<float>(points.size(), radius));
}

std::vector<Vec2> RoundCorners(const std::vector<Vec2>& points, const std::vector<float>& radii) {
    const std::size_t n = points.size();
    if (n < 3) return points;
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 v = points[i];
        const Vec2 prev = points[(i + n - 1) % n];
        const Vec2 next = points[(i + 1) % n];
        // Corners without a radius of their own stay sharp.
        const float r = i < radii.size() ? radii[i] : 0.0f;
        const float lenPrev = glm::length(prev - v);
        const float lenNext = glm::length(next - v);
        if (r <= 0 || lenPrev <= 0 || lenNext <= 0) {
            out.push_back(v);
            continue;
        }
        const Vec2 d1 = (prev - v) / lenPrev;
        const Vec2 d2 = (next - v) / lenNext;
        const float angle = std::acos(std::clamp(glm::dot(d1, d2), -1.0f, 1.0f));
        // Nearly straight or folded-back corners are kept as they are: the two directions then
        // cancel out, or the sine and tangent of the half angle approach 0.
        if (angle > Radians(179.0f) || angle < Radians(1.0f)) {
            out.push_back(v);
            continue;
        }
        // The arc touches both edges at `t` from the corner; shorter edges take a smaller arc.
        const float tanHalf = std::tan(angle * 0.5f);
        // Taking at most half an edge keeps neighbouring arcs from overlapping. A right angle with
        // radius 10 and edges of 12 and 40 gets t = 6 and a fitted radius of 6.
        const float t = std::min(r / tanHalf, 0.5f * std::min(lenPrev, lenNext));
        const float fitted = t * tanHalf;
        const Vec2 centre = v + glm::normalize(d1 + d2) * (fitted / std::sin(angle * 0.5f));
        const Vec2 a = v + d1 * t - centre;
        const Vec2 b = v + d2 * t - centre;
        const float from = std::atan2(a.y, a.x);
        // Brought into -180 to 180 degrees so the arc takes the short way: from 170 to -170 gives
        // -340, which becomes 20.
        float sweep = std::atan2(b.y, b.x) - from;
        while (sweep > std::numbers::pi_v<float>) sweep -= 2 * std::numbers::pi_v<float>;
        while (sweep < -std::numbers::pi_v<float>) sweep += 2 * std::numbers::pi_v<float>;
        // Pieces of at most 12 degrees; a right-angled corner becomes 8 pieces and 9 points.
        const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / Radians(12.0f))));
        for (int k = 0; k <= steps; ++k) {
            const float at = from + sweep * static_cast<float>(k) / static_cast<float>(steps);
            out.push_back(centre + Vec2(std::cos(at), std::sin(at)) * fitted);
        }
    }
    return out;
}

// Returns steps + 1 points, both ends included. Raising steps to at least 1 avoids dividing by
// zero.
std::vector<Vec2> Arc(Vec2 centre, Vec2 radii, float fromDegrees, float toDegrees, int steps) {
    std::vector<Vec2> out;
    steps = std::max(steps, 1);
    for (int i = 0; i <= steps; ++i) {
        const float a =
            Radians(fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / static_cast<float>(steps));
        out.push_back(centre + Vec2(std::cos(a), std::sin(a)) * radii);
    }
    return out;
}

// A shared end point is kept twice, which does no harm, as the distance functions allow edges of
// zero length.
std::vector<Vec2> Join(std::vector<Vec2> a, const std::vector<Vec2>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace Icons
