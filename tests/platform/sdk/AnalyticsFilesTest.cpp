/*
 * Tests what the local analytics, design analytics and attribution services write to their files,
 * and that keys and ad units appear there and in the log only as fingerprints. Each test gives a
 * service a scratch folder, makes calls, then reads the file back as one JSON value per line and
 * checks the lines by position, so the order of the calls matters. A fixed clock makes the written
 * time predictable. Tests with ads also step the world, because loading, showing and closing an ad
 * take place over its frames. The last test installs the services together and searches everything
 * they wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/sdk/KeyFingerprint.h"
#include "platform/sdk/LocalAdService.h"
#include "platform/sdk/LocalAnalyticsService.h"
#include "platform/sdk/LocalAttributionService.h"
#include "platform/sdk/LocalDesignAnalyticsService.h"
#include "platform/sdk/Services.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Json = nlohmann::json;

namespace {

constexpr std::int64_t NOW_MS = 1714567296789; // 2024-05-01T12:41:36.789Z
// Handed to the services as their clock, so the time in a line can be compared exactly.
std::int64_t FixedNow() { return NOW_MS; }

// Json::parse throws on a line that is not complete JSON, which fails the calling test, so reading
// the file is itself a check of its format.
std::vector<Json> JsonLines(const Testing::ScratchDir& dir, const char* file) {
    std::vector<Json> out;
    for (const std::string& line : dir.Lines(file)) out.push_back(Json::parse(line));
    return out;
}

TEST(AnalyticsFile, OneLinePerEventWithItsParametersInOrderAndTyped) {
    Testing::TestWorld t;
    Testing::ScratchDir dir;
    LocalAnalyticsService analytics(dir.Path(), FixedNow);
    // One value of each kind, with the awkward ones among them: 1 << 40 does not fit 32 bits, the
    // text "null" must not turn into a JSON null, and 0.0 must not turn into an integer.
    const std::vector<AnalyticsParameter> params = {{"UDID", std::string("abc")}, {"Stage", 3},
                                                    {"TotalPlayTime", 12.5},      {"Big", std::int64_t{1} << 40},
                                                    {"Car", std::string("null")}, {"Zero", 0.0}};
    analytics.LogEvent(AnalyticsEvents::LEVEL_UP, params);
    analytics.LogEvent("level_retry", {});

    const std::vector<Json> lines = JsonLines(dir, LocalAnalyticsService::FILE_NAME);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level_up");
    EXPECT_EQ(lines[0]["time"], "2024-05-01T12:41:36.789Z");
    // JSON arrays compare element by element, so this fixes the order of the parameters as well as
    // their types and values.
    const Json expected = Json::parse(R"([
        {"name": "UDID", "type": "text", "value": "abc"},
        {"name": "Stage", "type": "int", "value": 3},
        {"name": "TotalPlayTime", "type": "double", "value": 12.5},
        {"name": "Big", "type": "int", "value": 1099511627776},
        {"name": "Car", "type": "text", "value": "null"},
        {"name": "Zero", "type": "double", "value": 0.0}])");
    // This comparison treats 0 and 0.0 as equal numbers, so it cannot tell whether the zero kept
    // its type; that takes the separate check that follows.
    EXPECT_EQ(lines[0]["params"], expected);
    // A double that happens to be whole stays a double on the wire.
    EXPECT_TRUE(lines[0]["params"][5]["value"].is_number_float());
    EXPECT_EQ(lines[1]["event"], "level_retry");
    // An event without parameters still has the field, as an empty array.
    EXPECT_EQ(lines[1]["params"], Json::array());

    ASSERT_EQ(analytics.Recent().size(), 2u);
    // The event is also kept in memory with typed values, where the plain int 3 has been widened
    // to 64 bits.
    EXPECT_EQ(analytics.Recent()[0].parameters[1].value, AnalyticsValue(std::int64_t{3}));
}

TEST(AnalyticsFile, TextThatIsNotUtf8IsWrittenNotRefused) {
    Testing::TestWorld t;
    Testing::ScratchDir dir;
    LocalAnalyticsService analytics(dir.Path(), FixedNow);
    // The bytes 0xff and 0xfe occur in no valid UTF-8 text, and the JSON library's dump throws on
    // such text by default.
    const std::vector<AnalyticsParameter> params = {{"Item", std::string("bad\xff\xfe")}};
    analytics.LogEvent(AnalyticsEvents::PURCHASE, params);
    const std::vector<Json> lines = JsonLines(dir, LocalAnalyticsService::FILE_NAME);
    ASSERT_EQ(lines.size(), 1u);
    // Looks at the readable start only, leaving open what stands in for the two bad bytes.
    EXPECT_EQ(lines[0]["params"][0]["value"].get<std::string>().substr(0, 3), "bad");
}

TEST(AnalyticsFile, AFolderThatCannotBeWrittenIsLoggedOnce) {
    Testing::TestWorld t;
    Testing::ScratchDir dir;
    // A regular file stands where the folder should be, so nothing can be created below it,
    // whatever permissions the test runs with. The temporary stream closes at the end of the
    // statement, so the file is there before the service starts.
    std::ofstream(dir.Path() / "file") << "not a folder";
    LocalAnalyticsService analytics(dir.Path() / "file", FixedNow);
    analytics.LogEvent(AnalyticsEvents::SEARCH, {});
    analytics.LogEvent(AnalyticsEvents::SEARCH, {});
    EXPECT_EQ(t.ErrorCount(), 1u);
    // A failed write loses only the line: both events are still remembered.
    EXPECT_EQ(analytics.Recent().size(), 2u);
}

TEST(DesignAnalyticsFile, CallsDesignEventsAndEveryAdRevenueOnce) {
    Testing::TestWorld t;
    Testing::ScratchDir dir;
    LocalAdSettings settings;
    // Short times let the ad load and leave the screen within the few steps below.
    settings.loadSeconds = 0;
    settings.onScreenSeconds = 0.1;
    LocalAdService ads(t.world, settings);
    LocalDesignAnalyticsService design(dir.Path(), FixedNow);
    design.Initialize();
    design.SubscribeToAdRevenue(ads);
    design.SubscribeToAdRevenue(ads); // a reloaded scene subscribes again
    design.DesignEvent("GameClear", 0.1f);

    ads.LoadInterstitial("i");
    // Gives the ad frames to finish loading before it is shown.
    t.Step(3);
    ads.ShowInterstitial("i");
    t.Step(10);

    const std::vector<Json> lines = JsonLines(dir, LocalDesignAnalyticsService::FILE_NAME);
    // One initialize, two subscriptions, one design event and one revenue line. A service that
    // listened twice would write the revenue again and make it six.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["call"], "initialize");
    EXPECT_EQ(lines[1]["call"], "subscribe_ad_revenue");
    EXPECT_EQ(lines[3]["call"], "design_event");
    EXPECT_EQ(lines[3]["event"], "GameClear");
    // An exact comparison on purpose: 0.1f widened to a double is about 0.1000000015, so the file
    // has to carry the float's short decimal form.
    EXPECT_EQ(lines[3]["value"].get<double>(), 0.1);
    EXPECT_EQ(lines[4]["call"], "ad_revenue");
    EXPECT_EQ(lines[4]["format"], "Interstitial");
    EXPECT_EQ(lines[4]["adUnitFingerprint"], KeyFingerprint("i"));
    EXPECT_FALSE(lines[4].contains("adUnit")) << "the unit itself is not written";
    EXPECT_DOUBLE_EQ(lines[4]["revenue"].get<double>(), LocalAdService::INTERSTITIAL_REVENUE);
}

TEST(AttributionFile, AnInstancePerKeyThatConnects) {
    Testing::TestWorld t;
    Testing::ScratchDir dir;
    LocalAttributionService attribution(dir.Path(), FixedNow);
    AttributionInstance& a = attribution.Instance("key-one");
    // Compares addresses: the same key gives the same instance, so state is not split between
    // callers.
    EXPECT_EQ(&attribution.Instance("key-one"), &a);
    EXPECT_NE(&attribution.Instance("key-two"), &a);
    a.Connect();
    a.Connect();
    // Counts calls to Connect, not connected instances.
    EXPECT_EQ(attribution.ConnectCount(), 2);
    const std::vector<Json> lines = JsonLines(dir, LocalAttributionService::FILE_NAME);
    // Each of the three Instance calls writes a line, the repeated key included, and the two
    // connects follow: 0 and 1 are for key-one, 2 for key-two, 3 and 4 the connects.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3]["call"], "connect");
    EXPECT_EQ(lines[3]["keyFingerprint"], lines[0]["keyFingerprint"]);
    EXPECT_NE(lines[2]["keyFingerprint"], lines[0]["keyFingerprint"]);
}

// Drives the services through their ordinary and refused paths, so that as many kinds of line as
// possible are written, then looks for the raw identifiers in the files and in the log.
TEST(ServiceKeys, NeverReachAFileOrTheLogInTheClear) {
    Testing::TestWorld t;
    Testing::ScratchDir dir;
    const std::string adKey = "AD-KEY-5f2b9c0e7d";
    const std::string attributionKey = "ATTR-KEY-0c9d8e7f";
    // Ad units are the publisher's identifiers too.
    const std::string interstitialUnit = "INTER-UNIT-7a1e";
    const std::string rewardedUnit = "REWARD-UNIT-3c9b";
    const std::string bannerUnit = "BANNER-UNIT-e40d";
    ServiceSettings settings;
    // Puts the services' files in the scratch folder, which is what the search below walks
    // through.
    settings.dataDir = dir.Path();
    settings.ads.loadSeconds = 0;
    settings.ads.onScreenSeconds = 0.5;
    Services& services = Services::Install(t.world, settings);
    services.Ads().SetSdkKey(adKey);
    services.Ads().Initialize();
    services.DesignAnalytics().Initialize();
    services.DesignAnalytics().SubscribeToAdRevenue(services.Ads());
    services.Attribution().Instance(attributionKey).Connect();
    services.Analytics().LogEvent(AnalyticsEvents::LEVEL_START, {});
    services.DeviceId().Identifier();
    services.Ads().CreateBanner(bannerUnit, BannerPosition::BottomCentre);
    services.Ads().ShowBanner(bannerUnit);
    services.Ads().HideBanner("NEVER-CREATED-UNIT-51f0"); // an error line that names a unit
    services.Ads().LoadInterstitial(interstitialUnit);
    services.Ads().LoadRewardedAd(rewardedUnit);
    t.Step(3);
    services.Ads().ShowMediationDebugger();
    services.Ads().ShowInterstitial(interstitialUnit);
    services.Ads().ShowInterstitial(interstitialUnit); // refused: already on screen
    // Long enough for the interstitial to leave the screen; the rewarded ad could not be shown
    // over it.
    t.Step(30);
    services.Ads().ShowRewardedAd(rewardedUnit);
    t.Step(3);
    services.LocalAds()->CloseAd(); // before its reward
    t.Step(30);

    const std::string secrets[] = {adKey,        attributionKey, interstitialUnit,
                                   rewardedUnit, bannerUnit,     "NEVER-CREATED-UNIT-51f0"};
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        // Read takes a path relative to the scratch folder, while the iterator gives full ones.
        const std::string text = dir.Read(std::filesystem::relative(entry.path(), dir.Path()));
        for (const std::string& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << entry.path();
    }
    // Keeps the search from passing because there was nothing to search.
    EXPECT_GE(files, 3u);
    for (const std::string& secret : secrets) EXPECT_FALSE(t.Logged(secret)) << secret;
    // Likewise for the log: the identifiers must be replaced by fingerprints, not be absent
    // because nothing was logged.
    EXPECT_TRUE(t.Logged("fingerprint"));
    // The lines still tell the units apart.
    EXPECT_TRUE(t.Logged("showing interstitial (unit " + KeyFingerprint(interstitialUnit) + ")"));
    EXPECT_TRUE(t.Logged("rewarded video (unit " + KeyFingerprint(rewardedUnit) + ") closed before its reward"));
    EXPECT_TRUE(t.Logged("banner (unit " + KeyFingerprint(bannerUnit) + ")"));
}

} // namespace
