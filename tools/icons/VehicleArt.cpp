/*
 * Collects flat shapes in two lists, parts and overlays, plus one shadow, and paints them back to
 * front in the order they were added. Fit and Place rewrite the stored shapes, so anything added
 * afterwards stays unplaced.
 */
#include "tools/icons/VehicleArt.h"

#include <algorithm>

namespace Icons {

void VehicleArt::Add(const Shape& shape, const Paint& paint, float line) { mLayers.push_back({shape, paint, line}); }

void VehicleArt::Overlay(const Shape& shape, const Paint& paint, float opacity) {
    mOverlays.push_back({shape, paint, 0, opacity});
}

void VehicleArt::Wheel(Vec2 centre, float radius) {
    Add(Shape::Circle(centre, radius), Ink::TYRE);
    Add(Shape::Circle(centre, radius * 0.58f), Ink::RIM, LINE);
    // Cutting the smaller circle out leaves a band; for radius 50 it runs from 21 to 29.
    Add(Shape::Circle(centre, radius * 0.58f) - Shape::Circle(centre, radius * 0.42f), Lighter(Ink::HUB, 0.35f));
    Add(Shape::Circle(centre, radius * 0.2f), Ink::HUB);
}

void VehicleArt::Shadow(float left, float right, float groundY) {
    mShadow = Shape::Ellipse({(left + right) * 0.5f, groundY + 1.0f}, {(right - left) * 0.5f, 7.0f});
}

Shape VehicleArt::Silhouette() const {
    std::vector<Shape> parts;
    for (const Layer& l : mLayers) parts.push_back(l.shape);
    return Shape::Union(parts);
}

void VehicleArt::Fit(const Box& area) {
    Box box = Silhouette().Bounds().Grown(OUTLINE);
    // Overlays count towards the size but get no outline margin; the shadow is not measured.
    for (const Layer& l : mOverlays) box = Box::Union(box, l.shape.Bounds());
    if (box.Empty()) return;
    const Vec2 size = box.max - box.min;
    const Vec2 room = area.max - area.min;
    // The tighter side decides: a 200 × 100 box in a 240 × 240 area scales by 1.2.
    const float scale = std::min(room.x / size.x, room.y / size.y);
    Place(scale, (box.min + box.max) * 0.5f, (area.min + area.max) * 0.5f);
}

void VehicleArt::Place(float scale, Vec2 from, Vec2 to) {
    // Scaling about `to` keeps the point just moved there fixed.
    const auto place = [&](const Shape& s) { return s.Moved(to - from).Scaled(scale, to); };
    for (Layer& l : mLayers) l.shape = place(l.shape);
    for (Layer& l : mOverlays) l.shape = place(l.shape);
    mShadow = place(mShadow);
}

void VehicleArt::Draw(Canvas& canvas) const {
    canvas.FillSoft(mShadow, Ink::OUTLINE, 10.0f, 0.28f);
    // Painted before the parts, so only the grown margin stays visible.
    canvas.Fill(Silhouette().Grown(OUTLINE), Ink::OUTLINE);
    for (const Layer& l : mLayers) {
        if (l.line > 0) canvas.Fill(l.shape.Grown(l.line), Ink::OUTLINE);
        canvas.Fill(l.shape, l.paint);
    }
    for (const Layer& l : mOverlays) canvas.Fill(l.shape, l.paint, l.opacity);
}

} // namespace Icons
