// The buttons below an object, optionally entering one after another: with `eachDelayEnter` > 0 they are
// hidden at creation and shown `firstDelay` ms later, one every `eachDelayEnter` ms (game time).
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace Orin {

class OrinButton;

class OrinButtonGroup : public Platform::Behaviour {
    VELMORA_COMPONENT(OrinButtonGroup, Platform::Behaviour)
public:
    std::int32_t firstDelay = 0;     // ms
    std::int32_t eachDelayEnter = 0; // ms
    /// Every button below this object, inactive ones included, in hierarchy order (set at creation).
    std::vector<Platform::Handle<OrinButton>> buttons;

    void OnCreate() override;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("firstDelay", firstDelay);
        v("eachDelayEnter", eachDelayEnter);
    }

private:
    Platform::Routine Co_DelayedEnter();
};

} // namespace Orin
