/*
 * Moves and turns the spray tool with the pointer, then casts a ray from it to place a marker on
 * the surface. SprayToolDrive handles the pointer and calls back with the world point and screen
 * position; Aim follows only when it reports the frame as handled. Colour takes a separate route:
 * SprayColor_Mod hands one colour to the jet, the brush and the can.
 */
#include "game/paint/ColorChangeablePainterMove.h"

#include "game/paint/SprayToolDrive.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/paint/SphereBrush.h"
#include "platform/physics/Physics.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(ColorChangeablePainterMove, [](auto& t) {
    t.Operation("SprayAction_mod", &ColorChangeablePainterMove::SprayAction_mod);
    t.Operation("Initialize", &ColorChangeablePainterMove::Initialize);
})

void ColorChangeablePainterMove::OnCreate() {
    // A material that is already set is kept; the renderer is only the fallback.
    if (!mat_sprayBody && sprayBodyRenderer) mat_sprayBody = sprayBodyRenderer->MaterialInstance(0);
}

void ColorChangeablePainterMove::OnUpdate() {
    // A touch on the HUD belongs to the HUD: no spraying and no aiming this frame.
    const bool handled = SprayToolDrive::DrivePointer(
        *this, [this](Platform::Placement& place, const Platform::Vec3& w, const Platform::Vec2& pointer) {
            // Only x and y follow the pointer; the tool keeps its own local depth.
            place.SetLocalPosition({w.x, w.y, place.LocalPosition().z});
            const float width = static_cast<float>(Platform::Screen::Width());
            const float height = static_cast<float>(Platform::Screen::Height());
            // The offset from the screen centre, as a share of the height, scales the rate: at
            // height 1000, pointer y 750 and rate 40, the pitch is 250 / 1000 * 40 = 10 degrees.
            const float pitch =
                (pointer.y - static_cast<float>(Platform::Screen::Height() / 2)) / height * rotationRate_spray_y;
            // The centre gives 180 degrees. At width 800, pointer x 200 and rate 60, the yaw is
            // -15 + 180 = 165.
            const float yaw =
                (pointer.x - static_cast<float>(Platform::Screen::Width() / 2)) / width * rotationRate_spray_x + 180.0f;
            place.SetEulerAngles({pitch, yaw, 0});
        });
    if (handled) Aim();
}

void ColorChangeablePainterMove::Aim() {
    const Platform::SceneObject* tool = trans_sprayObject.Get();
    if (!tool) return;
    const Platform::Ray ray{tool->Place().Position(), tool->Place().Forward()};
    // The default layer value -1 turns into a mask with all bits set. On a miss the marker stays
    // where it was.
    if (!Platform::Physics::Raycast(ray, AIM_DISTANCE, static_cast<std::uint32_t>(targetLayer), hit)) return;
    Platform::SceneObject* marker = PaintModel.Get();
    if (!marker) return;
    Platform::Placement& place = marker->Place();
    place.SetPosition(hit.point);
    place.LookAt(hit.point + hit.normal);
    // Lifts the marker off the surface by half its y scale: 0.2 gives 0.1 along a unit normal.
    place.SetPosition(hit.point + hit.normal * (place.LocalScale().y * 0.5f));
}

void ColorChangeablePainterMove::SprayAction_mod() {
    SprayToolDrive::PlayJet(particle_spray.Get(), currentSprayState == sprayState::Fire);
}

// Each target is optional, and sprayColor is stored even when none of them is set.
void ColorChangeablePainterMove::SprayColor_Mod(const Platform::Color& color) {
    sprayColor = color;
    if (Platform::ParticleEmitter* jet = particle_spray.Get()) jet->startColor = color;
    if (Platform::SphereBrush* brush = mPaintBrush.Get()) brush->SetColor(color);
    if (mat_sprayBody) mat_sprayBody->SetMainColor(color);
    if (Platform::ParticleEmitter* burst = particle_colorChange.Get()) burst->Play();
    Platform::LogInfo("SprayColor Change");
}

} // namespace Orin::Velmora
