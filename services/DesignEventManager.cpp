/*
 * Initializes the design analytics service, then subscribes it to the ad service's revenue;
 * SendEvent later reports a cleared level.
 */
#include "services/DesignEventManager.h"

#include "game/flow/UserManager.h"
#include "platform/sdk/Services.h"

namespace Orin {

VELMORA_REGISTER(DesignEventManager)

void DesignEventManager::OnStart() {
    Platform::Services& services = Platform::Services::Of(GetWorld());
    services.DesignAnalytics().Initialize();
    services.DesignAnalytics().SubscribeToAdRevenue(services.Ads());
}

void DesignEventManager::SendEvent() {
    Velmora::UserManager* users = Velmora::UserManager::Inst();
    // Without a user manager the event still goes out, with stage 1 as its value.
    const float stage = users ? static_cast<float>(users->UserData().Stage()) : 1.0f;
    Platform::Services::Of(GetWorld()).DesignAnalytics().DesignEvent("GameClear", stage);
}

} // namespace Orin
