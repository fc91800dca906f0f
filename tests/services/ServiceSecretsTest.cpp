// The publisher's SDK keys and ad unit identifiers come from the tuning data and go to the services only:
// the game's start-up and a round of ads leave them in no log line and no file of the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/flow/Data.h"
#include "game/flow/UserManager.h"
#include "platform/sdk/KeyFingerprint.h"
#include "platform/sdk/LocalAdService.h"
#include "platform/sdk/Services.h"
#include "platform/store/SaveStore.h"
#include "services/AdManager.h"
#include "services/DesignEventManager.h"
#include "services/LocalPushNotification.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestServices.h"
#include "tests/harness/TestWorld.h"

using namespace Orin;
using namespace Orin::Velmora;
namespace fs = std::filesystem;

namespace {

const char* SCENE = R"({"objects": [
  {"name": "Users", "components": [{"type": "UserManager"}]},
  {"name": "Ads", "components": [{"type": "AdManager"}, {"type": "AdMediationManager"},
                                 {"type": "ShowMediationDebugger"}]},
  {"name": "Analytics", "components": [{"type": "AnalyticsEventManager"}, {"type": "DesignEventManager"},
                                       {"type": "AttributionManager"}]}
]})";

/// Every identifier of the tuning data, each distinct enough that a stray copy cannot hide.
Data SecretData() {
    Data d;
    auto& ids = d._mediationAdIDs;
    ids.mediationSDK_Key = "sdk-key-Q7f3kR9x";
    ids.mediationReport_Key = "report-key-W2m8";
    ids.mediationEvent_Key = "event-key-Z5n1";
    ids.mediationAdReview_Key = "review-key-H4b6";
    ids.mediationInterstitialAdId = "inter-unit-P3c7";
    ids.mediationRewardAdId = "reward-unit-L9d2";
    ids.mediationBannerAdId = "banner-unit-T6e4";
    ids.ios_MediationInterstitialAdId = "ios-inter-unit-A1";
    ids.ios_MediationRewardAdId = "ios-reward-unit-B2";
    ids.ios_MediationBannerAdId = "ios-banner-unit-C3";
    d._attributionIDs.attributionSDK_Key = "attribution-key-Y8g5";
    return d;
}

std::vector<std::string> Secrets(const Data& d) {
    const auto& ids = d._mediationAdIDs;
    return {ids.mediationSDK_Key,
            ids.mediationReport_Key,
            ids.mediationEvent_Key,
            ids.mediationAdReview_Key,
            ids.mediationInterstitialAdId,
            ids.mediationRewardAdId,
            ids.mediationBannerAdId,
            ids.ios_MediationInterstitialAdId,
            ids.ios_MediationRewardAdId,
            ids.ios_MediationBannerAdId,
            d._attributionIDs.attributionSDK_Key};
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ServiceSecrets, StartUpAndARoundOfAdsLeaveNoKeyOrAdUnitInTheLogOrTheDataFolder) {
    const Testing::ScratchDir scratch;
    Testing::TestWorld t;
    const fs::path dir = scratch / "data";
    const Data data = SecretData();
    Data::Override(std::make_shared<const Data>(data));
    Platform::ServiceSettings settings = Testing::Settings(dir);
    settings.ads.loadSeconds = 0.1;
    settings.ads.onScreenSeconds = 1.0;
    Platform::Services& services = Testing::InstallServices(t.world, dir, settings);
    ASSERT_TRUE(t.LoadScene("Secrets", SCENE));
    t.Step(10);

    // What the game does with the services in a level: ads of each kind, the debugger, a return from the
    // background, design and analytics events, a reminder, a save.
    UserData& profile = UserManager::Inst()->UserData();
    profile.SetAdTimer(Data::LevelDesigns().adIntervalTime);
    AdManager::Inst()->ShowInterstitialAd([] {});
    t.StepSeconds(2);
    AdManager::Inst()->ShowRewardAd([] {});
    t.StepSeconds(2);
    t.FindComponent<ShowMediationDebugger>("Ads")->OnClickShowMediationDebuggerButton();
    services.Lifecycle().RaisePause(true);
    services.Lifecycle().RaisePause(false);
    t.FindComponent<DesignEventManager>("Analytics")->SendEvent();
    LocalPushNotification::RegisterChannel("velmora", "Velmora", "velmora");
    LocalPushNotification::AddSchedule("Velmora", "Your limo waits", 1, 3600, "velmora");
    ASSERT_TRUE(UserManager::Inst()->Save());
    t.Step(3);

    // The round really ran: the interstitial closed, the debugger listed the units, every file was written.
    EXPECT_TRUE(t.Logged("interstitialComplete (hidden) adUnit " +
                         Platform::KeyFingerprint(data._mediationAdIDs.mediationInterstitialAdId)));
    EXPECT_TRUE(t.Logged("ads debugger: banner"));
    for (const char* file : {"save.db", "analytics.jsonl", "design-analytics.jsonl", "attribution.jsonl",
                             "notifications.json", "device-id"})
        EXPECT_TRUE(fs::is_regular_file(dir / file)) << file;

    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    for (const std::string& secret : Secrets(data)) {
        for (const Platform::LogLine& line : t.Logs().Lines())
            EXPECT_EQ(line.text.find(secret), std::string::npos) << "log line: " << line.text;
        for (const fs::path& file : files)
            EXPECT_EQ(ReadBytes(file).find(secret), std::string::npos) << secret << " in " << file;
    }
}

} // namespace
