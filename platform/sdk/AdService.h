// The ad mediation service: interstitials and rewarded videos by ad unit, a banner, and the events the ad
// gateway turns into the game's callbacks. Every event reaches listeners on the main thread in a frame after
// the call that caused it, never inside the call.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Enum.h"
#include "platform/core/Math.h"
#include "platform/sdk/Signal.h"

namespace Platform {

enum class AdFormat { Interstitial, Rewarded, Banner };
VELMORA_ENUM_NAMES(AdFormat, {0, "Interstitial"}, {1, "Rewarded"}, {2, "Banner"})

enum class AdErrorCode { Unknown, NoFill, NotLoaded, DisplayFailed, AlreadyShowing };
VELMORA_ENUM_NAMES(AdErrorCode, {0, "Unknown"}, {1, "NoFill"}, {2, "NotLoaded"}, {3, "DisplayFailed"},
                   {4, "AlreadyShowing"})

enum class BannerPosition { TopLeft, TopCentre, TopRight, Centre, BottomLeft, BottomCentre, BottomRight };
VELMORA_ENUM_NAMES(BannerPosition, {0, "TopLeft"}, {1, "TopCentre"}, {2, "TopRight"}, {3, "Centre"}, {4, "BottomLeft"},
                   {5, "BottomCentre"}, {6, "BottomRight"})

/// The ad an event is about.
struct AdInfo {
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;
    /// Revenue of this impression in US dollars (revenue events; 0 elsewhere).
    double revenue = 0;
};

struct AdError {
    AdErrorCode code = AdErrorCode::Unknown;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct InterstitialEvents {
    Signal<const AdInfo&> loaded;
    /// The ad unit id and why.
    Signal<std::string_view, const AdError&> loadFailed;
    Signal<const AdInfo&> displayed;
    Signal<const AdInfo&, const AdError&> displayFailed;
    Signal<const AdInfo&> clicked;
    /// Closed: the game goes on.
    Signal<const AdInfo&> hidden;
    Signal<const AdInfo&> revenuePaid;
};

struct RewardedEvents {
    Signal<const AdInfo&> loaded;
    Signal<std::string_view, const AdError&> loadFailed;
    Signal<const AdInfo&> displayed;
    Signal<const AdInfo&, const AdError&> displayFailed;
    Signal<const AdInfo&> clicked;
    Signal<const AdInfo&> hidden;
    Signal<const AdInfo&> revenuePaid;
    /// The video was watched to its end; it comes before or after `hidden`, and not at all for a video
    /// closed early.
    Signal<const AdInfo&, const AdReward&> rewardReceived;
};

struct BannerEvents {
    Signal<const AdInfo&> loaded;
    Signal<std::string_view, const AdError&> loadFailed;
    Signal<const AdInfo&> clicked;
    Signal<const AdInfo&> revenuePaid;
    Signal<const AdInfo&> expanded;
    Signal<const AdInfo&> collapsed;
};

struct AdEvents {
    Signal<> initialized;
    InterstitialEvents interstitial;
    RewardedEvents rewarded;
    BannerEvents banner;
};

class AdService {
public:
    virtual ~AdService() = default;

    /// The publisher's key (a secret: implementations never log or write it in the clear).
    virtual void SetSdkKey(std::string_view key) = 0;
    /// Raises `initialized` when done. Loads may be asked for before that.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial(std::string_view adUnitId) = 0;
    virtual bool IsInterstitialReady(std::string_view adUnitId) const = 0;
    /// Not ready: `displayFailed` follows.
    virtual void ShowInterstitial(std::string_view adUnitId) = 0;

    virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
    virtual bool IsRewardedAdReady(std::string_view adUnitId) const = 0;
    virtual void ShowRewardedAd(std::string_view adUnitId) = 0;

    /// Creates (or re-creates) the banner of `adUnitId`, hidden, and starts loading it.
    virtual void CreateBanner(std::string_view adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(std::string_view adUnitId, Color color) = 0;
    virtual void ShowBanner(std::string_view adUnitId) = 0;
    virtual void HideBanner(std::string_view adUnitId) = 0;

    /// The network's own screen for checking the integration.
    virtual void ShowMediationDebugger() = 0;

    AdEvents& Events() { return mEvents; }

protected:
    AdEvents mEvents;
};

} // namespace Platform
