// The profile owner: load on creation, HUD and level flow at start, play time per frame, and saves that
// never replace a player's file with a new player's profile.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/flow/ProfileStore.h"
#include "tests/game/flow/FlowTestScene.h"

using namespace Orin::Velmora;

namespace {

using ProfileOwner = FlowTest::FlowScene;

// Start runs the first frame, so the HUD text, the level flow's copy of the vibration flag and the
// profile can be compared without further steps.
TEST_F(ProfileOwner, AFreshInstallStartsANewPlayerAndShowsItOnTheHud) {
    Start();
    const UserData& u = Profile();
    EXPECT_EQ(u.Money(), 1000);
    EXPECT_EQ(u.totalGetMoney(), 1000);
    EXPECT_EQ(u.Stage(), 1);
    EXPECT_TRUE(u.IsUnlockedPart().empty());
    EXPECT_TRUE(u.vibrationEnabled());
    EXPECT_EQ(UserManager::DEFAULT_MONEY, 1000);
    EXPECT_EQ(TextOf("Hud/Money/Amount"), "$1000");
    EXPECT_TRUE(Flow()->vibrationEnabled);
    EXPECT_TRUE(Users()->LoadedFromStore());
    EXPECT_FALSE(Store().HasKey("Money")) << "loading writes nothing";
}

TEST_F(ProfileOwner, TheStoredVibrationSettingReachesTheLevelFlowAtStart) {
    StoreProfile([](UserData& u) { u.SetVibrationEnabled(false); });
    Start();
    EXPECT_FALSE(Flow()->vibrationEnabled);
}

// The total is carried over from the store, while the stored 99 s of the level timer must be
// ignored.
TEST_F(ProfileOwner, PlayTimeCountsEveryFrameAndTheLevelTimerRestartsWithEveryLoad) {
    StoreProfile([](UserData& u) {
        u.SetTotalPlayTime(100);
        u.SetCarPlayTime(99);
    });
    Start();
    // The first frame may already have been counted, so both timers are measured as differences
    // from here.
    const float total = Profile().totalPlayTime();
    const float level = Profile().nowCarPlayTime();
    EXPECT_LT(level, 0.1f) << "not read from the store";
    // Thirty steps make one second of game time, so each timer has to gain 1.0.
    t.Step(30);
    EXPECT_NEAR(Profile().totalPlayTime() - total, 1.0f, 1e-3f);
    EXPECT_NEAR(Profile().nowCarPlayTime() - level, 1.0f, 1e-3f);
}

TEST_F(ProfileOwner, SaveWritesTheProfileThenTheMoneyText) {
    Start();
    Profile().AddMoney(250);
    // Changing the profile does not touch the HUD; the text follows at the save, where 1000 + 250
    // becomes $1250.
    EXPECT_EQ(TextOf("Hud/Money/Amount"), "$1000");
    EXPECT_TRUE(Users()->Save());
    EXPECT_EQ(TextOf("Hud/Money/Amount"), "$1250");
    EXPECT_EQ(LoadProfile(Store()).Money(), 1250);
    Users()->DeleteAll();
    for (const char* key : PROFILE_KEYS) EXPECT_FALSE(Store().HasKey(key)) << key;
    EXPECT_EQ(Profile().Money(), 1250) << "the profile in memory stays";
}

TEST_F(ProfileOwner, AStoreThatCouldNotBeReadIsNeverOverwrittenWithDefaults) {
    // A save file that cannot be opened at all (here: a folder in its place).
    std::filesystem::create_directories(dir / Platform::SaveStore::FILE_NAME / "keep");
    // The load falls back to the defaults but leaves LoadedFromStore false. From then on Save
    // refuses, even after the profile has been changed.
    Start();
    EXPECT_FALSE(Users()->LoadedFromStore());
    EXPECT_EQ(Profile().Money(), 1000);
    Profile().SetStage(7);
    const std::size_t errors = t.ErrorCount();
    EXPECT_FALSE(Users()->Save());
    EXPECT_EQ(t.ErrorCount(), errors + 1) << "one error line per refused save";
    // The inner folder would have to go before a file could take this place, so finding it shows
    // that nothing was replaced.
    EXPECT_TRUE(std::filesystem::is_directory(dir / Platform::SaveStore::FILE_NAME / "keep"));
    // The game goes on.
    Flow()->SetChosenCar(CarOf(CarType::Audi));
    Flow()->StartMoveRear();
    EXPECT_TRUE(Flow()->chosenCar);
}

TEST_F(ProfileOwner, AFailedSaveLogsOneErrorAndTheNextSavePointTriesAgain) {
    // The store must be in place before Start, because the profile is loaded from it there. The
    // short timeout makes the blocked save fail after about 10 ms instead of waiting for the lock.
    t.world.SetService(std::make_unique<Platform::SaveStore>(
        dir, Platform::SaveStoreOptions{.busyTimeout = std::chrono::milliseconds(10)}));
    Start();
    Profile().AddMoney(500);
    {
        // Another window of the game holds the write lock for the length of the first save.
        Platform::SaveStore other(dir);
        // The transaction is never committed. At the end of the block `hold` is destroyed before
        // `other`, so the 1 written to Money is rolled back and the lock is released.
        auto hold = other.Begin();
        ASSERT_TRUE(other.SaveInt("Money", 1));
        const std::size_t errors = t.ErrorCount();
        EXPECT_FALSE(Users()->Save());
        EXPECT_EQ(t.ErrorCount(), errors + 1);
    }
    EXPECT_FALSE(Store().HasKey("Money")) << "the other window's save was rolled back; nothing of ours landed";
    // Unlike a failed load, a failed write does not stop later saves: the profile in memory still
    // holds 1000 + 500 and is written now.
    EXPECT_TRUE(Users()->Save());
    EXPECT_EQ(LoadProfile(Store()).Money(), 1500);
}

// Built on a bare TestWorld, where no save store is installed: the profile gets its defaults, one
// line is logged, and Save reports false.
TEST(ProfileWithoutStore, AWorldWithoutASaveStorePlaysOnADefaultProfile) {
    Testing::TestWorld t;
    Orin::Data::Override(std::make_shared<const Orin::Data>(FlowTest::FlowTuning()));
    ASSERT_TRUE(t.LoadScene("Level_00001", FlowTest::FlowSceneJson()));
    t.Step();
    ASSERT_NE(UserManager::Inst(), nullptr);
    EXPECT_EQ(t.LogCount("no save store in this world"), 1u);
    EXPECT_EQ(UserManager::Inst()->UserData().Money(), 1000);
    EXPECT_FALSE(UserManager::Inst()->Save());
}

} // namespace
