/*
 * Plays an ad network locally, with random draws deciding whether loads fill, displays fail and
 * rewarded videos close early. Load moves a unit from idle to loading, Advance settles it to ready
 * or back to idle when its time is up, and Show uses up a ready unit and fills the single
 * on-screen slot, which Close empties. Events go through the deferred queue, which OnInput
 * delivers before it advances the state. Banners use the same load states but live in a map of
 * their own.
 */
#include "platform/sdk/LocalAdService.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/sdk/KeyFingerprint.h"

namespace Platform {

namespace {

// Mixed into the world's seed so that the ad draws start from a different seed than the world's; a
// seed given in the settings is used unchanged.
constexpr std::uint64_t SEED_SALT = 0xAD5EED0FF1CEull;

/// Runs `fn` on the events of a full-screen format (they share member names).
template <class Fn>
void ForFullScreen(AdEvents& events, AdFormat format, Fn&& fn) {
    // Everything but Rewarded falls to the interstitial events, so banner events must be emitted
    // on `mEvents.banner` directly, as Advance does. Callers pass generic lambdas because the two
    // event structs are unrelated types.
    if (format == AdFormat::Rewarded)
        fn(events.rewarded);
    else
        fn(events.interstitial);
}

std::string_view FormatWord(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded video";
    case AdFormat::Banner:
        return "banner";
    }
    return "ad";
}

/// Ad unit identifiers belong to the publisher's account like the SDK key: log lines name them by fingerprint.
std::string UnitText(std::string_view adUnitId) { return "unit " + KeyFingerprint(adUnitId); }

} // namespace

LocalAdService::LocalAdService(World& world, LocalAdSettings settings)
    : mWorld(world), mSettings(settings), mRandom(settings.seed.value_or(world.Options().seed ^ SEED_SALT)),
      mDeferred(world) {
    mWorld.AddSystem(*this);
}

// The constructor registered this object with the world, so it must be taken out before it is
// gone; the world has to outlive the service.
LocalAdService::~LocalAdService() { mWorld.RemoveSystem(*this); }

void LocalAdService::SetSdkKey(std::string_view key) {
    // Only the fingerprint is kept, not the key. An empty key gives "none", so the check in
    // Initialize tells whether this method was called, not whether the key was usable.
    mKeyFingerprint = KeyFingerprint(key);
    if (key.empty())
        LogError("ads: the SDK key is empty");
    else
        LogInfo("ads: SDK key set (fingerprint {0})", mKeyFingerprint);
}

void LocalAdService::Initialize() {
    if (!mInitializeAsked) {
        mInitializeAsked = true;
        if (mKeyFingerprint.empty()) LogError("ads: initialising before an SDK key was set");
        LogInfo("ads: local network (fill {0}, loads take {1} s, display failures {2}, early closes {3}, ads stay "
                "{4} s)",
                mSettings.fillRate, mSettings.loadSeconds, mSettings.displayFailureRate, mSettings.earlyCloseRate,
                mSettings.onScreenSeconds);
    }
    // The flag turns true at delivery, together with the event, not at the call. A repeated call
    // logs nothing but still posts, so `initialized` is raised again.
    mDeferred.Post([this] {
        mInitialized = true;
        mEvents.initialized.Emit();
    });
}

AdInfo LocalAdService::Info(AdFormat format, std::string_view adUnitId, double revenue) const {
    // The id is copied into an owned string because deferred events carry this value past the life
    // of the caller's view.
    return AdInfo{std::string(adUnitId), format, NETWORK_NAME, revenue};
}

bool LocalAdService::Chance(double probability) {
    // One draw whatever the odds, so that a change of one rate does not shift the draws of the others.
    const float draw = mRandom.Value();
    // A rate of 1 succeeds whatever the draw; at 0.25 a draw of 0.2 succeeds and one of exactly
    // 0.25 does not.
    return probability >= 1.0 || draw < probability;
}

void LocalAdService::StartLoad(Unit& unit) {
    unit.state = LoadState::Loading;
    unit.due = Now() + mSettings.loadSeconds;
    // The outcome is drawn when the load starts and only revealed when it is due, so the draws
    // follow the order of the requests, not of their completion.
    unit.fills = Chance(mSettings.fillRate);
}

void LocalAdService::Load(AdFormat format, std::string_view adUnitId) {
    // The format is part of the key: the same id asked for as interstitial and as rewarded has two
    // independent states.
    Unit& unit = mUnits[{format, std::string(adUnitId)}];
    switch (unit.state) {
    case LoadState::Loading:
        // No second load starts; the event of the one under way answers both requests.
        return;
    case LoadState::Ready:
        // Already there: answer the request all the same, as a network does.
        mDeferred.Post([this, info = Info(format, adUnitId)] {
            ForFullScreen(mEvents, info.format, [&](auto& events) { events.loaded.Emit(info); });
        });
        return;
    case LoadState::Idle:
        StartLoad(unit);
        return;
    }
}

