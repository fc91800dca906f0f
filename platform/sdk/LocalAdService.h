// The local ad network: ads that a player can see and close in the window, and that headless runs drive
// from LocalAdSettings (fill, latency, failures, early closes). Draws come from the network's own seeded
// generator, so they never shift the game's random sequence.
#pragma once

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/sdk/AdService.h"
#include "platform/sdk/DeferredEvents.h"
#include "platform/sdk/LocalAdSettings.h"

namespace Platform {

/// The interstitial or video on screen, for the window to draw with its countdown and close button.
struct OnScreenAd {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    double duration = 0;
    double timeLeft = 0;
    /// Its time is up (a video has paid out); the window then waits for the player's close.
    bool finished = false;
    /// Whole seconds to show on the countdown.
    int Countdown() const { return static_cast<int>(std::ceil(timeLeft)); }
};

struct BannerView {
    std::string adUnitId;
    BannerPosition position = BannerPosition::BottomCentre;
    Color background = Color::Black();
    bool visible = false;
    bool loaded = false;
};

class LocalAdService final : public AdService, public FrameSystem {
public:
    static constexpr const char* NETWORK_NAME = "local";
    static constexpr double INTERSTITIAL_REVENUE = 0.01;
    static constexpr double REWARDED_REVENUE = 0.02;
    static constexpr double BANNER_REVENUE = 0.001;

    explicit LocalAdService(World& world, LocalAdSettings settings = {});
    ~LocalAdService() override;

    void SetSdkKey(std::string_view key) override;
    void Initialize() override;
    bool IsInitialized() const override { return mInitialized; }
    void LoadInterstitial(std::string_view adUnitId) override { Load(AdFormat::Interstitial, adUnitId); }
    bool IsInterstitialReady(std::string_view adUnitId) const override {
        return IsReady(AdFormat::Interstitial, adUnitId);
    }
    void ShowInterstitial(std::string_view adUnitId) override { Show(AdFormat::Interstitial, adUnitId); }
    void LoadRewardedAd(std::string_view adUnitId) override { Load(AdFormat::Rewarded, adUnitId); }
    bool IsRewardedAdReady(std::string_view adUnitId) const override { return IsReady(AdFormat::Rewarded, adUnitId); }
    void ShowRewardedAd(std::string_view adUnitId) override { Show(AdFormat::Rewarded, adUnitId); }
    void CreateBanner(std::string_view adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(std::string_view adUnitId, Color color) override;
    void ShowBanner(std::string_view adUnitId) override;
    void HideBanner(std::string_view adUnitId) override;
    void ShowMediationDebugger() override;

    /// Changes apply to the next load or show; the seed is read once, at construction.
    LocalAdSettings& Settings() { return mSettings; }
    const std::optional<OnScreenAd>& OnScreen() const { return mOnScreen; }
    /// The player's close button. A video closed before its time pays nothing.
    void CloseAd();
    void ClickAd();
    std::vector<BannerView> Banners() const;

    void OnInput() override;

private:
    enum class LoadState { Idle, Loading, Ready };
    struct Unit {
        LoadState state = LoadState::Idle;
        double due = 0;
        bool fills = false;
    };
    struct Banner {
        BannerView view;
        Unit load;
    };

    double Now() const { return mWorld.GetClock().unscaledTime; }
    void Load(AdFormat format, std::string_view adUnitId);
    bool IsReady(AdFormat format, std::string_view adUnitId) const;
    void Show(AdFormat format, std::string_view adUnitId);
    bool Chance(double probability);
    void StartLoad(Unit& unit);
    void Advance();
    void Close();
    AdInfo Info(AdFormat format, std::string_view adUnitId, double revenue = 0) const;
    void PostDisplayFailed(AdFormat format, std::string_view adUnitId, AdErrorCode code, std::string message);
    Banner* FindBanner(std::string_view adUnitId, std::string_view operation);

    World& mWorld;
    LocalAdSettings mSettings;
    Random mRandom;
    DeferredEvents mDeferred;
    std::map<std::pair<AdFormat, std::string>, Unit> mUnits;
    std::map<std::string, Banner, std::less<>> mBanners;
    std::optional<OnScreenAd> mOnScreen;
    double mEndsAt = 0;
    std::optional<double> mClosesEarlyAt;
    std::string mKeyFingerprint;
    bool mInitialized = false;
    bool mInitializeAsked = false;
};

} // namespace Platform
