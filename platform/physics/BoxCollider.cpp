/*
 * Registers BoxCollider, whose fields and shape kind are defined in its header.
 */
#include "platform/physics/BoxCollider.h"

namespace Platform {

VELMORA_REGISTER(BoxCollider)

} // namespace Platform
