/*
 * Reads the input direction every frame and, unless it is negligible, moves the object along it
 * and turns it part of the way towards it.
 */
#include "kit/InputController.h"

#include <algorithm>

#include "kit/KitSettings.h"
#include "kit/UtilInput.h"
#include "platform/core/Clock.h"
#include "platform/core/Placement.h"

namespace Orin {

VELMORA_REGISTER(InputController)

void InputController::OnUpdate() {
    const Platform::Vec3 d = UtilInput::GetInputDirection(GetWorld());
    if (glm::dot(d, d) < MIN_SQR_DIRECTION) return;
    Move(d);
}

void InputController::Move(const Platform::Vec3& dir3D) {
    const KitSettings& settings = KitSettings::Of(GetWorld());
    const float dt = Platform::Time::DeltaTime();
    Platform::Placement& p = Place();
    // The direction is not normalised here, so a vector of length 0.5 walks at half speed.
    p.SetLocalPosition(p.LocalPosition() + dir3D * dt * settings.characterWalkSpeed);

    // No facing for a zero direction or one straight up or down.
    const Platform::Vec3 up{0, 1, 0};
    const Platform::Vec3 side = glm::cross(up, dir3D);
    if (glm::dot(side, side) < MIN_SQR_DIRECTION) return;
    const Platform::Quat look = glm::quatLookAtLH(glm::normalize(dir3D), up);
    // The clamp stops a long frame from overshooting: a factor of 10 turns 0.2 of the way in 0.02
    // s, and all of it in 0.2 s.
    const float t = std::clamp(settings.characterAdjRotParameter * dt, 0.0f, 1.0f);
    p.SetLocalRotation(glm::slerp(p.LocalRotation(), look, t));
}

} // namespace Orin
