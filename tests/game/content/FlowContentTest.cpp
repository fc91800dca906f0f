// The flow's content: how the generated level scene wires the level flow, scene flow and services, and what
// happens to content the flow cannot use (a catalogue without a vehicle it needs, a tuning asset with a field
// of the wrong type, a bad service-key file).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "game/build/CarList.h"
#include "game/flow/Data.h"
#include "game/flow/UserManager.h"
#include "game/level/GameEndObserver.h"
#include "game/level/GameLoopManager.h"
#include "kit/CaptureTool.h"
#include "kit/HandTutorial.h"
#include "kit/NextSceneLoadHandler.h"
#include "kit/SceneLoaderSO.h"
#include "platform/anim/Animator.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "services/AdManager.h"
#include "services/AdMediationManager.h"
#include "services/AnalyticsEventManager.h"
#include "services/AttributionManager.h"
#include "services/DesignEventManager.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestServices.h"
#include "tests/harness/TestWorld.h"

using namespace Orin;
using namespace Orin::Velmora;

namespace {

// Checks what the flow makes of its content, both as shipped and with faults written into it. The
// scene tests load a level into a TestWorld and look components up by path, while the tuning test
// writes an asset of its own and points the world's contentDir at it before the world is built.
// The ServiceKeys tests share a data folder that the services are told about in SetUp, and write
// the key file there before reading through Data. Where content is faulty, the tests count the
// error lines and then search the line for the file and field it has to name.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Pointers that are dereferenced further down use ASSERT and stop the test. Components that merely
// have to be present use EXPECT, so one missing service does not hide the next.
TEST(FlowContent, TheLevelSceneWiresTheFlowTheSceneFlowAndTheServices) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.world.Scenes().LoadBuildList());
    ASSERT_TRUE(t.world.Scenes().LoadNow("Level_00001"));

    auto* flow = t.FindComponent<GameLoopManager>("Systems/GameLoopManager");
    ASSERT_NE(flow, nullptr);
    EXPECT_NE(t.FindComponent<UserManager>("Systems/UserManager"), nullptr);
    EXPECT_NE(t.FindComponent<CaptureTool>("Systems/CaptureTool"), nullptr);
    EXPECT_NE(t.FindComponent<GameEndObserver>("Systems/SceneFlow"), nullptr);
    EXPECT_NE(t.FindComponent<AdManager>("Systems/AdManager"), nullptr);
    EXPECT_NE(t.FindComponent<AdMediationManager>("Systems/AdMediationManager"), nullptr);
    EXPECT_NE(t.FindComponent<AnalyticsEventManager>("Systems/AnalyticsEventManager"), nullptr);
    EXPECT_NE(t.FindComponent<DesignEventManager>("Systems/DesignEventManager"), nullptr);
    EXPECT_NE(t.FindComponent<AttributionManager>("Systems/AttributionManager"), nullptr);
    auto* loader = t.FindComponent<SceneLoaderSO>("Systems/SceneFlow");
    ASSERT_NE(loader, nullptr);
    // SceneName is a string in scene data, so a wrong name would otherwise show up when the flow
    // tries to move on. CanLoad asks about it without leaving this level.
    EXPECT_TRUE(t.world.Scenes().CanLoad(loader->SceneName)) << loader->SceneName;

    // The fade: its own canvas over everything, hidden at rest, a transparent black picture filling it.
    auto* handler = t.FindComponent<NextSceneLoadHandler>("Systems/SceneFlow");
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(handler->canvas && handler->blackoutImage);
    EXPECT_EQ(handler->canvas->Owner().Path(), "Canvas/Overlay");
    EXPECT_FALSE(handler->canvas->Owner().ActiveSelf());
    // The order is compared with 0 and not with the orders of the other canvases. Giving another
    // canvas a higher order would need a check of its own.
    EXPECT_GT(handler->canvas->sortOrder, 0);
    EXPECT_TRUE(handler->blackoutImage->Owner().IsDescendantOf(handler->canvas->Owner()));
    // With alpha 0 the canvas can be switched on without changing what the player sees; the black
    // then comes from the fade alone.
    EXPECT_EQ(handler->blackoutImage->color, (Platform::Color{0, 0, 0, 0}));

    // What the flow takes from the other parts of the scene, wherever they are there.
    if (auto* animator = t.Find("Main Camera")->Get<Platform::Animator>()) {
        // Compares identity, not mere presence: the flow has to hold this very animator. A camera
        // without an Animator skips the check, but the camera object itself must exist because the
        // result of Find is dereferenced.
        EXPECT_EQ(flow->cameraAnimator.Get(), animator);
    }
    if (auto* canvas = t.Find("Canvas")->Get<Platform::Canvas>()) {
        EXPECT_EQ(flow->mainCanvas.Get(), canvas);
    }
    if (auto* hand = t.Find("Canvas/Tutorial")->GetInChildren<HandTutorial>(true)) {
        EXPECT_EQ(flow->mTutorialHand.Get(), hand);
    }
    // Looks below each root, so the catalogue may sit anywhere in the scene. Whatever list is
    // found has to be the one the flow holds, which means a different CarList under a second root
    // would fail here.
    for (const auto& root : t.world.Roots())
        if (auto* cars = root->GetInChildren<CarList>(true)) {
            EXPECT_EQ(flow->carFolder.Get(), cars);
            // The vehicles come from the flow's own list, so one added there is checked against
            // the shipped catalogue without an edit here.
            for (CarType car : GameLoopManager::FreeMoneyCars())
                EXPECT_NE(cars->Find(car), nullptr) << Platform::EnumName(car);
        }
}

