/*
 * Moves and aims a spray tool with the pointer and keeps its jet, sound and colour together. Each
 * OnUpdate passes the tool to SprayToolDrive::DrivePointer, which sets currentSprayState and calls
 * SprayAction_mod on press and release; the lambda places the tool during a hold.
 */
#include "game/paint/SprayCont.h"

#include "game/flow/GameSound.h"
#include "game/paint/SprayToolDrive.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/paint/SphereBrush.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(SprayCont, [](auto& t) {
    t.Operation("SprayAction_mod", &SprayCont::SprayAction_mod);
    t.Operation("Initialize", &SprayCont::Initialize);
})

void SprayCont::OnUpdate() {
    SprayToolDrive::DrivePointer(*this, [this](Platform::Placement& place, const Platform::Vec3& w,
                                               const Platform::Vec2& pointer) {
        place.SetLocalPosition({w.x * MoveRate_spray_x, w.y * MoveRate_spray_y, place.LocalPosition().z});
        const float width = static_cast<float>(Platform::Screen::Width());
        const float height = static_cast<float>(Platform::Screen::Height());
        // Measured from the screen centre as a share of the height: at height 1000 with no offset,
        // pointer.y 750 gives a quarter of rotationRate_spray_y.
        const float pitch = (CenterLineOffset_y + (pointer.y - static_cast<float>(Platform::Screen::Height() / 2))) /
                            height * rotationRate_spray_y;
        const float yaw =
            (pointer.x - static_cast<float>(Platform::Screen::Width() / 2)) / width * rotationRate_spray_x;
        place.SetEulerAngles({pitch, yaw, 0});
    });
}

void SprayCont::SprayAction_mod() {
    // Reads the state, so it must be set before this call.
    const bool firing = currentSprayState == sprayState::Fire;
    SprayToolDrive::PlayJet(particle_spray.Get(), firing);
    if (firing)
        PlaySound("Spray");
    else
        StopSound("Spray");
}

void SprayCont::SprayColor_Mod(const Platform::Color& color) {
    sprayColor = color;
    if (Platform::ParticleEmitter* jet = particle_spray.Get()) jet->startColor = color;
    if (Platform::SphereBrush* brush = mPaintBrush.Get()) brush->SetColor(color);
    Platform::LogInfo("SprayColor Change");
}

} // namespace Orin::Velmora
