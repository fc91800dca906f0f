/*
 * Changes the profile first and only then tells the HUD and analytics, each skipped when it has no
 * instance, so a purchase counts without them.
 */
#include "game/hud/Purchase.h"

#include <limits>

#include "game/hud/InGameUIManager.h"
#include "services/AnalyticsEventManager.h"

namespace Orin::Velmora::Purchase {

void Pay(UserData& profile, std::int32_t price) {
    // Read before the money changes: with 500 held and a price of 120, the counter runs from 500
    // to 380.
    const std::int32_t before = profile.Money();
    profile.AddMoney(price == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max()
                                                                       : -price);
    if (InGameUIManager* hud = InGameUIManager::Inst()) hud->DecreaseMoney(before, profile.Money());
}

void UnlockPart(UserData& profile, const CarPartPair& pair, std::optional<std::int32_t> price) {
    profile.Unlock(pair);
    if (price) Pay(profile, *price);
    if (AnalyticsEventManager* analytics = AnalyticsEventManager::Inst()) analytics->SendEventUnlockPart(pair);
}

} // namespace Orin::Velmora::Purchase
