// Turns its object steadily about its own axes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Placement.h"

namespace Orin {

class AutoRotate : public Platform::Behaviour {
    VELMORA_COMPONENT(AutoRotate, Platform::Behaviour)
public:
    /// Degrees per second about each local axis.
    Platform::Vec3 speed{0, 0, 0};

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("speed", speed);
    }

    void OnCreate() override { transform = &Place(); }
    void OnUpdate() override;

private:
    Platform::Placement* transform = nullptr;
};

} // namespace Orin
