// The spray tool: follows the pointer while it is held, fires its jet, aims a ray at the body and keeps a
// marker on the aimed surface point. Its brush carries the paint colour.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Enum.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/paint/SphereBrush.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Renderer.h"

namespace Orin::Velmora {

class ColorChangeablePainterMove : public Platform::Behaviour {
    VELMORA_COMPONENT(ColorChangeablePainterMove, Platform::Behaviour)
public:
    enum class sprayState : std::int32_t { Idling = 0, Fire = 1 };
    /// How far the aiming ray reaches.
    static constexpr float AIM_DISTANCE = 1000.0f;

    sprayState currentSprayState = sprayState::Idling;
    Platform::Handle<Platform::ParticleEmitter> particle_spray;
    /// The spray can's body material, tinted with the spray colour. Taken from `sprayBodyRenderer` when unset.
    std::shared_ptr<Platform::Material> mat_sprayBody;
    /// Scene data: the renderer of the can's body (a material cannot be stored in scene data itself).
    Platform::Handle<Platform::Renderer> sprayBodyRenderer;
    Platform::Handle<Platform::ParticleEmitter> particle_colorChange;
    Platform::Handle<Platform::SphereBrush> mPaintBrush;
    Platform::Color sprayColor = Platform::Color::White();
    /// Unused.
    Platform::Handle<Platform::SceneObject> CameraPosi;
    /// Kept on the surface point the tool aims at.
    Platform::Handle<Platform::SceneObject> PaintModel;
    /// The layers the aiming ray may hit (bit i: layer i).
    std::int32_t targetLayer = -1;
    Platform::Vec3 PrePosition{0, 0, 0};
    Platform::Vec3 AftPosition{0, 0, 0};
    Platform::Handle<Platform::SceneObject> trans_sprayObject;
    /// Camera distance at which the pointer becomes a world point.
    float tune_zposi = 10.0f;
    float rotationRate_spray_x = 0;
    float rotationRate_spray_y = 0;
    /// The last aiming hit.
    Platform::RaycastHit hit;

    void SprayAction_mod();
    void SprayColor_Mod(const Platform::Color& color);
    void Initialize() {}

    void OnCreate() override;
    void OnUpdate() override;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("currentSprayState", currentSprayState);
        v("particle_spray", particle_spray);
        v("sprayBodyRenderer", sprayBodyRenderer);
        v("particle_colorChange", particle_colorChange);
        v("mPaintBrush", mPaintBrush);
        v("sprayColor", sprayColor);
        v("CameraPosi", CameraPosi);
        v("PaintModel", PaintModel);
        v("targetLayer", targetLayer);
        v("PrePosition", PrePosition);
        v("AftPosition", AftPosition);
        v("trans_sprayObject", trans_sprayObject);
        v("tune_zposi", tune_zposi);
        v("rotationRate_spray_x", rotationRate_spray_x);
        v("rotationRate_spray_y", rotationRate_spray_y);
    }

private:
    void Aim();
};

VELMORA_ENUM_NAMES(ColorChangeablePainterMove::sprayState, {0, "Idling"}, {1, "Fire"})

} // namespace Orin::Velmora
