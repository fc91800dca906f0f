// The HUD's stage label: "DAY" and the stage number.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace Orin::Velmora {

class UIStageController : public Platform::Behaviour {
    VELMORA_COMPONENT(UIStageController, Platform::Behaviour)
public:
    void SetStageValue(std::int32_t value);

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("mText", mText);
    }

private:
    Platform::Handle<Platform::Text> mText;
};

} // namespace Orin::Velmora
