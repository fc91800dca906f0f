// The garage rank: how many steps of the parts requirement the player has bought through. From Gold on,
// every sale earns a bonus on top of the accepted price.
#pragma once

#include <cstdint>

#include "platform/core/Enum.h"

namespace Orin::Velmora {

enum class GarageRank : std::int32_t {
    None = 0,
    Gold = 1,
    Black = 2,
    Titanium = 3,
};
VELMORA_ENUM_NAMES(GarageRank, {0, "None"}, {1, "Gold"}, {2, "Black"}, {3, "Titanium"})

} // namespace Orin::Velmora
