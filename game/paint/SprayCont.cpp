#include "game/paint/SprayCont.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/paint/SphereBrush.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerRouter.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(SprayCont, [](auto& t) {
    t.Operation("SprayAction_mod", &SprayCont::SprayAction_mod);
    t.Operation("Initialize", &SprayCont::Initialize);
})

void SprayCont::OnUpdate() {
    if (Platform::PointerRouter::Get().IsPointerOverUi()) return;
    Platform::Input& input = Platform::Input::Get();
    const Platform::Vec2 pointer = input.PointerPosition();
    const Platform::Vec3 pointer3{pointer.x, pointer.y, 0};
    if (input.PointerPressed()) {
        currentSprayState = sprayState::Fire;
        PrePosition = pointer3;
        SprayAction_mod();
    } else if (input.PointerHeld()) {
        AftPosition = pointer3;
        Platform::SceneObject* tool = trans_sprayObject.Get();
        Platform::Camera* camera = Platform::Camera::Main();
        if (tool && camera) {
            const Platform::Vec3 w = camera->ScreenToWorldPoint({pointer.x, pointer.y, tune_zposi});
            Platform::Placement& place = tool->Place();
            place.SetLocalPosition({w.x * MoveRate_spray_x, w.y * MoveRate_spray_y, place.LocalPosition().z});
            const float width = static_cast<float>(Platform::Screen::Width());
            const float height = static_cast<float>(Platform::Screen::Height());
            const float pitch =
                (CenterLineOffset_y + (pointer.y - static_cast<float>(Platform::Screen::Height() / 2))) / height *
                rotationRate_spray_y;
            const float yaw =
                (pointer.x - static_cast<float>(Platform::Screen::Width() / 2)) / width * rotationRate_spray_x;
            place.SetEulerAngles({pitch, yaw, 0});
        }
        PrePosition = AftPosition;
    } else if (input.PointerReleased()) {
        PrePosition = {0, 0, 0};
        AftPosition = {0, 0, 0};
        currentSprayState = sprayState::Idling;
        SprayAction_mod();
    }
}

void SprayCont::SprayAction_mod() {
    Platform::ParticleEmitter* jet = particle_spray.Get();
    if (!jet) return;
    if (currentSprayState == sprayState::Fire)
        jet->Play();
    else
        jet->Stop();
}

void SprayCont::SprayColor_Mod(const Platform::Color& color) {
    sprayColor = color;
    if (Platform::ParticleEmitter* jet = particle_spray.Get()) jet->startColor = color;
    if (Platform::SphereBrush* brush = mPaintBrush.Get()) brush->SetColor(color);
    Platform::LogInfo("SprayColor Change");
}

} // namespace Orin::Velmora
