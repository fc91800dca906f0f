/*
 * Drives the ad managers and the analytics manager in a small three-object scene, stepping a test
 * world's clock so that loads, timeouts and retries happen in game time. A request enters through
 * AdManager, which checks the profile's interval timer, then AdMediationManager shows the ad and
 * holds the callback until a close, a timeout or the next frame. One group of tests uses the local
 * ad service with a chosen fill rate, the other a silent network whose events the test raises by
 * hand. In both, the services are in place before the scene loads.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/flow/Data.h"
#include "game/flow/UserManager.h"
#include "platform/sdk/Connection.h"
#include "platform/sdk/KeyFingerprint.h"
#include "platform/sdk/LocalAdService.h"
#include "platform/sdk/Services.h"
#include "platform/store/SaveStore.h"
#include "services/AdManager.h"
#include "services/AdMediationManager.h"
#include "services/AnalyticsEventManager.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestServices.h"
#include "tests/harness/TestWorld.h"

using namespace Orin;
using namespace Orin::Velmora;

namespace {

const char* kScene = R"({"objects": [
  {"name": "Users", "components": [{"type": "UserManager"}]},
  {"name": "Ads", "components": [{"type": "AdManager"}, {"type": "AdMediationManager"}]},
  {"name": "Analytics", "components": [{"type": "AnalyticsEventManager"}]}
]})";

struct AdGateway : ::testing::Test {
    Testing::ScratchDir scratch;
    Testing::TestWorld t;
    // Built from scratch, so it must stay declared after it.
    std::filesystem::path dir = scratch / "data";
    Platform::LocalAdService* ads = nullptr;

    void SetUp() override {
        // Fill() is virtual and gives the derived fixture's value here because SetUp runs after
        // construction; a call from the fixture's constructor would get 1.0.
        Testing::InstallServices(t.world, dir, Testing::QuickAdSettings({}, Fill()));
        ads = Platform::Services::Of(t.world).LocalAds();
        ASSERT_TRUE(t.LoadScene("Ads", kScene));
        t.Step(10); // start-up: the first loads arrive
    }
    virtual double Fill() const { return 1.0; }

    UserData& Profile() { return UserManager::Inst()->UserData(); }
    // Sets the timer to exactly the interval, which already counts as due.
    void MakeDue() { Profile().SetAdTimer(Orin::Data::LevelDesigns().adIntervalTime); }
};

// Only ten frames have passed, so the timer is short of the interval: the callback runs before the
// call returns, and neither an ad nor the seen count is touched.
TEST_F(AdGateway, NoInterstitialBeforeTheIntervalAndTheCallbackRunsInTheSameCall) {
    int runs = 0;
    AdManager::Inst()->ShowInterstitialAd([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(ads->OnScreen().has_value());
    EXPECT_EQ(Profile().seenInterstitialAdCount(), 0);
}

TEST_F(AdGateway, AShownInterstitialRunsTheCallbackOnceAfterItCloses) {
    MakeDue();
    int runs = 0;
    AdManager::Inst()->ShowInterstitialAd([&] { ++runs; });
    t.Step(5);
    EXPECT_TRUE(ads->OnScreen().has_value());
    EXPECT_EQ(runs, 0) << "displayed within the timeout: the game waits for the close";
    // Long enough for the ad to close by itself; the callback belongs to the close, not to the
    // display.
    t.StepSeconds(3);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(t.Logged("interstitialComplete (hidden) adUnit "));
}

TEST_F(AdGateway, ASecondRequestReplacesTheFirstCallback) {
    MakeDue();
    int first = 0, second = 0;
    AdManager::Inst()->ShowInterstitialAd([&] { ++first; });
    // Goes straight to the mediation manager because the first request has put the timer back to
    // 0. Through AdManager it would not be due, and its callback would run at once without
    // replacing the first.
    AdMediationManager::Inst()->ShowInterstitialAd([&] { ++second; });
    t.StepSeconds(4);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

struct AdGatewayWithoutFill : AdGateway {
    double Fill() const override { return 0.0; }
};

TEST_F(AdGatewayWithoutFill, FailedLoadsRetryWithCappedDoublingDelaysAndASuccessResetsThem) {
    // Cancels the retries left over from start-up, which would otherwise add loads and failures of
    // their own to the measured sequence.
    AdMediationManager* m = AdMediationManager::Inst();
    // One counter is shared by both formats: measure the interstitial alone, from a fresh count.
    m->CancelInvoke();
    m->retryAttempt = 0;
    std::vector<double> failedAt;
    Platform::Connection watch = ads->Events().interstitial.loadFailed.Connect(
        [&](std::string_view, const Platform::AdError&) { failedAt.push_back(t.world.GetClock().time); });
    m->LoadInterstitial();
    // The seven expected gaps add up to 190 seconds plus seven load times, so 400 seconds of game
    // time is ample and still ends the loop if the retries stop.
    while (failedAt.size() < 8 && t.world.GetClock().time < 400) {
        t.Step();
        // Done after every frame, so a rewarded retry never fires and never raises the shared
        // counter, which would make the interstitial's delays grow too fast.
        m->CancelInvoke("LoadRewardedAd");
    }
    ASSERT_EQ(failedAt.size(), 8u);
    // Eight failures give seven gaps. The delay is two to the power of the attempt, with the
    // exponent held at 6: the first failure waits 2 seconds, the sixth 64, and the seventh 64
    // again instead of 128.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(failedAt[i + 1] - failedAt[i], expected[i] + ads->Settings().loadSeconds, 0.1) << i;
    // From here loads succeed. The pending 64-second retry is cancelled so that the explicit load
    // below is the one that resets the counter.
    ads->Settings().fillRate = 1;
    m->CancelInvoke();
    m->LoadInterstitial();
    t.StepSeconds(0.5f);
    EXPECT_EQ(m->retryAttempt, 0) << "a successful load starts the sequence again";
}

// With no ad loaded, a due request still spends the interval: the seen count goes up by one and
// the timer returns to 0. The callback is put off to the next frame, so callers never see it run
// inside a due call.
TEST_F(AdGatewayWithoutFill, ADueButUnloadedInterstitialStillCountsAndContinuesNextFrame) {
    MakeDue();
    const int counted = Profile().seenInterstitialAdCount();
    int runs = 0;
    AdManager::Inst()->ShowInterstitialAd([&] { ++runs; });
    EXPECT_EQ(runs, 0) << "never inside the call once an ad was due";
    EXPECT_EQ(Profile().seenInterstitialAdCount(), counted + 1);
    EXPECT_EQ(Profile().adTimer(), 0);
    t.Step();
    EXPECT_EQ(runs, 1);
    // Runs well past the next frame to show that no later timer repeats the callback.
    t.Step(100);
    EXPECT_EQ(runs, 1);
}

TEST_F(AdGateway, ARewardedVideoClosedEarlyRunsNothingAndAWatchedOnePaysOnce) {
    ASSERT_TRUE(AdManager::Inst()->CanShowRewardAd());
    int paid = 0;
    Profile().SetAdTimer(12);
    AdManager::Inst()->ShowRewardAd([&] { ++paid; });
    EXPECT_EQ(Profile().adTimer(), 0) << "a video restarts the interstitial timer";
    t.Step(3);
    // Closes the video after three frames, before it has earned the reward, so the callback is
    // dropped rather than delayed.
    ads->CloseAd();
    t.StepSeconds(1);
    EXPECT_EQ(paid, 0);

    // Gives the next video time to load; the check below confirms that it is ready.
    t.StepSeconds(1);
    ASSERT_TRUE(AdManager::Inst()->CanShowRewardAd());
    AdManager::Inst()->ShowRewardAd([&] { ++paid; });
    t.StepSeconds(4);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdGateway, AfterThreeReloadsOneEventReachesExactlyOneLiveHandler) {
    for (int i = 0; i < 3; ++i) {
        t.world.Scenes().ReloadActive();
        t.Step(10);
    }
    MakeDue();
    int runs = 0;
    AdManager::Inst()->ShowInterstitialAd([&] { ++runs; });
    t.StepSeconds(4);
    EXPECT_EQ(runs, 1);
    // The callback count alone could miss handlers left by earlier scenes, since they may hold no
    // callback. Each would still write its own line, so a single line shows that one handler
    // received the event.
    EXPECT_EQ(t.LogCount("interstitialComplete (hidden) adUnit "), 1u);
}

TEST_F(AdGateway, TheBaseParametersBeforeAChoice) {
    // The order matters as well as the names: the checks below pick Stage, Car and TotalPlayTime
    // by their indexes 1, 2 and 4.
    const auto p = AnalyticsEventManager::Inst()->GetAchievementParametersBase();
    ASSERT_EQ(p.size(), 12u);
    const char* names[] = {"UDID",
                           "Stage",
                           "Car",
                           "Recipe",
                           "TotalPlayTime",
                           "TotalGetMoney",
                           "LevelPlayTime",
                           "UnlockedWCoinCount",
                           "UnlockedWAdCount",
                           "UnlockedCount",
                           "SeenIntersAdCount",
                           "SeenRewardAdCount"};
    for (std::size_t i = 0; i < p.size(); ++i) EXPECT_EQ(p[i].name, names[i]);
    EXPECT_EQ(std::get<std::string>(p[2].value), "null");
    EXPECT_TRUE(std::holds_alternative<double>(p[4].value));
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(p[1].value));

    const int before = Profile().seenRewardAdCount();
    AnalyticsEventManager::Inst()->SendEventRewardAdComplete(AnalyticsEventManager::RewardAdType::Haggle);
    // Sending the event is itself what raises the profile's count, and the log line carries the
    // value after the increase.
    EXPECT_EQ(Profile().seenRewardAdCount(), before + 1);
    EXPECT_TRUE(t.Logged("seenRewardAdCount = " + std::to_string(before + 1)));
}

// A network whose interstitial is always ready but that reports nothing by itself: the test raises its
// events when it wants them.
class SilentNetwork final : public Platform::AdService {
public:
    int shown = 0;
    void SetSdkKey(std::string_view) override {}
    void Initialize() override {}
    // Reporting itself initialized and ready sends a due request down the path that shows an ad.
    bool IsInitialized() const override { return true; }
    void LoadInterstitial(std::string_view) override {}
    bool IsInterstitialReady(std::string_view) const override { return true; }
    void ShowInterstitial(std::string_view) override { ++shown; }
    void LoadRewardedAd(std::string_view) override {}
    bool IsRewardedAdReady(std::string_view) const override { return false; }
    void ShowRewardedAd(std::string_view) override {}
    void CreateBanner(std::string_view, Platform::BannerPosition) override {}
    void SetBannerBackgroundColor(std::string_view, Platform::Color) override {}
    void ShowBanner(std::string_view) override {}
    void HideBanner(std::string_view) override {}
    void ShowMediationDebugger() override {}
};

// Makes the event payload; the unit name is the one whose fingerprint the timeout test looks for
// in the log.
Platform::AdInfo Interstitial() {
    Platform::AdInfo info;
    info.adUnitId = "local-interstitial";
    return info;
}

struct AdGatewayOverASilentNetwork : ::testing::Test {
    Testing::TestWorld t;
    SilentNetwork* network = nullptr;
    void SetUp() override {
        auto silent = std::make_unique<SilentNetwork>();
        network = silent.get();
        // Ownership moves to the services, leaving network as a plain pointer for the tests. This
        // comes before the scene loads so that the managers connect to this network's events.
        Platform::Services::Of(t.world).Replace(std::move(silent));
        ASSERT_TRUE(t.LoadScene("Ads", kScene));
        t.Step();
        UserManager::Inst()->UserData().SetAdTimer(Orin::Data::LevelDesigns().adIntervalTime);
    }
};

TEST_F(AdGatewayOverASilentNetwork, ADisplayNeverReportedLetsTheGameGoOnAfterOneSecondAndOnlyOnce) {
    int runs = 0;
    AdManager::Inst()->ShowInterstitialAd([&] { ++runs; });
    ASSERT_EQ(network->shown, 1);
    const double start = t.world.GetClock().time;
    while (runs == 0 && t.world.GetClock().time - start < 3) t.Step();
    EXPECT_EQ(runs, 1);
    // No displayed event was raised, so the timeout releases the game. The tolerance is 1.5 / 30 =
    // 0.05 seconds, as the clock moves in whole frames.
    EXPECT_NEAR(t.world.GetClock().time - start, AdMediationManager::INTERSTITIAL_TIMEOUT_SEC, 1.5 / 30);
    // The ad closes after all: its late event must not run the callback a second time.
    network->Events().interstitial.hidden.Emit(Interstitial());
    t.Step(3);
    EXPECT_EQ(runs, 1);
    // The unit is named by its fingerprint only.
    EXPECT_TRUE(t.Logged("interstitialComplete (hidden) adUnit " + Platform::KeyFingerprint("local-interstitial")));
}

TEST_F(AdGatewayOverASilentNetwork, ADisplayReportedInTimeWaitsForTheClose) {
    int runs = 0;
    AdManager::Inst()->ShowInterstitialAd([&] { ++runs; });
    network->Events().interstitial.displayed.Emit(Interstitial());
    // Twice the one-second timeout, so a timer still running after the displayed event would have
    // run the callback.
    t.StepSeconds(2);
    EXPECT_EQ(runs, 0) << "on screen: the timeout does not cut it short";
    network->Events().interstitial.hidden.Emit(Interstitial());
    t.Step();
    EXPECT_EQ(runs, 1);
}

TEST_F(AdGatewayOverASilentNetwork, ASecondRequestBeforeTheFirstCallbackReplacesIt) {
    int first = 0, second = 0;
    AdManager::Inst()->ShowInterstitialAd([&] { ++first; });
    // The first request reset the timer; without this the second would not be due and would never
    // reach the network.
    UserManager::Inst()->UserData().SetAdTimer(Orin::Data::LevelDesigns().adIntervalTime);
    AdManager::Inst()->ShowInterstitialAd([&] { ++second; });
    EXPECT_EQ(network->shown, 2);
    // Neither ad is reported as displayed, so the timeout runs the second callback during this
    // wait. The hidden event that follows must not run it again.
    t.StepSeconds(2);
    network->Events().interstitial.hidden.Emit(Interstitial());
    t.Step(3);
    EXPECT_EQ(first, 0) << "replaced before it ran";
    EXPECT_EQ(second, 1);
}

} // namespace
