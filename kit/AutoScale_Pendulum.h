// Swings its object's local scale around the value it had at start.
#pragma once

#include "kit/AutoPendulum.h"

namespace Orin {

class AutoScale_Pendulum : public AutoPendulum {
    VELMORA_COMPONENT(AutoScale_Pendulum, AutoPendulum)
public:
    AutoScale_Pendulum() : AutoPendulum({0, 0.1f, 0}) {}

protected:
    Platform::Vec3 Read(const Platform::Placement& p) const override { return p.LocalScale(); }
    void Write(Platform::Placement& p, const Platform::Vec3& value) const override { p.SetLocalScale(value); }
};

} // namespace Orin
