/*
 * Moves the spray tool with the pointer and keeps a marker where the tool points. Each frame
 * DrivePointer calls back to place and turn the tool, and Aim then casts a ray from that new pose,
 * so the order matters. Colour changes come in separately through SprayColor_Mod, which hands one
 * colour to the jet, the brush and the can.
 */
#include "game/paint/ColorChangeablePainterMove.h"

#include "game/paint/SprayToolDrive.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/paint/SphereBrush.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(ColorChangeablePainterMove, [](auto& t) {
    t.Operation("SprayAction_mod", &ColorChangeablePainterMove::SprayAction_mod);
    t.Operation("Initialize", &ColorChangeablePainterMove::Initialize);
})

void ColorChangeablePainterMove::OnCreate() {
    if (!mat_sprayBody && sprayBodyRenderer) mat_sprayBody = sprayBodyRenderer->MaterialInstance(0);
}

void ColorChangeablePainterMove::OnUpdate() {
    // A touch on the HUD belongs to the HUD: no spraying and no aiming this frame.
    const bool handled = SprayToolDrive::DrivePointer(
        *this, [this](Platform::Placement& place, const Platform::Vec3& w, const Platform::Vec2& pointer) {
            // On the view ray under the finger, turned from the view's own direction by the finger's offset
            // from the centre: seen level along −Z that is pitch, yaw + 180; the view may look down too.
            place.SetPosition(w);
            // The offset from the centre is a fraction of the screen, so an edge gives half the
            // rate. With height 1080, pointer y 810 and a rate of 40, pitch is (810 - 540) / 1080
            // * 40 = 10 degrees.
            const float width = static_cast<float>(Platform::Screen::Width());
            const float height = static_cast<float>(Platform::Screen::Height());
            const float pitch =
                (pointer.y - static_cast<float>(Platform::Screen::Height() / 2)) / height * rotationRate_spray_y;
            const float yaw =
                (pointer.x - static_cast<float>(Platform::Screen::Width() / 2)) / width * rotationRate_spray_x;
            const Platform::Camera* camera = Platform::Camera::Main();
            const Platform::Quat view =
                camera ? camera->Owner().Place().Rotation() : Platform::EulerDegrees({0, 180.0f, 0});
            // The view stands on the left so that pitch and yaw turn about the view's own axes;
            // swapped, they would turn about the world's.
            place.SetRotation(view * Platform::EulerDegrees({pitch, yaw, 0}));
        });
    if (handled) Aim();
}

void ColorChangeablePainterMove::Aim() {
    const Platform::SceneObject* tool = trans_sprayObject.Get();
    if (!tool) return;
    const Platform::Ray ray{tool->Place().Position(), tool->Place().Forward()};
    // The default mask of -1 casts to all 32 bits set, so every layer can be hit. On a miss the
    // marker stays where it was.
    if (!Platform::Physics::Raycast(ray, AIM_DISTANCE, static_cast<std::uint32_t>(targetLayer), hit)) return;
    Platform::SceneObject* marker = PaintModel.Get();
    if (!marker) return;
    Platform::Placement& place = marker->Place();
    // Must precede LookAt, which turns the marker from its current position; from the old spot it
    // would not face along the normal.
    place.SetPosition(hit.point);
    place.LookAt(hit.point + hit.normal);
    // Lifts the marker by half its local height: a y scale of 0.2 puts its centre 0.1 off the
    // surface.
    place.SetPosition(hit.point + hit.normal * (place.LocalScale().y * 0.5f));
}

void ColorChangeablePainterMove::SprayAction_mod() {
    SprayToolDrive::PlayJet(particle_spray.Get(), currentSprayState == sprayState::Fire);
}

// Each receiver is optional, and the colour is recorded even when none is set.
void ColorChangeablePainterMove::SprayColor_Mod(const Platform::Color& color) {
    sprayColor = color;
    if (Platform::ParticleEmitter* jet = particle_spray.Get()) jet->startColor = color;
    if (Platform::SphereBrush* brush = mPaintBrush.Get()) brush->SetColor(color);
    if (mat_sprayBody) mat_sprayBody->SetMainColor(color);
    if (Platform::ParticleEmitter* burst = particle_colorChange.Get()) burst->Play();
    Platform::LogInfo("SprayColor Change");
}

} // namespace Orin::Velmora
