// A simpler spray tool: follows the pointer with scaled movement and fires its jet, without aiming.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Enum.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/paint/SphereBrush.h"
#include "platform/render/ParticleEmitter.h"

namespace Orin::Velmora {

// The state that DrivePointer works on. That template reaches currentSprayState, PrePosition,
// AftPosition, trans_sprayObject, tune_zposi and SprayAction_mod by name, so they must stay
// accessible and keep their names.
class SprayCont : public Platform::Behaviour {
    VELMORA_COMPONENT(SprayCont, Platform::Behaviour)
public:
    // DrivePointer takes this type from currentSprayState and uses both enumerators, Fire on press
    // and Idling on release.
    enum class sprayState : std::int32_t { Idling = 0, Fire = 1 };

    sprayState currentSprayState = sprayState::Idling;
    Platform::Handle<Platform::ParticleEmitter> particle_spray;
    Platform::Handle<Platform::SphereBrush> mPaintBrush;
    Platform::Color sprayColor = Platform::Color::White();
    Platform::Vec3 PrePosition{0, 0, 0};
    Platform::Vec3 AftPosition{0, 0, 0};
    // The object that is moved and tilted; while it is null, holding the pointer moves nothing.
    Platform::Handle<Platform::SceneObject> trans_sprayObject;
    // Passed as the z of the screen point when the pointer is turned into a world point.
    float tune_zposi = 10.0f;
    float rotationRate_spray_x = 0;
    float rotationRate_spray_y = 0;
    // Factors on the world point's x and y; 1 leaves them unscaled, 0 pins that axis to local
    // zero.
    float MoveRate_spray_x = 1;
    float MoveRate_spray_y = 1;
    /// Pixels added to the vertical pointer offset.
    float CenterLineOffset_y = 0;

    // Reads currentSprayState, so the state must be set before the call.
    void SprayAction_mod();
    void SprayColor_Mod(const Platform::Color& color);
    void Initialize() {}

    void OnUpdate() override;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("currentSprayState", currentSprayState);
        v("particle_spray", particle_spray);
        v("mPaintBrush", mPaintBrush);
        v("sprayColor", sprayColor);
        v("PrePosition", PrePosition);
        v("AftPosition", AftPosition);
        v("trans_sprayObject", trans_sprayObject);
        v("tune_zposi", tune_zposi);
        v("rotationRate_spray_x", rotationRate_spray_x);
        v("rotationRate_spray_y", rotationRate_spray_y);
        v("MoveRate_spray_x", MoveRate_spray_x);
        v("MoveRate_spray_y", MoveRate_spray_y);
        v("CenterLineOffset_y", CenterLineOffset_y);
    }
};

VELMORA_ENUM_NAMES(SprayCont::sprayState, {0, "Idling"}, {1, "Fire"})

} // namespace Orin::Velmora
