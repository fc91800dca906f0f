// The service gateways in the shipped level scene, over the stand-ins that write to the data folder as the
// game does: the event lines and their parameters, the interstitial pacing of the shipped tuning, the
// reminder, and event delivery after reloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "game/flow/Data.h"
#include "platform/sdk/LocalAdService.h"
#include "platform/sdk/NotificationStore.h"
#include "platform/sdk/WallClock.h"
#include "services/AdManager.h"
#include "services/AnalyticsEventManager.h"
#include "tests/game/flow/RealLevelScene.h"

using namespace Orin;
using namespace Orin::Velmora;

namespace {

using ServicesInLevel = RealLevel::Scene;

// Runs parallel to BASE_TYPES: the same index gives a parameter's name and its type tag, so a
// change to one table needs the same change in the other.
const char* const BASE_NAMES[] = {"UDID",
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
const char* const BASE_TYPES[] = {"text",   "int", "text", "text", "double", "int",
                                  "double", "int", "int",  "int",  "int",    "int"};

/// Every line of the event file carries the base set in order with its types, then `extra` (name, type).
void ExpectBaseThen(const nlohmann::json& event, const char* extraName = nullptr, const char* extraType = nullptr) {
    // Adds the whole event to the message of any failure below, since an index alone would not
    // tell which line of the file was wrong.
    SCOPED_TRACE(event.dump());
    const auto& params = event["params"];
    // A fatal check in a helper leaves only the helper, not the test that called it. Callers must
    // therefore check the size again before they index the extra parameter.
    ASSERT_EQ(params.size(), 12u + (extraName ? 1 : 0));
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(params[i]["name"], BASE_NAMES[i]) << i;
        EXPECT_EQ(params[i]["type"], BASE_TYPES[i]) << i;
    }
    // The extra parameter follows the twelve base ones, at index 12. A null extraName means that
    // the event has none, and the size check has then already required exactly twelve.
    if (extraName) {
        EXPECT_EQ(params[12]["name"], extraName);
        EXPECT_EQ(params[12]["type"], extraType);
    }
}

TEST_F(ServicesInLevel, EachEventIsOneLineInTheDataFolderWithItsParametersInOrderAndTyped) {
    Start();
    AnalyticsEventManager& analytics = *AnalyticsEventManager::Inst();
    // The pair is written as one text item, QX_Pair_Audi_CarBase, while the garage call below
    // writes its number 2 as an int under the same parameter name, Item.
    analytics.SendEventUnlockPart({CarType::Audi, PartType::CarBase});
    analytics.SetdEventUnlockGarageParts(2);
    analytics.SendEventRewardAdComplete(AnalyticsEventManager::RewardAdType::Color);
    analytics.SendEventItemScroll();

    // The level start and section 0 come first, in the order the scene starts its controllers.
    auto events = Events();
    // Two events from the start of the level and one for each of the four calls above.
    ASSERT_EQ(events.size(), 6u);
    // Puts level_start ahead of level_up whichever was written first. The range covers just these
    // two events, so the four sent by the test must still appear in the order they were sent.
    std::stable_partition(events.begin(), events.begin() + 2,
                          [](const nlohmann::json& e) { return e["event"] == "level_start"; });
    struct Expected {
        const char* event;
        const char* extraName;
        const char* extraType;
        nlohmann::json extraValue;
    };
    // Listed in file order after the partition. Rows without an extra parameter leave its name
    // null, and their value is then not compared.
    const Expected expected[] = {
        {"level_start", nullptr, nullptr, nullptr},           {"level_up", "Section", "int", 0},
        {"purchase", "Item", "text", "QX_Pair_Audi_CarBase"}, {"select_content", "Item", "int", 2},
        {"view_promotion", "RewardType", "text", "Color"},    {"search", nullptr, nullptr, nullptr},
    };
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(expected[i].event);
        EXPECT_EQ(events[i]["event"], expected[i].event);
        EXPECT_TRUE(events[i]["time"].is_string());
        ExpectBaseThen(events[i], expected[i].extraName, expected[i].extraType);
        // Guards the index when the size check inside ExpectBaseThen has failed, because the loop
        // carries on after that.
        if (expected[i].extraName && events[i]["params"].size() == 13) {
            EXPECT_EQ(events[i]["params"][12]["value"], expected[i].extraValue);
        }
    }
    // The device identifier is the one kept in the data folder.
    std::ifstream idFile(dir / "device-id");
    // Reads the first line of the file without its line end, so it can be compared directly with
    // the UDID parameter.
    std::string id;
    std::getline(idFile, id);
    EXPECT_EQ(Param(events[0], "UDID"), id);
}

