// Swings its object's local Euler angles (degrees) around the value they had at start.
#pragma once

#include "kit/AutoPendulum.h"

namespace Orin {

class AutoRotate_Pendulum : public AutoPendulum {
    VELMORA_COMPONENT(AutoRotate_Pendulum, AutoPendulum)
public:
    AutoRotate_Pendulum() : AutoPendulum({0, 30, 0}) {}

protected:
    Platform::Vec3 Read(const Platform::Placement& p) const override { return p.LocalEulerAngles(); }
    void Write(Platform::Placement& p, const Platform::Vec3& value) const override { p.SetLocalEulerAngles(value); }
};

} // namespace Orin
