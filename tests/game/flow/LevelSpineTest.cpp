// The level flow in the shipped level scene: start-up with whatever controllers the scene has, the profile
// of a fresh install, the save file after a completed level, the unlock gauge across reloads, and the retry
// behind the real fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/build/ChooseCarManager.h"
#include "game/economy/UIGarageUpgrade.h"
#include "game/hud/InGameUIManager.h"
#include "kit/NextSceneLoadHandler.h"
#include "platform/core/Enum.h"
#include "platform/core/Log.h"
#include "tests/game/flow/RealLevelScene.h"

using namespace Orin::Velmora;
using RealLevel::LEVEL;

namespace {

using LevelSpine = RealLevel::Scene;

// ---- Start-up ----

TEST_F(LevelSpine, TheFlowStartsAndNamesEveryControllerTheSceneLacksInsteadOfStopping) {
    Start();
    EXPECT_TRUE(t.Logged("Started GameLoopManager"));
    // Vehicle selection opens with these three; each is either in the scene or named by a line.
    struct Piece {
        const char* type;
        bool present;
    };
    const Piece pieces[] = {{"UIGarageUpgrade", UIGarageUpgrade::Inst() != nullptr},
                            {"InGameUIManager", InGameUIManager::Inst() != nullptr},
                            {"ChooseCarManager", ChooseCarManager::Inst() != nullptr}};
    for (const Piece& p : pieces) {
        if (!p.present) {
            EXPECT_TRUE(t.Logged(std::string("GameLoopManager: no ") + p.type + " in the scene")) << p.type;
        }
    }
    EXPECT_EQ(Flow()->chosenRecipeType, RecipeType::None);
    EXPECT_EQ(Flow()->PlaceStep(), 0);
    const auto sections = EventsNamed(Platform::AnalyticsEvents::LEVEL_UP);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(Param(sections[0], "Section"), 0);
    t.Step(30);
    EXPECT_NE(Flow(), nullptr) << "the level keeps running";
}

// ---- Profile ----

TEST_F(LevelSpine, AFreshInstallStartsANewPlayerAndLoadingWritesNothing) {
    Start();
    const UserData& u = Profile();
    EXPECT_EQ(u.Money(), 1000);
    EXPECT_EQ(u.totalGetMoney(), 1000);
    EXPECT_EQ(u.Stage(), 1);
    EXPECT_TRUE(u.IsUnlockedPart().empty());
    EXPECT_TRUE(u.unlockedGarageParts().empty());
    EXPECT_TRUE(u.vibrationEnabled());
    EXPECT_TRUE(Flow()->vibrationEnabled);
    for (const char* key : PROFILE_KEYS) EXPECT_FALSE(Store().HasKey(key)) << key;
}

/// The number of rows of the store's one table, read from the file itself: the table is the first one made
/// in a fresh file, so its b-tree starts at page 2, and a profile fits that one leaf page.
int RowsInStoreFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 100) return -1;
    std::size_t pageSize = (std::size_t{bytes[16]} << 8) | bytes[17];
    if (pageSize == 1) pageSize = 65536;
    if (bytes.size() < 2 * pageSize) return -1;
    const unsigned char* page = bytes.data() + pageSize;
    constexpr unsigned char LEAF_INDEX_PAGE = 0x0A; // a table without row ids is an index b-tree
    if (page[0] != LEAF_INDEX_PAGE) return -2;
    return (page[3] << 8) | page[4];
}