// Builds a small scene in which the flow's carFolder refers to object 1, the CarList, whose cars
// refer by id to its own children. The id list and the child objects have to grow together. With
// the flag the list becomes "2, 3, 4, 5, 6" and objects 5 and 6 are added. Without it neither the
// ids nor the objects appear, so what is tested is an absent vehicle and not a reference that
// leads nowhere.
std::string CatalogueScene(bool withAudiAndPolice) {
    std::string cars = R"({"name": "Aurus", "id": 2, "components": [{"type": "Car", "carType": "Aurus_Senat"}]},
    {"name": "Mercedes", "id": 3, "components": [{"type": "Car", "carType": "Mercedes_GLA"}]},
    {"name": "Cobra", "id": 4, "components": [{"type": "Car", "carType": "Shelby_Cobra"}]})";
    std::string list = "2, 3, 4";
    if (withAudiAndPolice) {
        cars +=
            R"(, {"name": "Audi", "id": 5, "components": [{"type": "Car", "carType": "Audi", "costToUnlock": 4000}]},
    {"name": "Police", "id": 6, "components": [{"type": "Car", "carType": "Police_Buick"}]})";
        list += ", 5, 6";
    }
    return R"({"objects": [
  {"name": "Flow", "components": [{"type": "UserManager"}, {"type": "GameLoopManager", "carFolder": 1}]},
  {"name": "Cars", "id": 1, "components": [{"type": "CarList", "cars": [)" +
           list + R"(]}], "children": [)" + cars + "]}]}";
}

// The complete catalogue is the control run: it shows that the bare scene logs no line with "the
// catalogue" by itself, so the single line in the other run comes from the two absent vehicles.
TEST(FlowContent, ACatalogueWithoutAVehicleTheFlowNeedsIsOneErrorAtLoadNamingTheFileAndTheField) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "without Audi and Police_Buick");
        Testing::TestWorld t;
        ASSERT_TRUE(t.LoadScene("Level_00004", CatalogueScene(complete)));
        // One frame runs before the log is read, so errors that components report in their first
        // step are counted along with those from loading.
        t.Step();
        ASSERT_NE(GameLoopManager::Inst(), nullptr);
        // The bare scene has no HUD or phase controllers: each missing collaborator is an error line of its
        // own; the catalogue is reported by exactly one.
        std::size_t catalogueErrors = 0;
        std::string line;
        for (const auto& l : t.Logs().Lines())
            if (l.error && l.text.find("the catalogue") != std::string::npos) {
                ++catalogueErrors;
                line = l.text;
            }
        if (complete) {
            EXPECT_EQ(catalogueErrors, 0u);
            continue;
        }
        ASSERT_EQ(catalogueErrors, 1u);
        for (const char* part : {"scenes/Level_00004.json", "GameLoopManager on Flow", "field carFolder",
                                 "the catalogue Cars", "Audi, Police_Buick"})
            EXPECT_NE(line.find(part), std::string::npos) << part << " in: " << line;
        // The safe default: no offer at the stage whose price cannot be read.
        UserManager::Inst()->UserData().SetStage(4);
        EXPECT_FALSE(GameLoopManager::Inst()->AllowFreeMoney());
    }
}

