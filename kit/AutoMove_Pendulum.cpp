#include "kit/AutoMove_Pendulum.h"

namespace Orin {

VELMORA_REGISTER(AutoMove_Pendulum)

} // namespace Orin
