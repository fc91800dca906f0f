/*
 * Each update multiplies this frame's turn onto the right of the local rotation, scaled by frame
 * time to keep the speed independent of frame rate.
 */
#include "kit/AutoRotate.h"

#include "platform/core/Clock.h"

namespace Orin {

VELMORA_REGISTER(AutoRotate)

void AutoRotate::OnUpdate() {
    transform->SetLocalRotation(transform->LocalRotation() *
                                Platform::EulerDegrees(speed * Platform::Time::DeltaTime()));
}

} // namespace Orin
