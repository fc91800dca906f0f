/*
 * Carries each ad from load to display to the next load and reports the outcome through flags.
 * Network events move the state: a failed load schedules a retry, a hidden or undisplayable ad
 * starts the next load, and a reward or the end of an interstitial raises a flag. OnUpdate turns a
 * raised flag into one call of the stored action, so the game's code does not run inside a network
 * event. Initialize has to run first, because it fills in the ad identifiers that the load and
 * show calls use.
 */
#include "services/AdMediationManager.h"

#include <algorithm>
#include <cmath>

#include "game/flow/Data.h"
#include "platform/core/Log.h"
#include "platform/sdk/KeyFingerprint.h"
#include "platform/sdk/Services.h"

namespace Orin {

// These strings must match the names passed to ScheduleRetry and Invoke below; when a method is
// renamed, both places have to change together.
VELMORA_REGISTER_WITH(AdMediationManager, [](auto& t) {
    t.Operation("LoadInterstitial", &AdMediationManager::LoadInterstitial);
    t.Operation("LoadRewardedAd", &AdMediationManager::LoadRewardedAd);
    t.Operation("CheckToBypassInterstitial", &AdMediationManager::CheckToBypassInterstitial);
})

namespace {
Platform::AdService& Ads(Platform::World& world) { return Platform::Services::Of(world).Ads(); }
} // namespace

void AdMediationManager::OnStart() { Initialize(); }

void AdMediationManager::Initialize() {
    Platform::AdService& ads = Ads(GetWorld());
    mConnections.push_back(ads.Events().initialized.Connect([] {}));
    // Copied before the three Initialize...Ads calls below, which already load and create ads with
    // these fields.
    const auto& ids = Data::mediationAdIDs();
    adUnitId = ids.mediationSDK_Key;
    interstitialAdId = ids.mediationInterstitialAdId;
    rewardAdId = ids.mediationRewardAdId;
    bannerAdId = ids.mediationBannerAdId;
    ads.SetSdkKey(adUnitId);
    ads.Initialize();
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    Platform::SocialService& social = Platform::Services::Of(GetWorld()).Social();
    // The banner was created just above but waits for the social service: it is shown at once if
    // that service is already up, otherwise from OnInitComplete.
    if (social.IsInitialized()) {
        ads.ShowBanner(bannerAdId);
    } else {
        StartRoutine(InitSocialSdk());
    }
}

Platform::Routine AdMediationManager::InitSocialSdk() {
    // The completion may arrive after this scene is gone: it reaches the component only while it lives.
    Platform::Handle<AdMediationManager> self(this);
    Platform::Services::Of(GetWorld()).Social().Initialize([self] {
        if (AdMediationManager* live = self.Get()) live->OnInitComplete();
    });
    // This makes the function a coroutine. Nothing is left to do after the frame, because the
    // callback above carries on by itself and the routine does not wait for it.
    co_await Platform::NextFrame{};
}

void AdMediationManager::OnInitComplete() { Ads(GetWorld()).ShowBanner(bannerAdId); }

// Subscribes first and loads last, so the result of the first request already finds its handler.
// The lambdas hold a bare this, which relies on the connections in mConnections ending with the
// component.
void AdMediationManager::InitializeInterstitialAds() {
    auto& e = Ads(GetWorld()).Events().interstitial;
    mConnections.push_back(e.loaded.Connect([this](const Platform::AdInfo& i) { OnInterstitialLoadedEvent(i); }));
    mConnections.push_back(e.loadFailed.Connect(
        [this](std::string_view u, const Platform::AdError& err) { OnInterstitialLoadFailedEvent(u, err); }));
    mConnections.push_back(e.displayed.Connect([this](const Platform::AdInfo& i) { OnInterstitialDisplayedEvent(i); }));
    mConnections.push_back(e.displayFailed.Connect([this](const Platform::AdInfo& i, const Platform::AdError& err) {
        OnInterstitialAdFailedToDisplayEvent(i, err);
    }));
    mConnections.push_back(e.clicked.Connect([this](const Platform::AdInfo& i) { OnInterstitialClickedEvent(i); }));
    mConnections.push_back(e.hidden.Connect([this](const Platform::AdInfo& i) { OnInterstitialHiddenEvent(i); }));
    LoadInterstitial();
}

void AdMediationManager::InitializeRewardedAds() {
    auto& e = Ads(GetWorld()).Events().rewarded;
    mConnections.push_back(e.loaded.Connect([this](const Platform::AdInfo& i) { OnRewardedAdLoadedEvent(i); }));
    mConnections.push_back(e.loadFailed.Connect(
        [this](std::string_view u, const Platform::AdError& err) { OnRewardedAdLoadFailedEvent(u, err); }));
    mConnections.push_back(e.displayed.Connect([this](const Platform::AdInfo& i) { OnRewardedAdDisplayedEvent(i); }));
    mConnections.push_back(e.displayFailed.Connect(
        [this](const Platform::AdInfo& i, const Platform::AdError& err) { OnRewardedAdFailedToDisplayEvent(i, err); }));
    mConnections.push_back(e.clicked.Connect([this](const Platform::AdInfo& i) { OnRewardedAdClickedEvent(i); }));
    mConnections.push_back(e.hidden.Connect([this](const Platform::AdInfo& i) { OnRewardedAdHiddenEvent(i); }));
    // The reward has its own event, separate from hidden: a video that closes without one loads
    // its successor but runs no action.
    mConnections.push_back(e.rewardReceived.Connect(
        [this](const Platform::AdInfo& i, const Platform::AdReward& r) { OnRewardedAdReceivedRewardEvent(i, r); }));
    mConnections.push_back(
        e.revenuePaid.Connect([this](const Platform::AdInfo& i) { OnRewardedAdRevenuePaidEvent(i); }));
    LoadRewardedAd();
}

// Only creates the banner; ShowBanner follows later from Initialize or OnInitComplete, so this
// must run before either.
void AdMediationManager::InitializeBannerAds() {
    Platform::AdService& ads = Ads(GetWorld());
    ads.CreateBanner(bannerAdId, Platform::BannerPosition::BottomCentre);
    // Zero alpha leaves the area behind the banner fully transparent.
    ads.SetBannerBackgroundColor(bannerAdId, Platform::Color{0, 0, 0, 0});
    auto& e = ads.Events().banner;
    mConnections.push_back(e.loaded.Connect([](const Platform::AdInfo&) {}));
    mConnections.push_back(e.loadFailed.Connect([](std::string_view, const Platform::AdError&) {}));
    mConnections.push_back(e.clicked.Connect([](const Platform::AdInfo&) {}));
    mConnections.push_back(e.revenuePaid.Connect([](const Platform::AdInfo&) {}));
    mConnections.push_back(e.expanded.Connect([](const Platform::AdInfo&) {}));
    mConnections.push_back(e.collapsed.Connect([](const Platform::AdInfo&) {}));
}

void AdMediationManager::LoadInterstitial() { Ads(GetWorld()).LoadInterstitial(interstitialAdId); }
void AdMediationManager::LoadRewardedAd() { Ads(GetWorld()).LoadRewardedAd(rewardAdId); }

// Waits two to the power of retryAttempt seconds, with the exponent capped at 6: the first failure
// waits 2 seconds, the third 8, the sixth and later ones 64. Both ad kinds share the counter, and
// a successful load of either sets it back to 0.
void AdMediationManager::ScheduleRetry(const char* operation) {
    // Holds at INT32_MAX, since going past it would overflow a signed integer.
    retryAttempt = retryAttempt < INT32_MAX ? retryAttempt + 1 : retryAttempt;
    const double delay = std::pow(2.0, std::min(6, retryAttempt));
    Invoke(operation, static_cast<float>(delay));
}

bool AdMediationManager::GetIsLoadedRewardAd() const { return Ads(GetWorld()).IsRewardedAdReady(rewardAdId); }

// Stores the action and leaves the call to OnUpdate in every case. With a ready ad, the flag is
// raised when the ad is hidden, when it fails to display, or when no displayed event arrives
// within the timeout. Without one it is raised here, so the game goes on at the next update.
void AdMediationManager::ShowInterstitialAd(std::function<void()> action) {
    interstitialAction = std::move(action);
    Platform::AdService& ads = Ads(GetWorld());
    if (ads.IsInterstitialReady(interstitialAdId)) {
        // Reset before the show call, so that the timeout check does not see the previous ad's
        // value and a displayed event arriving during the call is not overwritten.
        interstitialDisplayed = false;
        Invoke("CheckToBypassInterstitial", INTERSTITIAL_TIMEOUT_SEC);
        ads.ShowInterstitial(interstitialAdId);
    } else {
        continueInterstitial = true;
    }
}

// Runs one second after the show request. If the ad has been displayed by then, its hidden event
// ends the wait instead; if not, the game goes on without it.
void AdMediationManager::CheckToBypassInterstitial() {
    if (!interstitialDisplayed) continueInterstitial = true;
}

// When no video is ready the action is neither stored nor run, and callers get no signal, so they
// should ask GetIsLoadedRewardAd first.
void AdMediationManager::ShowRewardAd(std::function<void()> action) {
    Platform::AdService& ads = Ads(GetWorld());
    if (!ads.IsRewardedAdReady(rewardAdId)) return;
    rewardAction = std::move(action);
    ads.ShowRewardedAd(rewardAdId);
}

void AdMediationManager::OnUpdate() {
    if (obtainReward) {
        obtainReward = false;
        // Moved out first: the action may ask for another video.
        std::function<void()> action = std::move(rewardAction);
        rewardAction = nullptr;
        if (action) action();
    }
    if (continueInterstitial) {
        // Lowered before the action runs: an action that asks for another interstitial may raise
        // the flag again, and that request must survive until the next update.
        continueInterstitial = false;
        std::function<void()> action = std::move(interstitialAction);
        // Left empty so that a second signal for the same ad, such as a hidden event after the
        // timeout has already let the game go on, finds nothing to call.
        interstitialAction = nullptr;
        if (action) action();
    }
}

void AdMediationManager::OnInterstitialLoadedEvent(const Platform::AdInfo&) { retryAttempt = 0; }
void AdMediationManager::OnInterstitialLoadFailedEvent(std::string_view, const Platform::AdError&) {
    ScheduleRetry("LoadInterstitial");
}
void AdMediationManager::OnInterstitialDisplayedEvent(const Platform::AdInfo&) { interstitialDisplayed = true; }
// The ad unit is logged by its fingerprint: the identifier itself belongs to the publisher's ad account.
void AdMediationManager::OnInterstitialAdFailedToDisplayEvent(const Platform::AdInfo& info, const Platform::AdError&) {
    Platform::LogInfo("interstitialComplete (failed) adUnit " + Platform::KeyFingerprint(info.adUnitId));
    continueInterstitial = true;
    LoadInterstitial();
}
void AdMediationManager::OnInterstitialClickedEvent(const Platform::AdInfo&) {}
void AdMediationManager::OnInterstitialHiddenEvent(const Platform::AdInfo& info) {
    Platform::LogInfo("interstitialComplete (hidden) adUnit " + Platform::KeyFingerprint(info.adUnitId));
    // Ends the caller's wait. The ad is used up, so the next one is requested right away to be
    // ready in time.
    continueInterstitial = true;
    LoadInterstitial();
}

void AdMediationManager::OnRewardedAdLoadedEvent(const Platform::AdInfo&) { retryAttempt = 0; }
void AdMediationManager::OnRewardedAdLoadFailedEvent(std::string_view, const Platform::AdError&) {
    ScheduleRetry("LoadRewardedAd");
}
void AdMediationManager::OnRewardedAdDisplayedEvent(const Platform::AdInfo&) {}
// obtainReward stays false, so a video that could not be shown pays nothing.
void AdMediationManager::OnRewardedAdFailedToDisplayEvent(const Platform::AdInfo&, const Platform::AdError&) {
    LoadRewardedAd();
}
void AdMediationManager::OnRewardedAdClickedEvent(const Platform::AdInfo&) {}
void AdMediationManager::OnRewardedAdHiddenEvent(const Platform::AdInfo&) { LoadRewardedAd(); }
// Only raises the flag. OnUpdate then runs the action at its next turn, without waiting for the
// video's hidden event.
void AdMediationManager::OnRewardedAdReceivedRewardEvent(const Platform::AdInfo&, const Platform::AdReward&) {
    obtainReward = true;
}
void AdMediationManager::OnRewardedAdRevenuePaidEvent(const Platform::AdInfo&) {}

} // namespace Orin
