/*
 * Flips an on/off state on each click and pushes it to two lists of objects and to the button's
 * looks.
 */
#include "kit/OrinButtonToggle.h"

#include "kit/EX_SceneObject.h"
#include "kit/OrinButton.h"

namespace Orin {

VELMORA_REGISTER_WITH(OrinButtonToggle, [](auto& t) { t.Operation("OnClick", &OrinButtonToggle::OnClick); })

void OrinButtonToggle::OnStart() {
    // Overwrites any `currentState` loaded through `Fields`.
    currentState = defaultState;
    Apply();
}

void OrinButtonToggle::OnClick() {
    currentState = !currentState;
    Apply();
}

void OrinButtonToggle::Apply() {
    for (const auto& o : activesIf_ON_)
        if (o) EX_SceneObject::SetActiveSelf(*o, currentState);
    // Runs second, so it decides for an object in both lists.
    for (const auto& o : activesIf_OFF_)
        if (o) EX_SceneObject::SetActiveSelf(*o, !currentState);
    if (Orin::OrinButton* button = OrinButton()) button->SendEvent_ON_OFF(currentState);
}

} // namespace Orin
