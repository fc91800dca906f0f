// What every purchase does with the money, the HUD and analytics, in one place: the vehicle, the length and the
// garage part are bought the same way.
#pragma once

#include <cstdint>
#include <optional>

#include "game/flow/CatalogTypes.h"
#include "game/flow/UserData.h"

namespace Orin::Velmora::Purchase {

/// `price` leaves the profile's money and the money counter counts down to what is left. A price that cannot
/// be negated (the lowest int) gives the most money there is, as the saturating sum does.
void Pay(UserData& profile, std::int32_t price);

/// A vehicle or a length bought: `pair` is unlocked, paid for with `price` when it is bought with money
/// (none when watched for), and its unlock event is sent.
void UnlockPart(UserData& profile, const CarPartPair& pair, std::optional<std::int32_t> price);

} // namespace Orin::Velmora::Purchase
