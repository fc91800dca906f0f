/*
 * Passes a button's click to its radio group, which calls back into `Apply` on the old choice and
 * then on the new one. `SetSelect` and `SetUnselect` bypass the group, so its record of the
 * selected radio does not change.
 */
#include "kit/OrinButtonRadio.h"

#include "kit/EX_SceneObject.h"
#include "kit/OrinButton.h"
#include "kit/OrinButtonRadioGroup.h"
#include "platform/core/Log.h"

namespace Orin {

VELMORA_REGISTER_WITH(OrinButtonRadio, [](auto& t) {
    t.Operation("OnClick", &OrinButtonRadio::OnClick);
    t.Operation("SetSelect", &OrinButtonRadio::SetSelect);
    t.Operation("SetUnselect", &OrinButtonRadio::SetUnselect);
})

void OrinButtonRadio::Init(OrinButtonRadioGroup* radioGroup, bool select) {
    group = radioGroup;
    Apply(select);
}

bool OrinButtonRadio::HasNoParent() const { return Owner().GetInParent<OrinButtonRadioGroup>(true) == nullptr; }

void OrinButtonRadio::OnClick() {
    if (OrinButtonRadioGroup* g = group.Get()) {
        g->OnClick(this);
    } else {
        Platform::LogError("OrinButtonRadio: '{0}' was clicked but belongs to no radio group", Owner().Path());
    }
}

void OrinButtonRadio::Apply(bool select) {
    for (const auto& o : activesOnSelect)
        if (o) EX_SceneObject::SetActiveSelf(*o, select);
    // Runs second, so an object in both lists ends up active only while the radio is unselected.
    for (const auto& o : activesOnUnselect)
        if (o) EX_SceneObject::SetActiveSelf(*o, !select);
    if (Orin::OrinButton* button = OrinButton()) button->SendEvent_ON_OFF(select);
}

} // namespace Orin
