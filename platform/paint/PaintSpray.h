// The spray's hit source: while firing, every frame casts a cone of rays from this object's placement along
// its forward axis and paints with the brush at the hits on paint colliders. Scene data:
//   {"type": "PaintSpray", "brush": 31, "emitter": 32, "rayCount": 8, "coneAngle": 10, "length": 20,
//    "layerMask": -1}
//
// It fires while `firing` is set or while the `emitter` plays, so a tool that starts and stops its jet
// needs nothing more. Rays are cast in the late update, after the tool has moved for the frame. The
// first ray runs along the axis; the others spread evenly over the cone on a spiral that the world's
// random generator turns each frame, so that successive frames fill each other's gaps.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/paint/SphereBrush.h"
#include "platform/render/ParticleEmitter.h"

namespace Platform {

class PaintSpray : public Behaviour {
    VELMORA_COMPONENT(PaintSpray, Behaviour)
public:
    static constexpr int MAX_RAYS = 256;

    /// Empty: the brush on this object.
    Handle<SphereBrush> brush;
    /// Optional: fire while it plays.
    Handle<ParticleEmitter> emitter;
    bool firing = false;
    std::int32_t rayCount = 8;
    /// Degrees between the axis and the edge of the cone.
    float coneAngle = 10.0f;
    float length = 20.0f;
    /// Bit i selects layer i; -1 is every layer.
    std::int32_t layerMask = -1;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;

    void SetFiring(bool on) { firing = on; }
    bool IsFiring() const;
    /// Rays of the last firing frame that painted something.
    int LastPaintedHits() const { return mLastPainted; }

private:
    SphereBrush* FindBrush() const;

    int mLastPainted = 0;
};

} // namespace Platform
