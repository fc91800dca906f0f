/*
 * Moves the selection between the radios of a button group. At start it applies the default choice
 * and hands each radio its group and first state; later clicks come back from the radios through
 * `OnClick`. The button list is filled in `OrinButtonGroup::OnCreate`, which must therefore run
 * before `OnStart` here.
 */
#include "kit/OrinButtonRadioGroup.h"

#include "kit/OrinButton.h"
#include "kit/OrinButtonGroup.h"
#include "kit/OrinButtonRadio.h"
#include "platform/core/Log.h"

namespace Orin {

VELMORA_REGISTER(OrinButtonRadioGroup)

namespace {
// Null for a null button, for one with no extra function, and for one whose extra function is
// another kind, such as a toggle.
OrinButtonRadio* RadioOf(OrinButton* button) {
    return button ? dynamic_cast<OrinButtonRadio*>(button->extraFunction.Get()) : nullptr;
}
} // namespace

void OrinButtonRadioGroup::OnClick(OrinButtonRadio* buttonToggle) {
    if (OrinButtonRadio* selected = selectingButton.Get()) selected->Apply(false);
    selectingButton = buttonToggle;
    if (buttonToggle) buttonToggle->Apply(true);
}

void OrinButtonRadioGroup::OnStart() {
    provider = Owner().Get<OrinButtonGroup>();
    OrinButtonGroup* group = provider.Get();
    if (!group) {
        Platform::LogError("OrinButtonRadioGroup: '{0}' has no OrinButtonGroup on its object", Owner().Path());
        return;
    }
    const auto& buttons = group->buttons;
    // With 3 buttons, index 2 picks the last, 3 logs an error and -1 silently selects nothing.
    if (defaultSelectIndex >= 0) {
        if (static_cast<std::size_t>(defaultSelectIndex) < buttons.size()) {
            selectingButton = RadioOf(buttons[static_cast<std::size_t>(defaultSelectIndex)].Get());
            if (OrinButtonRadio* selected = selectingButton.Get()) selected->Apply(true);
        } else {
            Platform::LogError("OrinButtonRadioGroup: '{0}' has defaultSelectIndex {1} but {2} buttons; nothing is "
                               "selected",
                               Owner().Path(), defaultSelectIndex, buttons.size());
        }
    }
    for (const auto& handle : buttons) {
        OrinButton* button = handle.Get();
        OrinButtonRadio* radio = RadioOf(button);
        if (!radio) {
            if (button)
                Platform::LogError("OrinButtonRadioGroup: button '{0}' of '{1}' has no OrinButtonRadio",
                                   button->Owner().Path(), Owner().Path());
            continue;
        }
        // Puts the unselected radios in their state too; the default one is applied a second time
        // here.
        radio->Init(this, radio == selectingButton.Get());
    }
}

} // namespace Orin