bool LocalAdService::IsReady(AdFormat format, std::string_view adUnitId) const {
    auto it = mUnits.find({format, std::string(adUnitId)});
    return it != mUnits.end() && it->second.state == LoadState::Ready;
}

void LocalAdService::PostDisplayFailed(AdFormat format, std::string_view adUnitId, AdErrorCode code,
                                       std::string message) {
    LogInfo("ads: {0} ({1}) failed to display: {2}", FormatWord(format), UnitText(adUnitId), message);
    mDeferred.Post([this, info = Info(format, adUnitId), error = AdError{code, std::move(message)}] {
        ForFullScreen(mEvents, info.format, [&](auto& events) { events.displayFailed.Emit(info, error); });
    });
}

void LocalAdService::Show(AdFormat format, std::string_view adUnitId) {
    // Refusals come before any draw, so they do not shift the random sequence. A ready unit
    // refused because another ad is showing stays ready.
    if (mOnScreen) {
        PostDisplayFailed(format, adUnitId, AdErrorCode::AlreadyShowing, "another ad is on screen");
        return;
    }
    auto it = mUnits.find({format, std::string(adUnitId)});
    if (it == mUnits.end() || it->second.state != LoadState::Ready) {
        PostDisplayFailed(format, adUnitId, AdErrorCode::NotLoaded, "no ad loaded");
        return;
    }
    it->second.state = LoadState::Idle; // an ad is shown once
    // The unit is idle already, so a failed display uses up the ad as well and it must be loaded
    // again.
    if (Chance(mSettings.displayFailureRate)) {
        PostDisplayFailed(format, adUnitId, AdErrorCode::DisplayFailed, "the ad could not be displayed");
        return;
    }
    const double duration = mSettings.onScreenSeconds;
    mOnScreen = OnScreenAd{format, std::string(adUnitId), duration, duration, false};
    mEndsAt = Now() + duration;
    mClosesEarlyAt.reset();
    // The early-close draws are made only for rewarded videos that close by themselves. For a 10 s
    // ad the moment falls between about 1 and 9 s, before the reward is due.
    if (format == AdFormat::Rewarded && mSettings.autoClose && Chance(mSettings.earlyCloseRate))
        mClosesEarlyAt = Now() + duration * mRandom.Range(0.1f, 0.9f);
    LogInfo("ads: showing {0} ({1}) for {2} s", FormatWord(format), UnitText(adUnitId), duration);
    const double revenue = format == AdFormat::Rewarded ? REWARDED_REVENUE : INTERSTITIAL_REVENUE;
    mDeferred.Post([this, info = Info(format, adUnitId), paid = Info(format, adUnitId, revenue)] {
        ForFullScreen(mEvents, info.format, [&](auto& events) {
            events.displayed.Emit(info);
            events.revenuePaid.Emit(paid);
        });
    });
}

void LocalAdService::Close() {
    if (!mOnScreen) return;
    // Taken out before the reset destroys it. The slot is free at once, so another ad can be shown
    // before `hidden` is delivered.
    const OnScreenAd ad = std::move(*mOnScreen);
    mOnScreen.reset();
    mClosesEarlyAt.reset();
    if (ad.format == AdFormat::Rewarded && !ad.finished)
        LogInfo("ads: rewarded video ({0}) closed before its reward", UnitText(ad.adUnitId));
    mDeferred.Post([this, info = Info(ad.format, ad.adUnitId)] {
        ForFullScreen(mEvents, info.format, [&](auto& events) { events.hidden.Emit(info); });
    });
}

void LocalAdService::CloseAd() { Close(); }

void LocalAdService::ClickAd() {
    if (!mOnScreen) return;
    mDeferred.Post([this, info = Info(mOnScreen->format, mOnScreen->adUnitId)] {
        ForFullScreen(mEvents, info.format, [&](auto& events) { events.clicked.Emit(info); });
    });
}

void LocalAdService::CreateBanner(std::string_view adUnitId, BannerPosition position) {
    Banner& banner = mBanners[std::string(adUnitId)];
    // Re-creating a banner resets it but carries over its background colour. The load below
    // restarts even if one was under way, with a new due time and a new draw.
    banner.view = BannerView{std::string(adUnitId), position, banner.view.background, false, false};
    StartLoad(banner.load);
}

LocalAdService::Banner* LocalAdService::FindBanner(std::string_view adUnitId, std::string_view operation) {
    auto it = mBanners.find(adUnitId);
    if (it != mBanners.end()) return &it->second;
    LogError("ads: {0} for banner ({1}), which was never created", operation, UnitText(adUnitId));
    return nullptr;
}

void LocalAdService::SetBannerBackgroundColor(std::string_view adUnitId, Color color) {
    if (Banner* banner = FindBanner(adUnitId, "SetBannerBackgroundColor")) banner->view.background = color;
}

