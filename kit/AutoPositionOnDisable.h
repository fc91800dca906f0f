// Puts its object back where it was enabled, whatever moved it meanwhile, when it is disabled.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Orin {

class AutoPositionOnDisable : public Platform::Behaviour {
    VELMORA_COMPONENT(AutoPositionOnDisable, Platform::Behaviour)
public:
    bool IsLocal = true;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("IsLocal", IsLocal);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Vec3 SavePosition{0, 0, 0};
};

} // namespace Orin
