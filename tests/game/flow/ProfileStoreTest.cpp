/*
 * Moves a player's profile between memory and a save store without loading a scene. The tests open
 * a store on the fixture's own folder, load a profile from it, then change, save or delete it, and
 * look at both the raw keys and the profile read back. An empty store yields the new player's
 * defaults, so later amounts build on those 1000.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/flow/ProfileStore.h"
#include "tests/harness/TestWorld.h"

using namespace Orin::Velmora;

namespace {

struct ProfileStoreTest : ::testing::Test {
    Testing::TestWorld t;
    std::filesystem::path dir;
    void SetUp() override {
        // The process id and the test's name keep parallel runs out of each other's folder. The
        // removal below clears what a run that stopped before TearDown may have left under the
        // same name.
        dir =
            std::filesystem::temp_directory_path() / ("velmora-profile-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(ProfileStoreTest, AFreshInstallGivesANewPlayersProfile) {
    Platform::SaveStore store(dir);
    const UserData u = LoadProfile(store);
    EXPECT_EQ(u.Money(), 1000);
    EXPECT_EQ(u.totalGetMoney(), 1000);
    EXPECT_EQ(u.Stage(), 1);
    EXPECT_TRUE(u.IsUnlockedPart().empty());
    EXPECT_TRUE(u.vibrationEnabled());
    EXPECT_TRUE(u.unlockedGarageParts().empty());
}

TEST_F(ProfileStoreTest, SaveWritesTheThirteenKeysWithTheirTypesAndLoadReadsThemBack) {
    Platform::SaveStore store(dir);
    UserData u = LoadProfile(store);
    u.AddMoney(234);
    u.SetStage(5);
    u.Unlock({CarType::Audi, PartType::CarBase});
    u.SetTotalPlayTime(12.5f);
    u.AddCarPlayTime(3.25f);
    u.SetAdTimer(7.75f);
    u.SetSeenAdCounts(2, 3);
    u.SetUnlockCounts(4, 5);
    u.SetGaugeProgress(50);
    u.SetVibrationEnabled(false);
    // Unlocking index 1 also makes an entry for index 0, which stays locked, hence the {false,
    // true} read back below.
    u.UnlockGarageParts(1);
    ASSERT_TRUE(SaveProfile(store, u));

    for (const char* key : PROFILE_KEYS) EXPECT_TRUE(store.HasKey(key)) << key;
    // Each key holds its own type: reading it as another type is a mismatch answered with the default.
    EXPECT_EQ(store.LoadFloat("nowCarPlayTime", -1), 3.25f);
    // The fallback passed in differs from the stored value, so a key answered with its default
    // fails the check.
    EXPECT_EQ(store.LoadInt("Money", -1), 1234);
    EXPECT_EQ(store.LoadBool("vibrationEnabled", true), false);

    const UserData back = LoadProfile(store);
    EXPECT_EQ(back.Money(), 1234);
    EXPECT_EQ(back.Stage(), 5);
    EXPECT_TRUE(back.IsUnlocked({CarType::Audi, PartType::CarBase}));
    EXPECT_EQ(back.totalPlayTime(), 12.5f);
    EXPECT_EQ(back.nowCarPlayTime(), 0) << "never read back: it restarts with every load";
    EXPECT_EQ(back.adTimer(), 7.75f);
    EXPECT_EQ(back.seenRewardAdCount(), 3);
    EXPECT_EQ(back.unlockedWAdCount(), 5);
    EXPECT_EQ(back.gaugeProgress(), 50);
    EXPECT_FALSE(back.vibrationEnabled());
    EXPECT_EQ(back.unlockedGarageParts(), (std::vector<bool>{false, true}));
    // Reading a key as the wrong type logs an error, so a count of zero covers the whole round
    // trip.
    EXPECT_EQ(t.ErrorCount(), 0u);
}

TEST_F(ProfileStoreTest, DeleteRemovesEveryKeyAndTheJsonShowsDefaults) {
    Platform::SaveStore store(dir);
    UserData u = LoadProfile(store);
    // With a part stored first, the empty list in the JSON below shows that the delete worked.
    u.UnlockGarageParts(0);
    ASSERT_TRUE(SaveProfile(store, u));
    ASSERT_TRUE(DeleteProfile(store));
    for (const char* key : PROFILE_KEYS) EXPECT_FALSE(store.HasKey(key)) << key;
    const std::string json = ProfileJson(store);
    EXPECT_NE(json.find("\"Money\": 1000"), std::string::npos) << json;
    EXPECT_NE(json.find("\"IsUnlockedPart\": {}"), std::string::npos) << json;
    EXPECT_NE(json.find("\"unlockedGarageParts\": []"), std::string::npos) << json;
}

} // namespace
