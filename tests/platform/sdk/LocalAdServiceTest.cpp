/*
 * Runs LocalAdService frame by frame on a TestWorld and compares the events it raises with the
 * exact frame and order expected. AdFixture subscribes to the events and notes each one as text;
 * tests call the service, step the world, then read the notes. The rule behind most tests is that
 * a call never raises its events itself: they come in a later frame, from the input hook, on the
 * main thread. Rates of 0 and 1 take chance out of fills, failures and early closes, and a fixed
 * seed makes the rest repeatable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/KeyFingerprint.h"
#include "platform/sdk/LocalAdService.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

constexpr const char* INTER = "inter-unit";
constexpr const char* VIDEO = "video-unit";

/// Writes every ad event down as "<frame> <event> <unit>[ <detail>]", checking where it is delivered.
struct AdFixture : ::testing::Test {
    // Declared before the service, which is built on this world, because members are destroyed in
    // reverse order and the world has to go last.
    Testing::TestWorld t;
    std::unique_ptr<LocalAdService> ads;
    // Declared after the service, so the connections are dropped before it is destroyed.
    std::vector<Connection> connections;
    std::vector<std::string> events;
    // True while Call runs the game's side of a call; the event handlers fail the test if they see
    // it set.
    bool insideCall = false;

    void SetUp() override { Make(Settings()); }

    // At 1/30 s a frame, a load takes about 3 frames and an ad stays up for about 30.
    static LocalAdSettings Settings() {
        LocalAdSettings s;
        s.loadSeconds = 0.1;
        s.onScreenSeconds = 1.0;
        s.seed = 7;
        return s;
    }

    // SetUp calls this, and a test may call it again for other settings. The old connections go
    // first because they belong to the service being replaced. Events already noted and the
    // world's clock are kept.
    void Make(LocalAdSettings settings) {
        connections.clear();
        ads = std::make_unique<LocalAdService>(t.world, settings);
        // Each event passes through here, so the place, thread and timing rules are checked in
        // every test, even those that look only at the final outcome.
        auto note = [this](std::string what) {
            EXPECT_FALSE(insideCall) << what << " was raised inside the call that caused it";
            EXPECT_EQ(t.world.CurrentPoint(), FramePoint::Hooks) << what << " arrived outside the input hook";
            EXPECT_EQ(std::this_thread::get_id(), mainThread) << what << " arrived on another thread";
            events.push_back(std::to_string(Frame()) + " " + what);
        };
        // Interstitial and rewarded ads share these events, so one generic lambda serves both. The
        // handlers capture by copy because note and kind are gone once Make returns.
        auto full = [&](auto& e, std::string kind) {
            connections.push_back(e.loaded.Connect([=](const AdInfo& a) { note(kind + ".loaded " + a.adUnitId); }));
            connections.push_back(e.loadFailed.Connect([=](std::string_view unit, const AdError& error) {
                note(kind + ".loadFailed " + std::string(unit) + " " + std::string(EnumName(error.code)));
            }));
            connections.push_back(
                e.displayed.Connect([=](const AdInfo& a) { note(kind + ".displayed " + a.adUnitId); }));
            connections.push_back(e.displayFailed.Connect([=](const AdInfo& a, const AdError& error) {
                note(kind + ".displayFailed " + a.adUnitId + " " + std::string(EnumName(error.code)));
            }));
            connections.push_back(e.hidden.Connect([=](const AdInfo& a) { note(kind + ".hidden " + a.adUnitId); }));
            connections.push_back(e.clicked.Connect([=](const AdInfo& a) { note(kind + ".clicked " + a.adUnitId); }));
            connections.push_back(e.revenuePaid.Connect([=](const AdInfo& a) {
                EXPECT_GT(a.revenue, 0.0);
                note(kind + ".revenuePaid " + a.adUnitId);
            }));
        };
        AdEvents& e = ads->Events();
        full(e.interstitial, "interstitial");
        full(e.rewarded, "rewarded");
        connections.push_back(e.rewarded.rewardReceived.Connect(
            [=](const AdInfo& a, const AdReward&) { note("rewarded.reward " + a.adUnitId); }));
        connections.push_back(e.initialized.Connect([=] { note("initialized"); }));
        connections.push_back(e.banner.loaded.Connect([=](const AdInfo& a) { note("banner.loaded " + a.adUnitId); }));
    }

    std::uint64_t Frame() const { return t.world.GetClock().frameCount; }
    std::string At(std::uint64_t frame, const std::string& what) const { return std::to_string(frame) + " " + what; }

    /// Runs `call` as the game would, asserting that nothing is raised inside it.
    template <class Fn>
    void Call(Fn&& call) {
        insideCall = true;
        // The count is compared as well as the flag, so an event that was noted during the call is
        // caught either way.
        const std::size_t before = events.size();
        call();
        insideCall = false;
        EXPECT_EQ(events.size(), before);
    }

    // Looks at the notes before stepping, so an event that is already there ends the wait at once.
    // Clear the events first when waiting for a new one with the same text. 300 frames are ten
    // seconds.
    void StepUntil(const std::string& fragment, int maxFrames = 300) {
        for (int i = 0; i < maxFrames; ++i) {
            for (const std::string& e : events)
                if (e.find(fragment) != std::string::npos) return;
            t.Step();
        }
        ADD_FAILURE() << "no event \"" << fragment << "\" within " << maxFrames << " frames";
    }

    void LoadReady(AdFormat format, const char* unit) {
        Call([&] { format == AdFormat::Rewarded ? ads->LoadRewardedAd(unit) : ads->LoadInterstitial(unit); });
        StepUntil(".loaded " + std::string(unit));
        // Tests that start from a loaded ad can then compare the whole list without the load in
        // it.
        events.clear();
    }

    // Set when the fixture is built, which happens on the thread that runs the test.
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(AdFixture, AnInterstitialShownWithoutALoadFailsInTheNextFrame) {
    const std::uint64_t f = Frame();
    Call([&] { ads->ShowInterstitial(INTER); });
    EXPECT_FALSE(ads->OnScreen());
    t.Step(3);
    // Comparing the whole list also shows that the two further frames brought nothing more.
    EXPECT_EQ(events, (std::vector<std::string>{At(f + 1, "interstitial.displayFailed inter-unit NotLoaded")}));
}

TEST_F(AdFixture, EventsCausedFromAHandlerWaitForTheFollowingFrame) {
    // The gateway retries from its handlers; those answers must not arrive in the same delivery.
    auto retry = ads->Events().interstitial.displayFailed.Connect([&](const AdInfo&, const AdError&) {
        // The fixture's handler was connected first, so the current event is already counted here:
        // sizes 1 and 2 retry, size 3 stops. That gives three failures, in frames f+1, f+2 and
        // f+3.
        if (events.size() < 3) Call([&] { ads->ShowInterstitial(INTER); });
    });
    const std::uint64_t f = Frame();
    ads->ShowInterstitial(INTER);
    // Two frames more than the three failures need, so an extra one would show up.
    t.Step(5);
    EXPECT_EQ(events, (std::vector<std::string>{At(f + 1, "interstitial.displayFailed inter-unit NotLoaded"),
                                                At(f + 2, "interstitial.displayFailed inter-unit NotLoaded"),
                                                At(f + 3, "interstitial.displayFailed inter-unit NotLoaded")}));
}

TEST_F(AdFixture, InitialisingReportsInALaterFrame) {
    Call([&] {
        ads->SetSdkKey("k");
        ads->Initialize();
    });
    // The state changes together with the event, not at the call, so a caller cannot count on it
    // straight after Initialize.
    EXPECT_FALSE(ads->IsInitialized());
    t.Step();
    EXPECT_TRUE(ads->IsInitialized());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], At(Frame(), "initialized"));
}

TEST_F(AdFixture, ALoadedInterstitialIsShownForItsTimeThenHidden) {
    const std::uint64_t f = Frame();
    Call([&] { ads->LoadInterstitial(INTER); });
    EXPECT_FALSE(ads->IsInterstitialReady(INTER));
    StepUntil("interstitial.loaded");
    EXPECT_TRUE(ads->IsInterstitialReady(INTER));
    EXPECT_GE(t.world.GetClock().unscaledTime, 0.1);
    ASSERT_EQ(events.size(), 1u);
    // A load takes its set time; it is not just put off to the next frame.
    EXPECT_GT(Frame(), f + 1);
    events.clear();

    const std::uint64_t shown = Frame();
    const double shownAt = t.world.GetClock().unscaledTime;
    Call([&] { ads->ShowInterstitial(INTER); });
    EXPECT_FALSE(ads->IsInterstitialReady(INTER)) << "an ad is shown once";
    ASSERT_TRUE(ads->OnScreen());
    EXPECT_EQ(ads->OnScreen()->format, AdFormat::Interstitial);
    EXPECT_EQ(ads->OnScreen()->adUnitId, INTER);
    // One second is left, so the countdown starts at 1; it reads 0 once the ad has finished.
    EXPECT_EQ(ads->OnScreen()->Countdown(), 1);
    t.Step();
    EXPECT_EQ(events, (std::vector<std::string>{At(shown + 1, "interstitial.displayed inter-unit"),
                                                At(shown + 1, "interstitial.revenuePaid inter-unit")}));
    t.StepSeconds(0.5f);
    ASSERT_TRUE(ads->OnScreen());
    // One frame and then half a second have run off the full second: 1.0 - 1/30 - 0.5 is about
    // 0.467.
    EXPECT_NEAR(ads->OnScreen()->timeLeft, 0.5 - 1.0 / 30, 1e-6);
    EXPECT_EQ(events.size(), 2u);

    StepUntil("interstitial.hidden");
    EXPECT_FALSE(ads->OnScreen());
    EXPECT_GE(t.world.GetClock().unscaledTime - shownAt, 1.0);
    EXPECT_EQ(events.back(), At(Frame(), "interstitial.hidden inter-unit"));
}

struct RewardCase {
    const char* name;
    // Chance that the headless viewer closes the ad before its end. The cases use only 0 and 1, so
    // the outcome is certain.
    double earlyCloseRate;
    bool playerClosesHalfWay;
    bool rewarded;
};

// AdFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RewardedVideo : public AdFixture, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedVideo, PaysOutOnlyWhenWatchedToItsEnd) {
    const RewardCase& c = GetParam();
    LocalAdSettings s = Settings();
    s.earlyCloseRate = c.earlyCloseRate;
    Make(s);
    LoadReady(AdFormat::Rewarded, VIDEO);
    ads->ShowRewardedAd(VIDEO);
    if (c.playerClosesHalfWay) {
        // Half of the one second on screen, so the close comes before the reward is due.
        t.StepSeconds(0.5f);
        Call([&] { ads->CloseAd(); });
    }
    StepUntil("rewarded.hidden");
    // Some frames after the close, so that a late reward would still be noticed.
    t.Step(3);
    const bool paid = std::any_of(events.begin(), events.end(),
                                  [](const std::string& e) { return e.find("rewarded.reward") != std::string::npos; });
    EXPECT_EQ(paid, c.rewarded);
    if (c.rewarded) {
        // The reward comes first, then the close.
        EXPECT_NE(events[events.size() - 2].find("rewarded.reward video-unit"), std::string::npos);
    }
    EXPECT_NE(events.back().find("rewarded.hidden video-unit"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedVideo,
                         ::testing::Values(RewardCase{"WatchedToTheEnd", 0.0, false, true},
                                           RewardCase{"ClosedByThePlayer", 0.0, true, false},
                                           RewardCase{"ClosedEarlyByTheHeadlessViewer", 1.0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdFixture, InAWindowTheAdWaitsForThePlayersClose) {
    LocalAdSettings s = Settings();
    s.autoClose = false;
    s.earlyCloseRate = 1.0; // the headless viewer only
    Make(s);
    LoadReady(AdFormat::Rewarded, VIDEO);
    ads->ShowRewardedAd(VIDEO);
    StepUntil("rewarded.reward");
    // Two seconds past the end, the ad is still up: with autoClose off, only CloseAd takes it
    // down.
    t.StepSeconds(2);
    ASSERT_TRUE(ads->OnScreen());
    EXPECT_TRUE(ads->OnScreen()->finished);
    EXPECT_EQ(ads->OnScreen()->Countdown(), 0);
    EXPECT_EQ(events.back().find("hidden"), std::string::npos);
    ads->ClickAd();
    Call([&] { ads->CloseAd(); });
    t.Step();
    // The click and the close were both made between two frames; they are delivered together in
    // the next one, in the order of the calls.
    EXPECT_NE(events[events.size() - 2].find("rewarded.clicked"), std::string::npos);
    EXPECT_NE(events.back().find("rewarded.hidden"), std::string::npos);
}

TEST_F(AdFixture, AFailedLoadCanBeRetried) {
    LocalAdSettings s = Settings();
    s.fillRate = 0;
    Make(s);
    Call([&] { ads->LoadInterstitial(INTER); });
    StepUntil("interstitial.loadFailed inter-unit NoFill");
    EXPECT_FALSE(ads->IsInterstitialReady(INTER));

    // Changes the running service instead of making a new one, so the retry also shows that a
    // failed load leaves the unit free to load again.
    ads->Settings().fillRate = 1;
    Call([&] { ads->LoadInterstitial(INTER); });
    StepUntil("interstitial.loaded inter-unit");
    EXPECT_TRUE(ads->IsInterstitialReady(INTER));
}

TEST_F(AdFixture, AFailedDisplayUsesUpTheAdAndAnotherShowWaitsItsTurn) {
    LoadReady(AdFormat::Interstitial, INTER);
    LoadReady(AdFormat::Rewarded, VIDEO);
    ads->ShowInterstitial(INTER);
    // The video is loaded, so the refusal is due only to the interstitial that holds the screen.
    Call([&] { ads->ShowRewardedAd(VIDEO); });
    t.Step();
    EXPECT_NE(events.back().find("rewarded.displayFailed video-unit AlreadyShowing"), std::string::npos);

    ads->CloseAd();
    LoadReady(AdFormat::Interstitial, INTER);
    ads->Settings().displayFailureRate = 1;
    ads->ShowInterstitial(INTER);
    t.Step();
    EXPECT_EQ(events.back(), At(Frame(), "interstitial.displayFailed inter-unit DisplayFailed"));
    EXPECT_FALSE(ads->OnScreen());
    // The ad never appeared but is spent all the same, so the unit must be loaded again before
    // another show.
    EXPECT_FALSE(ads->IsInterstitialReady(INTER));
}

TEST_F(AdFixture, TheSameSeedGivesTheSameFills) {
    auto fills = [&](std::uint64_t seed) {
        LocalAdSettings s = Settings();
        s.fillRate = 0.5;
        s.seed = seed;
        // A new service for each run, so that its random sequence starts again from the seed.
        Make(s);
        std::string outcomes;
        for (int i = 0; i < 16; ++i) {
            events.clear();
            ads->LoadInterstitial(INTER);
            // The fragment is cut short on purpose: it matches both loaded and loadFailed.
            StepUntil("interstitial.load");
            outcomes += events.back().find("loadFailed") != std::string::npos ? '-' : '+';
            // Uses up a filled ad so that the next round has to load a new one; the two frames let
            // the events of the show and close pass before the list is cleared.
            if (ads->IsInterstitialReady(INTER)) {
                ads->ShowInterstitial(INTER);
                ads->CloseAd();
                t.Step(2);
            }
        }
        return outcomes;
    };
    const std::string first = fills(11);
    EXPECT_EQ(fills(11), first);
    // Both outcomes must occur, or two equal strings would prove nothing about the seed.
    EXPECT_NE(first.find('+'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
}

TEST_F(AdFixture, TheBannerIsPlacedColouredAndShown) {
    ads->CreateBanner("banner-unit", BannerPosition::BottomCentre);
    ads->SetBannerBackgroundColor("banner-unit", Color::Clear());
    ads->ShowBanner("banner-unit");
    StepUntil("banner.loaded banner-unit");
    const std::vector<BannerView> banners = ads->Banners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].position, BannerPosition::BottomCentre);
    EXPECT_EQ(banners[0].background, Color::Clear());
    EXPECT_TRUE(banners[0].visible);
    EXPECT_TRUE(banners[0].loaded);

    // A unit that was never created gives one error, and the message names it by its fingerprint.
    ads->ShowBanner("never-created");
    EXPECT_EQ(t.ErrorCount(), 1u);
    EXPECT_TRUE(t.Logged("ShowBanner for banner (unit " + Platform::KeyFingerprint("never-created") + ")"));
}

} // namespace
