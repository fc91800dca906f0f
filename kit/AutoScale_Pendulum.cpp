#include "kit/AutoScale_Pendulum.h"

namespace Orin {

VELMORA_REGISTER(AutoScale_Pendulum)

} // namespace Orin
