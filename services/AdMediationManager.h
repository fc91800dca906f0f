// The wrapper around the ad network: keeps one interstitial and one rewarded video loaded, retries failed
// loads with growing delays, shows the banner, and turns the network's events into the game's callbacks on
// the next frame. Its event subscriptions end with the component, so after a scene reload every event
// reaches the new scene's instance exactly once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/SceneSingleton.h"
#include "platform/sdk/Connection.h"

namespace Platform {
struct AdInfo;
struct AdError;
struct AdReward;
} // namespace Platform

namespace Orin {

class AdMediationManager : public SceneSingleton<AdMediationManager> {
    VELMORA_COMPONENT(AdMediationManager, SceneSingleton<AdMediationManager>)

public:
    // Placeholders until start, when the tuning data's identifiers replace them.
    std::string adUnitId = "YOUR_SDK_KEY";
    std::string interstitialAdId = "YOUR_INTERSTITIAL_AD_UNIT";
    std::string rewardAdId = "YOUR_REWARDED_AD_UNIT";
    std::string bannerAdId = "YOUR_BANNER_AD_UNIT";
    static constexpr float INTERSTITIAL_TIMEOUT_SEC = 1.0f;
    std::int32_t retryAttempt = 0;
    std::function<void()> rewardAction;
    bool obtainReward = false;
    std::function<void()> interstitialAction;
    bool continueInterstitial = false;
    bool interstitialDisplayed = false;

    void ShowRewardAd(std::function<void()> action);
    void ShowInterstitialAd(std::function<void()> action);
    bool GetIsLoadedRewardAd() const;

    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();

    // Scheduled by name after a failed load.
    void LoadInterstitial();
    void LoadRewardedAd();
    void CheckToBypassInterstitial();

    void OnStart() override;
    void OnUpdate() override;

protected:
    void OnSingletonAwake() override {}

private:
    void Initialize();
    void OnInitComplete();
    Platform::Routine InitSocialSdk();
    void ScheduleRetry(const char* operation);

    void OnInterstitialLoadedEvent(const Platform::AdInfo& info);
    void OnInterstitialLoadFailedEvent(std::string_view adUnit, const Platform::AdError& error);
    void OnInterstitialDisplayedEvent(const Platform::AdInfo& info);
    void OnInterstitialAdFailedToDisplayEvent(const Platform::AdInfo& info, const Platform::AdError& error);
    void OnInterstitialClickedEvent(const Platform::AdInfo& info);
    void OnInterstitialHiddenEvent(const Platform::AdInfo& info);
    void OnRewardedAdLoadedEvent(const Platform::AdInfo& info);
    void OnRewardedAdLoadFailedEvent(std::string_view adUnit, const Platform::AdError& error);
    void OnRewardedAdDisplayedEvent(const Platform::AdInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const Platform::AdInfo& info, const Platform::AdError& error);
    void OnRewardedAdClickedEvent(const Platform::AdInfo& info);
    void OnRewardedAdHiddenEvent(const Platform::AdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const Platform::AdInfo& info, const Platform::AdReward& reward);
    void OnRewardedAdRevenuePaidEvent(const Platform::AdInfo& info);

    std::vector<Platform::Connection> mConnections;
};

} // namespace Orin
