/*
 * Each enable overwrites the saved position, and the next disable writes it back.
 */
#include "kit/AutoPositionOnDisable.h"

#include "platform/core/Placement.h"

namespace Orin {

VELMORA_REGISTER(AutoPositionOnDisable)

void AutoPositionOnDisable::OnEnable() { SavePosition = IsLocal ? Place().LocalPosition() : Place().Position(); }

void AutoPositionOnDisable::OnDisable() {
    // The saved vector does not record its space, so IsLocal must stay the same between enable and
    // disable.
    if (IsLocal) {
        Place().SetLocalPosition(SavePosition);
    } else {
        Place().SetPosition(SavePosition);
    }
}

} // namespace Orin
