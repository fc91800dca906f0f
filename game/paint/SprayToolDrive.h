// What the two spray tools share: the jet follows the fire state, and a press, hold and release of the pointer
// drive the tool (jet on, follow the pointer, jet off).
#pragma once

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/PointerRouter.h"

namespace Orin::Velmora::SprayToolDrive {

/// Plays the jet while firing and stops it otherwise.
inline void PlayJet(Platform::ParticleEmitter* jet, bool fire) {
    if (!jet) return;
    if (fire)
        jet->Play();
    else
        jet->Stop();
}

/// One frame of pointer handling for a spray tool. While the pointer is held, `follow(place, w, pointer)` places the
/// tool, where `w` is the main camera's world point of the pointer at `tune_zposi`. Over a HUD element a press or
/// a hold does nothing and false is returned; a release ends the jet wherever it happens.
template <class Tool, class Follow>
bool DrivePointer(Tool& tool, Follow&& follow) {
    using State = decltype(tool.currentSprayState);
    Platform::Input& input = Platform::Input::Get();
    auto endJet = [&tool] {
        tool.PrePosition = {0, 0, 0};
        tool.AftPosition = {0, 0, 0};
        tool.currentSprayState = State::Idling;
        tool.SprayAction_mod();
    };
    // A frame may hold a release and a press: held at its end, the finger was lifted first.
    const bool liftedThenPressed = input.PointerReleased() && input.PointerHeld();
    const bool liftedLast = input.PointerReleased() && !input.PointerHeld();
    if (liftedThenPressed) endJet();

    const bool overUi = Platform::PointerRouter::Get().IsPointerOverUi();
    const Platform::Vec2 pointer = input.PointerPosition();
    const Platform::Vec3 pointer3{pointer.x, pointer.y, 0};
    if (overUi) {
        // The touch belongs to the HUD.
    } else if (input.PointerPressed()) {
        tool.currentSprayState = State::Fire;
        tool.PrePosition = pointer3;
        tool.SprayAction_mod();
    } else if (input.PointerHeld()) {
        tool.AftPosition = pointer3;
        Platform::SceneObject* object = tool.trans_sprayObject.Get();
        Platform::Camera* camera = Platform::Camera::Main();
        if (object && camera)
            follow(object->Place(), camera->ScreenToWorldPoint({pointer.x, pointer.y, tool.tune_zposi}), pointer);
        tool.PrePosition = tool.AftPosition;
    }
    if (liftedLast) endJet();
    return !overUi;
}

} // namespace Orin::Velmora::SprayToolDrive
