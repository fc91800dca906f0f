// Walks its object in the input direction and turns it to face where it walks.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Orin {

class InputController : public Platform::Behaviour {
    VELMORA_COMPONENT(InputController, Platform::Behaviour)
public:
    static constexpr float MIN_SQR_DIRECTION = 9.9999994e-11f;

    /// One frame's step and turn along `dir3D` (speed and turn rate from the kit settings).
    void Move(const Platform::Vec3& dir3D);

    void OnUpdate() override;
};

} // namespace Orin
