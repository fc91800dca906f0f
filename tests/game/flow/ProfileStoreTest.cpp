#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/flow/ProfileStore.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"

using namespace Orin::Velmora;

namespace {

struct ProfileStoreTest : ::testing::Test {
    Testing::ScratchDir scratch;
    Testing::TestWorld t;
    std::filesystem::path dir = scratch / "profile";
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

/// A profile with every key away from its default: money, stage, an unlock, both play times, the ad timer, the
/// counts, the gauge, vibration and sound off, a garage part.
UserData PlayedProfile(const Platform::SaveStore& store) {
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
    u.SetSoundEnabled(false);
    u.UnlockGarageParts(1);
    return u;
}

TEST_F(ProfileStoreTest, SaveWritesTheThirteenKeysWithTheirTypesAndLoadReadsThemBack) {
    Platform::SaveStore store(dir);
    ASSERT_TRUE(SaveProfile(store, PlayedProfile(store)));

    for (const char* key : PROFILE_KEYS) EXPECT_TRUE(store.HasKey(key)) << key;
    // Each key holds its own type: reading it as another type is a mismatch answered with the default.
    EXPECT_EQ(store.LoadFloat("nowCarPlayTime", -1), 3.25f);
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
    EXPECT_EQ(t.ErrorCount(), 0u);
}

// Load, save, delete and show run over one table of the keys: the shown profile holds exactly the saved keys,
// in save order, then the sound switch, each with the value saved (a pair of counts read back whole, not one
// half of it).
TEST_F(ProfileStoreTest, ShowPrintsEverySavedKeyInSaveOrderWithItsValue) {
    Platform::SaveStore store(dir);
    ASSERT_TRUE(SaveProfile(store, PlayedProfile(store)));

    const nlohmann::ordered_json shown = nlohmann::ordered_json::parse(ProfileJson(store));
    std::vector<std::string> keys;
    for (const auto& item : shown.items()) keys.push_back(item.key());
    std::vector<std::string> saved(PROFILE_KEYS.begin(), PROFILE_KEYS.end());
    saved.push_back(SOUND_KEY);
    EXPECT_EQ(keys, saved);
    const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(R"({
        "Money": 1234, "IsUnlockedPart": {"QX_Pair_Audi_CarBase": true}, "Stage": 5, "totalPlayTime": 12.5,
        "nowCarPlayTime": 3.25, "adTimer": 7.75, "seenInterstitialAdCount": 2, "seenRewardAdCount": 3,
        "unlockedWCoinCount": 4, "unlockedWAdCount": 5, "gaugeProgress": 50, "vibrationEnabled": false,
        "unlockedGarageParts": [false, true], "soundEnabled": false})");
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(t.ErrorCount(), 0u);
}

TEST_F(ProfileStoreTest, DeleteRemovesEveryKeyAndTheJsonShowsDefaults) {
    Platform::SaveStore store(dir);
    UserData u = LoadProfile(store);
    u.UnlockGarageParts(0);
    u.SetSoundEnabled(false);
    ASSERT_TRUE(SaveProfile(store, u));
    ASSERT_TRUE(DeleteProfile(store));
    for (const char* key : PROFILE_KEYS) EXPECT_FALSE(store.HasKey(key)) << key;
    const std::string json = ProfileJson(store);
    EXPECT_NE(json.find("\"Money\": 1000"), std::string::npos) << json;
    EXPECT_NE(json.find("\"IsUnlockedPart\": {}"), std::string::npos) << json;
    EXPECT_NE(json.find("\"unlockedGarageParts\": []"), std::string::npos) << json;
    EXPECT_NE(json.find("\"soundEnabled\": true"), std::string::npos) << json;
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

UserData PlayedProfile() {
    UserData u = DefaultProfile();
    u.AddMoney(4100);
    u.SetStage(7);
    return u;
}

TEST_F(ProfileStoreTest, TheSoundSwitchLoadsOnUnlessAStoredOffSaysOtherwise) {
    // An older save has the thirteen keys and no sound switch: it loads with sound on. A switch stored under
    // another type is damage: one error line, and sound on.
    struct Case {
        const char* name;
        std::function<void(Platform::SaveStore&)> store;
        bool soundOn;
        std::size_t errors;
    };
    const Case cases[] = {
        {"older save without the key", [](Platform::SaveStore&) {}, true, 0},
        {"stored off", [](Platform::SaveStore& s) { s.SaveBool(SOUND_KEY, false); }, false, 0},
        {"stored on", [](Platform::SaveStore& s) { s.SaveBool(SOUND_KEY, true); }, true, 0},
        {"stored as a number", [](Platform::SaveStore& s) { s.SaveInt(SOUND_KEY, 0); }, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        Platform::SaveStore store(dir);
        UserData older = DefaultProfile();
        older.SetStage(4);
        ASSERT_TRUE(SaveProfile(store, older));
        store.DeleteKey(SOUND_KEY);
        c.store(store);
        const std::size_t errors = t.ErrorCount();
        const UserData u = LoadProfile(store);
        EXPECT_EQ(u.soundEnabled(), c.soundOn);
        EXPECT_EQ(u.Stage(), 4) << "the thirteen keys load as before";
        EXPECT_EQ(t.ErrorCount(), errors + c.errors);
    }
}

TEST_F(ProfileStoreTest, TheSoundSwitchIsSavedWithTheProfileAndDeletedWithIt) {
    Platform::SaveStore store(dir);
    UserData u = DefaultProfile();
    u.SetSoundEnabled(false);
    ASSERT_TRUE(SaveProfile(store, u));
    EXPECT_FALSE(LoadProfile(store).soundEnabled());
    u.SetSoundEnabled(true);
    ASSERT_TRUE(SaveProfile(store, u));
    EXPECT_TRUE(LoadProfile(store).soundEnabled());
    ASSERT_TRUE(DeleteProfile(store));
    EXPECT_FALSE(store.HasKey(SOUND_KEY)) << "a reset player starts with the default switch";
}

// Unlock keys come from the file as raw bytes; JSON text must be UTF-8, and the printer threw on anything
// else (the command aborted). Such a key prints with its stray bytes escaped, the rest as they are.
TEST_F(ProfileStoreTest, KeysThatAreNotUtf8PrintAsValidJson) {
    {
        Platform::SaveStore store(dir);
        UserData u = PlayedProfile();
        u.InitUnlocks({{"bad\xff\xfe", true}, {"Café", false}, {"cut\xe2\x82", true}});
        ASSERT_TRUE(SaveProfile(store, u));
    }
    const std::optional<std::string> shown = ShowStoredProfile(dir);
    ASSERT_TRUE(shown);
    const nlohmann::json parsed = nlohmann::json::parse(*shown, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << *shown;
    EXPECT_EQ(parsed["Money"], 5100);
    EXPECT_EQ(parsed["IsUnlockedPart"],
              nlohmann::json({{"bad\\xff\\xfe", true}, {"Café", false}, {"cut\\xe2\\x82", true}}));
    EXPECT_EQ(t.ErrorCount(), 0u);
}

// A new player has no save file yet, in a folder that may not exist either: the show printed nothing but
// an error line and failed, because the missing file's "not found" came back as an error too.
TEST_F(ProfileStoreTest, WithoutASaveFileTheShowIsANewPlayersProfileAndMakesNothing) {
    const struct {
        const char* name;
        std::filesystem::path folder;
        bool made;
    } cases[] = {{"an empty folder", dir, true}, {"no folder", dir / "missing", false}};
    std::filesystem::create_directories(dir);
    for (const auto& c : cases) {
        const std::size_t errors = t.ErrorCount();
        const std::optional<std::string> shown = ShowStoredProfile(c.folder);
        ASSERT_TRUE(shown) << c.name;
        EXPECT_EQ(*shown, ProfileJson(DefaultProfile(), 0)) << c.name;
        EXPECT_EQ(t.ErrorCount(), errors) << c.name;
        EXPECT_EQ(std::filesystem::exists(c.folder), c.made) << c.name;
        if (c.made) {
            EXPECT_TRUE(std::filesystem::is_empty(c.folder)) << c.name;
        }
    }
}

// A save cut off by a crash leaves a hot journal, which a read-only open could not roll back: the show
// printed a new player's profile (money 1000, stage 1) over fourteen error lines.
TEST_F(ProfileStoreTest, ShowingBesideACutOffSaveGivesTheCommittedProfile) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Platform::SaveStore store(dir);
        if (!SaveProfile(store, PlayedProfile())) _exit(3);
        Platform::SaveStore::Transaction group = store.Begin();
        UserData later = PlayedProfile();
        later.SetStage(8);
        SaveProfile(store, later);
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(std::filesystem::exists(dir / "save.db-journal"));
    const std::string before = ReadBytes(dir / "save.db");

    const std::optional<std::string> shown = ShowStoredProfile(dir);
    ASSERT_TRUE(shown) << "nothing shown";
    const nlohmann::json parsed = nlohmann::json::parse(*shown);
    EXPECT_EQ(parsed["Money"], 5100);
    EXPECT_EQ(parsed["Stage"], 7);
    EXPECT_EQ(t.ErrorCount(), 0u);
    EXPECT_EQ(ReadBytes(dir / "save.db"), before) << "showing changed the file";
    EXPECT_TRUE(std::filesystem::exists(dir / "save.db-journal")) << "showing is no recovery";
}

struct Unshowable {
    const char* name;
    std::function<void(const std::filesystem::path& file)> spoil;
};

const Unshowable UNSHOWABLE[] = {
    {"Garbage", [](const std::filesystem::path& file) { std::ofstream(file, std::ios::trunc) << "coins=5000\n"; }},
    // The money changed behind the checksum's back.
    {"ValueChanged",
     [](const std::filesystem::path& file) {
         std::string bytes = ReadBytes(file);
         const std::size_t at = bytes.find("Money");
         ASSERT_NE(at, std::string::npos);
         bytes[at + 5] ^= 0x01;
         std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
     }},
    // A FIFO hung the show (SQLite's open waits for a writer).
    {"Fifo",
     [](const std::filesystem::path& file) {
         std::filesystem::remove(file);
         ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
     }},
};

class UnshowableProfileTest : public ProfileStoreTest, public ::testing::WithParamInterface<Unshowable> {};

// A save file that is there but cannot be read shows nothing after one error line: defaults would pass for
// the player's profile. Nothing in the folder changes.
TEST_P(UnshowableProfileTest, ShowsNothingWithOneErrorLine) {
    {
        Platform::SaveStore store(dir);
        ASSERT_TRUE(SaveProfile(store, PlayedProfile()));
    }
    const std::filesystem::path file = dir / Platform::SaveStore::FILE_NAME;
    GetParam().spoil(file);
    const auto entries = [&] {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<std::filesystem::path> before = entries();
    t.Logs().ClearLines();
    alarm(20); // A hang fails the test instead of stalling the suite.
    const std::optional<std::string> shown = ShowStoredProfile(dir);
    alarm(0);
    EXPECT_FALSE(shown) << *shown;
    EXPECT_EQ(t.ErrorCount(), 1u);
    EXPECT_EQ(entries(), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnshowableProfileTest, ::testing::ValuesIn(UNSHOWABLE),
                         [](const ::testing::TestParamInfo<Unshowable>& info) { return info.param.name; });

} // namespace
