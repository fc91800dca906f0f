#include "platform/ui/Text.h"

namespace Platform {

VELMORA_REGISTER(Text)

} // namespace Platform