void LocalAdService::ShowBanner(std::string_view adUnitId) {
    if (Banner* banner = FindBanner(adUnitId, "ShowBanner")) banner->view.visible = true;
}

void LocalAdService::HideBanner(std::string_view adUnitId) {
    if (Banner* banner = FindBanner(adUnitId, "HideBanner")) banner->view.visible = false;
}

std::vector<BannerView> LocalAdService::Banners() const {
    std::vector<BannerView> views;
    for (const auto& [id, banner] : mBanners) views.push_back(banner.view);
    return views;
}

void LocalAdService::ShowMediationDebugger() {
    LogInfo("ads debugger: network {0}, key fingerprint {1}, initialised {2}", NETWORK_NAME,
            mKeyFingerprint.empty() ? std::string("(no key)") : mKeyFingerprint, mInitialized);
    LogInfo("ads debugger: fill {0}, loads take {1} s, display failures {2}, early closes {3}, ads stay {4} s",
            mSettings.fillRate, mSettings.loadSeconds, mSettings.displayFailureRate, mSettings.earlyCloseRate,
            mSettings.onScreenSeconds);
    // Indexed by the numeric value of LoadState, so the words must keep that enum's order.
    constexpr std::string_view STATES[] = {"idle", "loading", "ready"};
    for (const auto& [key, unit] : mUnits)
        LogInfo("ads debugger: {0} ({1}) {2}", FormatWord(key.first), UnitText(key.second),
                STATES[static_cast<int>(unit.state)]);
    for (const auto& [id, banner] : mBanners)
        LogInfo("ads debugger: banner ({0}) at {1}, {2}, {3}", UnitText(id), banner.view.position,
                banner.view.loaded ? "loaded" : "not loaded", banner.view.visible ? "shown" : "hidden");
}

void LocalAdService::Advance() {
    const double now = Now();
    for (auto& [key, unit] : mUnits) {
        if (unit.state != LoadState::Loading || now < unit.due) continue;
        // A load started at 2 s that takes 1.5 s settles in the first frame at or after 3.5 s.
        // Without a fill the unit is idle again, so the next request makes a fresh attempt.
        unit.state = unit.fills ? LoadState::Ready : LoadState::Idle;
        if (unit.fills) {
            mDeferred.Post([this, info = Info(key.first, key.second)] {
                ForFullScreen(mEvents, info.format, [&](auto& events) { events.loaded.Emit(info); });
            });
        } else {
            mDeferred.Post([this, format = key.first, id = key.second] {
                const AdError error{AdErrorCode::NoFill, "no ad to show"};
                ForFullScreen(mEvents, format, [&](auto& events) { events.loadFailed.Emit(id, error); });
            });
        }
    }
    for (auto& [id, banner] : mBanners) {
        Unit& load = banner.load;
        if (load.state != LoadState::Loading || now < load.due) continue;
        load.state = load.fills ? LoadState::Ready : LoadState::Idle;
        banner.view.loaded = load.fills;
        // Banners have no display event, so their revenue is raised along with `loaded`.
        if (load.fills) {
            mDeferred.Post(
                [this, info = Info(AdFormat::Banner, id), paid = Info(AdFormat::Banner, id, BANNER_REVENUE)] {
                    mEvents.banner.loaded.Emit(info);
                    mEvents.banner.revenuePaid.Emit(paid);
                });
        } else {
            mDeferred.Post([this, adUnitId = id] {
                mEvents.banner.loadFailed.Emit(adUnitId, AdError{AdErrorCode::NoFill, "no ad to show"});
            });
        }
    }
    if (!mOnScreen) return;
    mOnScreen->timeLeft = std::max(0.0, mEndsAt - now);
    // Tested before the normal end, so a long frame that passes both moments still closes the
    // video without a reward.
    if (mClosesEarlyAt && now >= *mClosesEarlyAt) {
        Close();
        return;
    }
    // With autoClose off the ad stays up past its end, and `finished` keeps the reward from being
    // posted again each frame. The reward is queued before Close queues `hidden`, so listeners get
    // them in that order.
    if (now >= mEndsAt && !mOnScreen->finished) {
        mOnScreen->finished = true;
        if (mOnScreen->format == AdFormat::Rewarded) {
            mDeferred.Post([this, info = Info(AdFormat::Rewarded, mOnScreen->adUnitId)] {
                mEvents.rewarded.rewardReceived.Emit(info, AdReward{"reward", 1});
            });
        }
        if (mSettings.autoClose) Close();
    }
}

void LocalAdService::OnInput() {
    // Handlers run first, so Advance already sees the loads and shows they ask for. With a load
    // time of 0, a load requested by a handler in frame N settles in frame N, and its event
    // arrives in N + 1.
    mDeferred.Deliver();
    Advance();
}

} // namespace Platform
