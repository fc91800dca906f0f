/*
 * Only registers the component; the swing itself runs in AutoPendulum.
 */
#include "kit/AutoRotate_Pendulum.h"

namespace Orin {

VELMORA_REGISTER(AutoRotate_Pendulum)

} // namespace Orin