TEST(FlowContent, ATuningAssetWithAFieldOfTheWrongTypeIsRefusedAtLoadWithOneLineNamingFileAndField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Each case puts a value of the wrong type into one field, and the second string is the path
    // the error line has to contain. For a list element the path carries the index: in [0, "ten"]
    // the first value is fine and the second is named as bonusPercent[1].
    const Case cases[] = {
        {R"({"_LevelDesigns": {"pushAtStage": "three"}})", "_LevelDesigns.pushAtStage"},
        {R"({"_LevelDesigns": {"bonusPercent": [0, "ten"]}})", "_LevelDesigns.bonusPercent[1]"},
        {R"({"_LevelDesigns": {"pushTexts": "Come back"}})", "_LevelDesigns.pushTexts"},
        {R"({"_Templates": {"nextSceneLoadHandler_fadeoutSec": true}})", "_Templates.nextSceneLoadHandler_fadeoutSec"},
        {R"({"_mediationAdIDs": {"mediationRewardAdId": 7}})", "_mediationAdIDs.mediationRewardAdId"},
    };
    const Testing::ScratchDir scratch;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A folder per case: the parsed asset is kept per file for the whole run.
        const auto content = scratch / std::to_string(n++);
        const auto file = content / "Data" / "_DataSO.json";
        WriteFile(file, c.json);
        Platform::WorldOptions o = Testing::QuietOptions();
        // The folder has to be set before the world is built, because TestWorld takes its options
        // in the constructor.
        o.contentDir = content;
        Testing::TestWorld t(o);
        // The shipped asset holds 3 here, so a 0 shows that the record's default is used and not
        // the shipped value. Both reads come before the error count, which therefore includes a
        // refusal logged on first use.
        EXPECT_EQ(Data::LevelDesigns().pushAtStage, 0) << "the record defaults stand in";
        EXPECT_FLOAT_EQ(_Data_ForReadability::Templates().nextSceneLoadHandler_fadeoutSec, 0.15f);
        ASSERT_EQ(t.ErrorCount(), 1u);
        // This takes the last line of any kind, so the refusal also has to be the latest thing
        // logged.
        const std::string& line = t.Logs().Lines().back().text;
        EXPECT_NE(line.find(file.lexically_normal().string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.field), std::string::npos) << line;
    }
}

// The order of the members matters: dir is made from scratch, so it has to be declared after it,
// and the world comes last so that it is destroyed before its folder. SetUp installs the services
// but writes no key file, which leaves a test that writes nothing in the no-file case.
struct ServiceKeys : ::testing::Test {
    Testing::ScratchDir scratch;
    std::filesystem::path dir = scratch / "data";
    Testing::TestWorld t;
    void SetUp() override { Testing::InstallServices(t.world, {}, Testing::Settings(dir)); }
    void WriteKeys(const std::string& json) { WriteFile(dir / Data::SERVICE_KEYS_FILE, json); }
};

TEST_F(ServiceKeys, TheDataFoldersKeyFileReplacesThePlaceholdersItNames) {
    WriteKeys(R"({"_mediationAdIDs": {"mediationSDK_Key": "pub-sdk-7f3a", "mediationBannerAdId": "banner-9"},
                  "_attributionIDs": {"attributionSDK_Key": "attr-55c1"}})");
    EXPECT_EQ(Data::mediationAdIDs().mediationSDK_Key, "pub-sdk-7f3a");
    EXPECT_EQ(Data::mediationAdIDs().mediationBannerAdId, "banner-9");
    EXPECT_EQ(Data::attributionIDs().attributionSDK_Key, "attr-55c1");
    // This id sits in the same group as two replaced ones, so its unchanged value shows that the
    // key file is merged field by field and not group by group.
    EXPECT_EQ(Data::mediationAdIDs().mediationInterstitialAdId, "local-interstitial") << "not named: the asset's";
    EXPECT_EQ(Data::LevelDesigns().pushAtStage, 3) << "the rest of the asset is untouched";
    EXPECT_EQ(t.ErrorCount(), 0u);
}

TEST_F(ServiceKeys, WithoutAKeyFileTheAssetsPlaceholdersServeSilently) {
    EXPECT_EQ(Data::mediationAdIDs().mediationSDK_Key, "local-sdk-key");
    EXPECT_EQ(t.ErrorCount(), 0u);
}

// One bad entry refuses the whole file. In the second case the SDK key is well formed, yet the
// placeholder stays because the file also holds a _LevelDesigns group. In the third the JSON
// breaks off right after a key, where quoting the text around the error would print it.
TEST_F(ServiceKeys, ABadKeyFileKeepsThePlaceholdersWithOneLineThatShowsNoKey) {
    struct Case {
        const char* json;
        const char* names; // what the line must name besides the file
    };
    const Case cases[] = {
        {R"({"_mediationAdIDs": {"mediationSDK_Key": 12345}})", "_mediationAdIDs.mediationSDK_Key"},
        {R"({"_mediationAdIDs": {"mediationSDK_Key": "secret-abc"}, "_LevelDesigns": {}})", "_LevelDesigns"},
        {R"({"_attributionIDs": {"attributionSDK_Key": "secret-abc" ])", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new world per case gives each one an empty log, so the count of one below belongs to
        // this case alone. The key file is written after the services are installed and before the
        // keys are read.
        Testing::TestWorld fresh;
        Testing::InstallServices(fresh.world, {}, Testing::Settings(dir));
        WriteKeys(c.json);
        EXPECT_EQ(Data::mediationAdIDs().mediationSDK_Key, "local-sdk-key");
        // Both groups are read in each case, so a file applied halfway before the error would show
        // up.
        EXPECT_EQ(Data::attributionIDs().attributionSDK_Key, "local-attribution-key");
        ASSERT_EQ(fresh.ErrorCount(), 1u);
        const std::string& line = fresh.Logs().Lines().back().text;
        EXPECT_NE(line.find((dir / Data::SERVICE_KEYS_FILE).string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.names), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-abc"), std::string::npos) << line;
    }
}

} // namespace
