// The ad gateway the game's phases call: paces interstitials by the profile's play-time timer, reports them
// to analytics, and forwards rewarded videos. An interstitial callback always runs exactly once.
#pragma once

#include <functional>

#include "kit/SceneSingleton.h"

namespace Orin::Velmora {

class AdManager : public Orin::SceneSingleton<AdManager> {
    VELMORA_COMPONENT(AdManager, Orin::SceneSingleton<AdManager>)

public:
    bool CanShowRewardAd() const;
    /// The callback runs only when the reward is earned; the interstitial timer restarts either way.
    void ShowRewardAd(std::function<void()> callback);
    /// Shows an interstitial when one is due (then the callback runs from a later frame), else runs the
    /// callback at once.
    void ShowInterstitialAd(std::function<void()> callback);

    void OnUpdate() override;

protected:
    void OnSingletonAwake() override {}
};

/// A debugging button's handler that opens the ad network's own debugger screen.
class ShowMediationDebugger : public Platform::Behaviour {
    VELMORA_COMPONENT(ShowMediationDebugger, Platform::Behaviour)

public:
    void OnClickShowMediationDebuggerButton();
};

} // namespace Orin::Velmora