TEST_F(LevelSpine, AfterACompletedLevelTheSaveFileHoldsExactlyTheThirteenKeysWithTheirTypes) {
    Start();
    Profile().AddMoney(800); // the sale, added when the offer was accepted
    Flow()->earnedMoney = 800;
    Flow()->CompleteLevel();
    ASSERT_TRUE(StepUntil([&] { return Store().HasKey("Stage"); }, 10)) << "saved at the end of completion";

    using Platform::SaveType;
    struct Key {
        const char* name;
        SaveType type;
    };
    const Key keys[] = {{"Money", SaveType::Int},
                        {"IsUnlockedPart", SaveType::BoolMap},
                        {"Stage", SaveType::Int},
                        {"totalPlayTime", SaveType::Float},
                        {"nowCarPlayTime", SaveType::Float},
                        {"adTimer", SaveType::Float},
                        {"seenInterstitialAdCount", SaveType::Int},
                        {"seenRewardAdCount", SaveType::Int},
                        {"unlockedWCoinCount", SaveType::Int},
                        {"unlockedWAdCount", SaveType::Int},
                        {"gaugeProgress", SaveType::Int},
                        {"vibrationEnabled", SaveType::Bool},
                        {"unlockedGarageParts", SaveType::BoolList}};
    ASSERT_EQ(std::size(keys), PROFILE_KEYS.size());
    auto load = [&](const char* key, SaveType type) {
        const Platform::SaveStore& s = Store();
        switch (type) {
        case SaveType::Int:
            s.LoadInt(key);
            break;
        case SaveType::Float:
            s.LoadFloat(key);
            break;
        case SaveType::Bool:
            s.LoadBool(key);
            break;
        case SaveType::BoolMap:
            s.LoadBoolMap(key);
            break;
        case SaveType::BoolList:
            s.LoadBoolList(key);
            break;
        }
    };
    // A key read as its own type gives no error line; read as any other type it gives one.
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        EXPECT_TRUE(Store().HasKey(k.name));
        for (SaveType as : {SaveType::Int, SaveType::Float, SaveType::Bool, SaveType::BoolMap, SaveType::BoolList}) {
            const std::size_t errors = t.ErrorCount();
            load(k.name, as);
            EXPECT_EQ(t.ErrorCount(), errors + (as == k.type ? 0 : 1)) << "read as " << Platform::EnumName(as);
        }
    }
    // The thirteen keys, the sound switch and the store's checksum of them, nothing else.
    EXPECT_TRUE(Store().HasKey(SOUND_KEY));
    EXPECT_EQ(RowsInStoreFile(dir / Platform::SaveStore::FILE_NAME), 15);

    const UserData saved = LoadProfile(Store());
    EXPECT_EQ(saved.Stage(), 2);
    EXPECT_EQ(saved.Money(), 1800);
    // The level-clear event goes out after the save, with the stage already advanced.
    const auto cleared = EventsNamed(Platform::AnalyticsEvents::LEVEL_END);
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(Param(cleared[0], "Stage"), 2);
    std::vector<nlohmann::json> design;
    for (auto& line : RealLevel::JsonLines(dir / "design-analytics.jsonl"))
        if (line["call"] == "design_event") design.push_back(line);
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0]["event"], "GameClear");
    EXPECT_EQ(design[0]["value"], 1) << "the design event carries the stage just played";
}

// ---- Unlock gauge ----

TEST_F(LevelSpine, TheGaugeWinsThePlaneInTwoLevelsTheTankInThreeMoreAndTheBikeInFourMore) {
    struct Level {
        std::int32_t stored; // gaugeProgress saved by this level's gauge
        CarType won;         // None: nothing unlocked yet
    };
    const Level levels[] = {{50, CarType::None}, {0, CarType::Plane_Cessna}, {34, CarType::None},
                            {68, CarType::None}, {0, CarType::Abrams_M1},    {25, CarType::None},
                            {50, CarType::None}, {75, CarType::None},        {0, CarType::Bike_Choper}};
    std::vector<CarType> won;
    for (const Level& level : levels) {
        SCOPED_TRACE(&level - levels + 1);
        Start();                 // the gauge screen's button reloads the scene
        Flow()->GoToNextLevel(); // a gauge takes no play time: no interstitial is due
        const UserData saved = LoadProfile(Store());
        EXPECT_EQ(saved.gaugeProgress(), level.stored);
        if (level.won != CarType::None) won.push_back(level.won);
        for (CarType car : {CarType::Plane_Cessna, CarType::Abrams_M1, CarType::Bike_Choper}) {
            const bool expected = std::find(won.begin(), won.end(), car) != won.end();
            EXPECT_EQ(saved.IsUnlocked({car, PartType::CarBase}), expected) << Platform::EnumName(car);
        }
    }
    // All three won: the next level is the scene reloaded behind the fade.
    Start();
    const Platform::Handle<GameLoopManager> before(Flow());
    Flow()->GoToNextLevel();
    EXPECT_EQ(LoadProfile(Store()).gaugeProgress(), 0);
    EXPECT_TRUE(StepUntil([&] { return !before && Flow(); }, 3));
}

