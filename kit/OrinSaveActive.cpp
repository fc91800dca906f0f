/*
 * Registers an operation that copies the object's own active flag into a stored field.
 */
#include "kit/OrinSaveActive.h"

#include "platform/core/SceneObject.h"

namespace Orin {

VELMORA_REGISTER_WITH(OrinSaveActive, [](auto& t) { t.Operation("Reset", &OrinSaveActive::Reset); })

void OrinSaveActive::Reset() { SetActive = Owner().ActiveSelf(); }

} // namespace Orin