TEST_F(ServicesInLevel, CarIsNullBeforeAChoiceRecipeNoneOnceTheFlowRunsAndTheRewardCountIncludesTheVideo) {
    Start();
    // This event is written while the level starts, before any car is chosen, so it shows the
    // starting values: no car, recipe None, stage 1 and 1000 money.
    const auto section0 = EventsNamed("level_up");
    ASSERT_EQ(section0.size(), 1u);
    EXPECT_EQ(Param(section0[0], "Car"), "null");
    EXPECT_EQ(Param(section0[0], "Recipe"), "None");
    EXPECT_EQ(Param(section0[0], "Stage"), 1);
    EXPECT_EQ(Param(section0[0], "TotalGetMoney"), 1000);

    // The interstitial count comes first, then the reward count. Each event raises its own count
    // before its parameters are collected, so 4 becomes 5 in ad_impression and 6 becomes 7 in
    // view_promotion.
    Profile().SetSeenAdCounts(4, 6);
    AnalyticsEventManager::Inst()->SendEventRewardAdComplete(AnalyticsEventManager::RewardAdType::FreeMoney);
    AnalyticsEventManager::Inst()->SendEventInterstitialAdComplete();
    const auto reward = EventsNamed("view_promotion");
    ASSERT_EQ(reward.size(), 1u);
    EXPECT_EQ(Param(reward[0], "SeenRewardAdCount"), 7) << "the video that paid out is counted";
    EXPECT_EQ(Param(reward[0], "RewardType"), "FreeMoney");
    const auto impression = EventsNamed("ad_impression");
    ASSERT_EQ(impression.size(), 1u);
    EXPECT_EQ(Param(impression[0], "SeenIntersAdCount"), 5);
    EXPECT_TRUE(t.Logged("seenRewardAdCount = 7"));
}

TEST_F(ServicesInLevel, TheFirstInterstitialWaitsForTheShippedIntervalOfPlay) {
    Start();
    const float interval = Data::LevelDesigns().adIntervalTime;
    // The first request below relies on a fresh profile not being due, which a very short interval
    // would not guarantee.
    ASSERT_GT(interval, 1);
    Platform::LocalAdService& ads = *Platform::Services::Of(t.world).LocalAds();
    int runs = 0;
    AdManager::Inst()->ShowInterstitialAd([&] { ++runs; });
    EXPECT_EQ(runs, 1) << "not due on a fresh install: the callback runs inside the call";
    EXPECT_FALSE(ads.OnScreen().has_value());

    // The timer grows with play; the extra tenth of a second keeps frame rounding from leaving it
    // just below the interval.
    t.StepSeconds(interval + 0.1f);
    ASSERT_GE(Profile().adTimer(), interval);
    AdManager::Inst()->ShowInterstitialAd([&] { ++runs; });
    EXPECT_EQ(runs, 1) << "due: the callback waits for the ad";
    EXPECT_EQ(Profile().adTimer(), 0);
    // Waits for the callback instead of a fixed time, because the close depends on the ad
    // service's settings; five seconds is the limit.
    ASSERT_TRUE(StepUntil([&] { return runs == 2; }, 5));
    // The request that was not due wrote no impression, so the single event belongs to the ad that
    // was shown.
    EXPECT_EQ(EventsNamed("ad_impression").size(), 1u);
}

TEST_F(ServicesInLevel, AfterThreeReloadsAnAdEventReachesExactlyOneLiveHandler) {
    Start();
    for (int i = 0; i < 3; ++i) {
        // The handle turns false once its object is destroyed, while Inst() gives whichever
        // manager is current. Waiting on both tells a finished reload from the moment when the old
        // manager is still there.
        const Platform::Handle<AdManager> before(AdManager::Inst());
        Flow()->RetryLevel();
        ASSERT_TRUE(StepUntil([&] { return !before && AdManager::Inst(); }, 2));
        t.Step(10); // the new wrapper's first loads arrive
    }
    Profile().SetAdTimer(Data::LevelDesigns().adIntervalTime);
    int runs = 0;
    AdManager::Inst()->ShowInterstitialAd([&] { ++runs; });
    // Time for the ad to show and close, so that any handler left from an earlier load would also
    // have logged the close.
    t.StepSeconds(4);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(t.LogCount("interstitialComplete (hidden) adUnit "), 1u);
    // The first load and three reloads make four; the event file keeps its lines across reloads.
    EXPECT_EQ(EventsNamed("level_start").size(), 4u) << "one per load";
}