TEST_F(LevelSpine, AVehicleWonEarlierIsSkippedAndTheNextOneStartsFromTheSharedCounter) {
    StoreProfile([](UserData& u) {
        u.SetGaugeProgress(50);
        u.Unlock({CarType::Plane_Cessna, PartType::CarBase}); // bought with money at 50 %
    });
    Start();
    Flow()->GoToNextLevelPost();
    const UserData saved = LoadProfile(Store());
    EXPECT_EQ(saved.gaugeProgress(), 84) << "the tank's gauge goes 50 → 84";
    EXPECT_FALSE(saved.IsUnlocked({CarType::Abrams_M1, PartType::CarBase}));
}

// ---- Retry and the fade ----

TEST_F(LevelSpine, ARetryFadesToBlackInTheFrozenGameReloadsAndForgetsWhatWasNotSaved) {
    Start();
    auto* handler = Orin::NextSceneLoadHandler::Inst();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->currentLevel, 1);
    EXPECT_FALSE(handler->isTestScene);
    Platform::Image* blackout = handler->blackoutImage.Get();
    ASSERT_NE(blackout, nullptr);
    const Platform::Handle<Platform::SceneObject> overlay(&handler->canvas->Owner());
    EXPECT_FALSE(overlay->ActiveSelf()) << "hidden at rest, so it takes no taps";

    // Spending and an unlock since the last save point.
    Profile().AddMoney(-500);
    Profile().Unlock({CarType::Aurus_Senat, PartType::CarBase});
    const Platform::Handle<GameLoopManager> before(Flow());
    const double start = Unscaled();
    Flow()->RetryLevel();
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_EQ(blackout->color.a, 0) << "the fade starts transparent";

    // Frozen and darkening until the load, 0.15 s later.
    float lastAlpha = 0;
    while (before) {
        ASSERT_LT(Unscaled() - start, 1.0) << "no reload";
        EXPECT_EQ(t.world.GetClock().timeScale, 0) << "frozen during the fade-out";
        EXPECT_GE(blackout->color.a, lastAlpha);
        lastAlpha = blackout->color.a;
        t.Step();
    }
    const double loadedAfter = Unscaled() - start;
    EXPECT_GE(loadedAfter, 0.15 - 1e-4);
    EXPECT_LT(loadedAfter, 0.15 + 1.0 / 30 + 1e-4);
    EXPECT_EQ(t.world.GetClock().timeScale, 1) << "the new scene runs at full speed";
    ASSERT_TRUE(overlay) << "the old overlay lies over the new scene";
    EXPECT_EQ(overlay->Parent(), nullptr);

    // The overlay clears over 0.4 s and goes.
    ASSERT_TRUE(StepUntil([&] { return !overlay; }, 1));
    EXPECT_NEAR(Unscaled() - start, 0.15 + 0.4, 2.0 / 30);

    ASSERT_NE(Users(), nullptr);
    EXPECT_EQ(Profile().Money(), 1000);
    EXPECT_FALSE(Profile().IsUnlocked({CarType::Aurus_Senat, PartType::CarBase}));
    EXPECT_EQ(Profile().Stage(), 1);
    EXPECT_EQ(EventsNamed("level_retry").size(), 1u);
    EXPECT_FALSE(Orin::NextSceneLoadHandler::Inst()->canvas->Owner().ActiveSelf()) << "the new scene's own overlay";
}

TEST_F(LevelSpine, TheNextLevelOfTheOnlyLevelSceneIsTheFirstSceneOfTheBuild) {
    Start();
    EXPECT_EQ(Orin::NextSceneLoadHandler::NextLevelName(LEVEL, 1, false), "Level_00002");
    ASSERT_FALSE(t.world.Scenes().CanLoad("Level_00002"));
    const Platform::Handle<GameLoopManager> before(Flow());
    Orin::NextSceneLoadHandler::Inst()->BeginNextLevel();
    ASSERT_TRUE(StepUntil([&] { return !before && Flow(); }, 2));
    EXPECT_EQ(t.world.Scenes().ActiveName(), t.world.Scenes().BuildList().front());
}

} // namespace
