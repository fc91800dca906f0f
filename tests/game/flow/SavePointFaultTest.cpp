// A save point that cannot write (a full disk, a read-only data folder) loses nothing: the file keeps the last
// good profile, one error line says why, the game goes on into the next level with what the player earned,
// and the next save point once writing works again stores it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "game/flow/ProfileStore.h"
#include "tests/game/flow/FlowTestScene.h"
#include "tests/platform/store/StoreFaults.h"

using namespace Orin::Velmora;
namespace fs = std::filesystem;

namespace {

using StoreFaults::FaultGuard;

struct SaveFault {
    const char* name;
    /// Starts the fault on the data folder; null (and why in `skip`) when this machine cannot make it.
    std::function<std::unique_ptr<FaultGuard>(const fs::path& dir, std::string& skip)> start;
};

void PrintTo(const SaveFault& fault, std::ostream* os) { *os << fault.name; }

const SaveFault SAVE_FAULTS[] = {
    // No file may grow by a byte: what a full disk does to the journal, for root as well.
    {"DiskFull", [](const fs::path&, std::string&) { return StoreFaults::RefuseFileGrowth(); }},
    // The folder loses its write permission while the game runs. Root writes anywhere, so under root the
    // process acts as an unprivileged user for as long as the fault lasts.
    {"FolderReadOnly", [](const fs::path& dir, std::string& skip) -> std::unique_ptr<FaultGuard> {
         const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
         fs::permissions(dir, readOnly);
         const bool wasRoot = geteuid() == 0;
         constexpr uid_t NOBODY = 65534;
         auto guard = std::make_unique<FaultGuard>();
         guard->lift = [dir, wasRoot] {
             if (wasRoot && geteuid() != 0 && seteuid(0) != 0) std::abort();
             fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
         };
         if (wasRoot && seteuid(NOBODY) != 0) {
             skip = "running as root without a way to act as an unprivileged user";
             return nullptr;
         }
         if (faccessat(AT_FDCWD, dir.c_str(), W_OK, AT_EACCESS) == 0) {
             skip = "the read-only folder can still be written here";
             return nullptr;
         }
         return guard;
     }}};

class SavePointFault : public FlowTest::FlowScene, public ::testing::WithParamInterface<SaveFault> {
protected:
    /// Error lines about saving (the small scene also reports the widgets it leaves out).
    std::size_t SaveErrors() {
        std::size_t n = 0;
        for (const Platform::LogLine& line : t.Logs().Lines())
            n += line.error && (line.text.find("SaveStore") != std::string::npos ||
                                line.text.find("UserManager") != std::string::npos);
        return n;
    }
};

TEST_P(SavePointFault, KeepsTheLastGoodProfileAndTheNextSavePointWritesWhatWasEarned) {
    // A player at stage 3 with every gauge vehicle won, so that the next level follows the clear at once.
    StoreProfile([](UserData& u) {
        u.AddMoney(4000);
        u.SetStage(3);
        for (CarType car : {CarType::Plane_Cessna, CarType::Abrams_M1, CarType::Bike_Choper})
            u.Unlock({car, PartType::CarBase});
    });
    Start();
    ASSERT_EQ(Profile().Money(), 5000);
    Profile().AddMoney(1234);
    Flow()->earnedMoney = 1234;
    ASSERT_EQ(SaveErrors(), 0u);

    // Nothing is checked while the fault is on (a failed check would print into a file that cannot grow).
    bool nextShown = false;
    std::size_t errorsAtClear = 0;
    std::string skip;
    {
        std::unique_ptr<FaultGuard> fault = GetParam().start(dir, skip);
        if (fault) {
            Flow()->CompleteLevel(); // saves at the end of the clear
            nextShown = StepUntil([&] { return Shown("Hud/Next"); }) >= 0;
            errorsAtClear = SaveErrors();
        }
    }
    if (!skip.empty()) GTEST_SKIP() << skip;

    EXPECT_TRUE(nextShown) << "the game goes on after the failed save";
    EXPECT_EQ(errorsAtClear, 1u) << "one error line for the failed save point";
    EXPECT_TRUE(t.Logged((dir / "save.db").string())) << "the line names the file";
    {
        const UserData onDisk = LoadProfile(Platform::SaveStore(dir));
        EXPECT_EQ(onDisk.Money(), 5000) << "the last good profile is kept";
        EXPECT_EQ(onDisk.Stage(), 3);
    }

    // The next level starts from what was earned, not from the older file.
    const Platform::Handle<UserManager> cleared(Users());
    Flow()->GoToNextLevel();
    ASSERT_GE(StepUntil([&] { return !cleared && Users(); }, 3), 0) << "the next level loads";
    t.Step();
    EXPECT_EQ(Profile().Money(), 6234);
    EXPECT_EQ(Profile().Stage(), 4);
    EXPECT_LT(Profile().nowCarPlayTime(), 0.1f) << "the level timer restarts as with every load";

    // Writing works again: the next save point stores it all.
    EXPECT_FALSE(Flow()->ToggleVibrationEnabled());
    const UserData onDisk = LoadProfile(Platform::SaveStore(dir));
    EXPECT_EQ(onDisk.Money(), 6234);
    EXPECT_EQ(onDisk.Stage(), 4);
    EXPECT_FALSE(onDisk.vibrationEnabled());
    EXPECT_EQ(SaveErrors(), 1u);

    // Once saved, a reload reads the file again.
    Reload();
    EXPECT_EQ(Profile().Money(), 6234);
    EXPECT_EQ(t.LogCount("the last save point was not written"), 1u)
        << "only the level after the failed save went on from memory";
}

INSTANTIATE_TEST_SUITE_P(Faults, SavePointFault, ::testing::ValuesIn(SAVE_FAULTS),
                         [](const ::testing::TestParamInfo<SaveFault>& info) { return info.param.name; });

} // namespace
