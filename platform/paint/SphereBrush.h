// A sphere of paint: painting at a hit colours, on every paintable that takes paint from the hit collider,
// the texels whose surface point lies within `radius` of the hit point (see Paintable::PaintSphere for the
// falloff and the blend). Scene data:
//   {"type": "SphereBrush", "color": [1, 0, 0, 1], "radius": 0.15, "hardness": 0.5, "opacity": 1}
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

class Collider;
struct RaycastHit;

class SphereBrush : public Behaviour {
    VELMORA_COMPONENT(SphereBrush, Behaviour)
public:
    Color color = Color::White();
    /// World units.
    float radius = 0.1f;
    /// 0..1: the share of the radius painted at full strength before the edge fades out.
    float hardness = 0.5f;
    /// 0..1: how far one stamp moves a texel towards the colour.
    float opacity = 1.0f;

    void Fields(FieldVisitor& v) override;

    void SetColor(const Color& c) { color = c; }

    /// Paints at `hit` when its collider is live (a disabled collider takes no paint) and this brush is
    /// enabled; texels turned away from the hit's normal (when it has one) stay as they are. True when some
    /// texel changed.
    bool PaintAt(const RaycastHit& hit);
    /// `facing` zero: every texel within the radius, whichever way its surface turns.
    bool PaintAt(const Vec3& point, const Collider& collider, const Vec3& facing = {0, 0, 0});
};

} // namespace Platform
