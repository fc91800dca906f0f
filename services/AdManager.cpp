/*
 * Decides whether an ad is allowed now and leaves the showing to AdMediationManager. OnUpdate adds
 * frame time to a timer in the user data, ShowInterstitialAd compares it with the tuning interval,
 * and both show methods can set it back to zero. The other singletons are looked up on each call
 * and may be absent.
 */
#include "services/AdManager.h"

#include "game/flow/Data.h"
#include "game/flow/UserManager.h"
#include "platform/core/Clock.h"
#include "platform/sdk/Services.h"
#include "services/AdMediationManager.h"
#include "services/AnalyticsEventManager.h"

namespace Orin::Velmora {

VELMORA_REGISTER(AdManager)
VELMORA_REGISTER_WITH(ShowMediationDebugger, [](auto& t) {
    t.Operation("OnClickShowMediationDebuggerButton", &ShowMediationDebugger::OnClickShowMediationDebuggerButton);
})

bool AdManager::CanShowRewardAd() const {
    AdMediationManager* mediation = AdMediationManager::Inst();
    return mediation && mediation->GetIsLoadedRewardAd();
}

// Without the wrapper the callback is dropped, since no reward can be earned.
void AdManager::ShowRewardAd(std::function<void()> callback) {
    if (AdMediationManager* mediation = AdMediationManager::Inst()) mediation->ShowRewardAd(std::move(callback));
    if (UserManager* users = UserManager::Inst()) users->UserData().SetAdTimer(0);
}

void AdManager::ShowInterstitialAd(std::function<void()> callback) {
    UserManager* users = UserManager::Inst();
    AdMediationManager* mediation = AdMediationManager::Inst();
    // At stage 0 nothing is due, however long the timer has run. With an adIntervalTime of 90, a
    // timer at 89.5 is too early and one at 90 is due.
    const bool due =
        users && users->UserData().Stage() >= 1 && users->UserData().adTimer() >= Data::LevelDesigns().adIntervalTime;
    // Without the wrapper nothing could ever run the callback later, so the game goes on at once.
    if (due && mediation) {
        mediation->ShowInterstitialAd(std::move(callback));
        if (AnalyticsEventManager* analytics = AnalyticsEventManager::Inst())
            analytics->SendEventInterstitialAdComplete();
        // users cannot be null here, because due is false without it.
        users->UserData().SetAdTimer(0);
        return;
    }
    if (callback) callback();
}

void AdManager::OnUpdate() {
    if (UserManager* users = UserManager::Inst()) users->UserData().AddAdTimer(Platform::Time::DeltaTime());
}

void ShowMediationDebugger::OnClickShowMediationDebuggerButton() {
    Platform::Services::Of(GetWorld()).Ads().ShowMediationDebugger();
}

} // namespace Orin::Velmora
