// Optional behaviour next to a button (toggle, radio): the button calls OnClick after its own onClick.
// A button uses the first one on its object.
#pragma once

#include "platform/core/Component.h"

namespace Orin {

class OrinButton;

class OrinButton_ExtraFunction : public Platform::Behaviour {
    VELMORA_BASE(OrinButton_ExtraFunction, Platform::Behaviour)

public:
    /// The button on the same object (taken at creation, or at first use when that comes earlier).
    Orin::OrinButton* OrinButton();
    virtual void OnClick() = 0;

    void OnCreate() override;

private:
    Platform::Handle<Orin::OrinButton> mOrinButton;
};

} // namespace Orin
