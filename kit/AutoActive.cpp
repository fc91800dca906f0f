/*
 * Enabling applies one pair of lists and disabling the other, both through SetAll. The two
 * registered operations exchange the enable and disable lists of a pair and switch no object
 * themselves, so their effect shows at the next enable or disable.
 */
#include "kit/AutoActive.h"

#include "kit/EX_SceneObject.h"
#include "platform/core/Log.h"

namespace Orin {

VELMORA_REGISTER_WITH(AutoActive, [](auto& t) {
    t.Operation("SwawpActive", &AutoActive::SwawpActive);
    t.Operation("SwawpInactive", &AutoActive::SwawpInactive);
})

void AutoActive::OnEnable() {
    SetAll(activeArray, "activeArray", true);
    // Applied second, so an object named in both lists ends up inactive.
    SetAll(inactiveArray, "inactiveArray", false);
}

void AutoActive::OnDisable() {
    SetAll(activeArrayOnDisable, "activeArrayOnDisable", true);
    SetAll(inactiveArrayOnDisable, "inactiveArrayOnDisable", false);
}

void AutoActive::SetAll(const ObjectList& list, const char* listName, bool active) {
    // A hook of a switched object may change the list; walk a copy.
    const ObjectList snapshot = list;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        if (Platform::SceneObject* o = snapshot[i].Get()) {
            EX_SceneObject::SetActiveSelf(*o, active);
        } else {
            Platform::LogError("AutoActive on '{0}': {1}[{2}] names no object; skipped", Owner().Path(), listName, i);
        }
    }
}

} // namespace Orin
