// The special vehicle an unlock gauge fills for; indexes the gauge's picture lists.
#pragma once

#include <cstdint>

#include "platform/core/Enum.h"

namespace Orin::Velmora {

enum class GaugeType : std::int32_t {
    Airplane = 0,
    Tank = 1,
    Bike = 2,
};
VELMORA_ENUM_NAMES(GaugeType, {0, "Airplane"}, {1, "Tank"}, {2, "Bike"})

} // namespace Orin::Velmora
