// Keeps one radio of a button group selected. Every button of the group (OrinButtonGroup on the same
// object) carries an OrinButtonRadio; the one at `defaultSelectIndex` starts selected (negative: none).
#pragma once

#include "platform/core/Component.h"

namespace Orin {

class OrinButtonGroup;
class OrinButtonRadio;

class OrinButtonRadioGroup : public Platform::Behaviour {
    VELMORA_COMPONENT(OrinButtonRadioGroup, Platform::Behaviour)
public:
    Platform::Handle<OrinButtonGroup> provider;
    std::int32_t defaultSelectIndex = 0;
    Platform::Handle<OrinButtonRadio> selectingButton;

    /// Unselects the selected radio (if any), then selects `buttonToggle`: clicking the selected radio
    /// sends it OFF and then ON.
    void OnClick(OrinButtonRadio* buttonToggle);
    void OnStart() override;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("defaultSelectIndex", defaultSelectIndex);
    }
};

} // namespace Orin
