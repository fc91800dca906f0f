// Kept so that scenes naming it still load; it changes nothing at run time.
#pragma once

#include "platform/core/Component.h"

namespace Orin {

class MouseButtonTimescaleChanger : public Platform::Behaviour {
    VELMORA_COMPONENT(MouseButtonTimescaleChanger, Platform::Behaviour)
};

} // namespace Orin
