/*
 * Registers the component type and adds no behaviour to it.
 */
#include "kit/MouseButtonTimescaleChanger.h"

namespace Orin {

VELMORA_REGISTER(MouseButtonTimescaleChanger)

} // namespace Orin
