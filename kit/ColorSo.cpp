#include "kit/ColorSo.h"

namespace Orin {

VELMORA_REGISTER(ColorSo)

} // namespace Orin