TEST_F(ServicesInLevel, TheReminderIsScheduledOnceADayLessTenMinutesAheadWithOneOfTheShippedTexts) {
    const auto& design = Data::LevelDesigns();
    // The stage is stored before Start so that the level loads with a profile already at the stage
    // where the reminder is scheduled.
    StoreProfile([&](UserData& u) { u.SetStage(design.pushAtStage); });
    Start();
    // Twice, as two vehicle choices at that stage would: clearing first leaves one pending.
    for (int i = 0; i < 2; ++i) {
        if (Car* car = Flow()->GetCar(CarType::Cadillac_Escalade)) Flow()->SetChosenCar(car);
        // Taken just before the call that schedules the reminder, so the difference checked below
        // holds only the delay and the time the call took.
        const std::int64_t now = Platform::SystemNowMs();
        Flow()->StartMoveRear();
        // A new store reads the file back, so the check covers what was saved and not just what
        // the running service holds.
        const auto pending = Platform::NotificationStore(dir).Load().scheduled;
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_EQ(pending[0].channelId, "velmora");
        EXPECT_EQ(pending[0].content.title, "Velmora");
        EXPECT_EQ(pending[0].content.badgeNumber, 1);
        EXPECT_NE(std::find(design.pushTexts.begin(), design.pushTexts.end(), pending[0].content.text),
                  design.pushTexts.end())
            << pending[0].content.text;
        // A day less ten minutes is 86400 - 600 = 85800 seconds, turned into milliseconds. The
        // tolerance of 5000 allows five seconds for a slow run.
        EXPECT_NEAR(static_cast<double>(pending[0].fireTimeMs - now), 85800.0 * 1000, 5000);
    }
}

// A notifications.json from outside, due long ago (the earliest time a 64-bit number holds), repeating every
// millisecond, with the largest id and a title that tries to start a log line of its own. It used to be shown
// in every frame, each showing kept and the whole file rewritten, until play slowed to a crawl.
TEST_F(ServicesInLevel, AHostileNotificationFileNeitherStallsPlayNorForgesALogLine) {
    // In a raw string the \n of the title stays as two characters, a valid JSON escape. It becomes
    // a real line break only when the file is parsed, which is what the log check needs.
    std::ofstream(dir / Platform::NotificationStore::FILE_NAME)
        << R"({"version": 1, "nextId": 2147483647, "scheduled": [{"id": 2147483647, "channel": "velmora",)"
        << R"( "fireTimeMs": -9223372036854775808, "repeatIntervalSeconds": 0.001,)"
        << R"( "title": "Velmora\nnotification: forged", "text": "x"}]})";
    // Installs the services again with the same settings, now that the file exists, so that they
    // start from its contents.
    Platform::Services::Install(t.world, Platform::Services::Of(t.world).Settings());
    const auto& design = Data::LevelDesigns();
    StoreProfile([&](UserData& u) { u.SetStage(design.pushAtStage); });
    Start();
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2)); // more than a repeat step between frames
        t.Step();
    }
    EXPECT_EQ(t.LogCount("notification: Velmora"), 1u) << "shown once, then not again within a minute";
    // Searching backwards from position 0 matches only at the start of a line. The forged text may
    // appear inside the title's own line, but no line may begin with it.
    for (const Platform::LogLine& line : t.Logs().Lines())
        EXPECT_NE(line.text.rfind("notification: forged", 0), 0u) << line.text;
    // A record kept for each showing would make the file grow with every frame; the limit of 4096
    // bytes shows that it stays small.
    EXPECT_LT(std::filesystem::file_size(dir / Platform::NotificationStore::FILE_NAME), 4096u);

    // The game's own reminder replaces it, as it always does.
    if (Car* car = Flow()->GetCar(CarType::Cadillac_Escalade)) Flow()->SetChosenCar(car);
    Flow()->StartMoveRear();
    const auto pending = Platform::NotificationStore(dir).Load().scheduled;
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].content.title, "Velmora");
    // The new reminder takes over neither the old repeat interval nor an id beyond the limit,
    // although the file's nextId was already the largest 32-bit signed number.
    EXPECT_FALSE(pending[0].content.repeatIntervalSeconds);
    EXPECT_LE(pending[0].id, Platform::NotificationStore::MAX_ID);
}

TEST_F(ServicesInLevel, KeysReachTheServicesOnlyAsFingerprints) {
    Start();
    t.Step(5);
    const auto attribution = RealLevel::JsonLines(dir / "attribution.jsonl");
    // The start of the level makes both calls, instance before connect, and later lines may
    // follow.
    ASSERT_GE(attribution.size(), 2u);
    EXPECT_EQ(attribution[0]["call"], "instance");
    EXPECT_EQ(attribution[1]["call"], "connect");
    // A pause followed by a resume stands for a trip to the background; the resume adds another
    // connect as the file's last line.
    Platform::Services::Of(t.world).Lifecycle().RaisePause(true);
    Platform::Services::Of(t.world).Lifecycle().RaisePause(false);
    EXPECT_EQ(RealLevel::JsonLines(dir / "attribution.jsonl").back()["call"], "connect")
        << "back in the foreground: connected again";

    // These are the keys of the shipped tuning, read through the same accessors as the game's
    // data, so the search follows any change to them.
    const std::string keys[] = {Data::attributionIDs().attributionSDK_Key, Data::mediationAdIDs().mediationSDK_Key};
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration. The binary mode above leaves the bytes unchanged for the search.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& key : keys) EXPECT_EQ(bytes.find(key), std::string::npos) << entry.path();
    }
    // The log is searched for the same keys, since a service could keep its files free of them and
    // still print one.
    for (const auto& line : t.Logs().Lines())
        for (const std::string& key : keys) EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
}

} // namespace
