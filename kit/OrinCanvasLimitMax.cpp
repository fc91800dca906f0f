#include "kit/OrinCanvasLimitMax.h"

namespace Orin {

VELMORA_REGISTER(OrinCanvasLimitMax)

} // namespace Orin
