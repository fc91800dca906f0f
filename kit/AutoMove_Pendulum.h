// Swings its object's local position around the value it had at start.
#pragma once

#include "kit/AutoPendulum.h"

namespace Orin {

class AutoMove_Pendulum : public AutoPendulum {
    VELMORA_COMPONENT(AutoMove_Pendulum, AutoPendulum)
public:
    AutoMove_Pendulum() : AutoPendulum({0, 0.5f, 0}) {}

protected:
    Platform::Vec3 Read(const Platform::Placement& p) const override { return p.LocalPosition(); }
    void Write(Platform::Placement& p, const Platform::Vec3& value) const override { p.SetLocalPosition(value); }
};

} // namespace Orin
