// The `velmora` program as a user runs it: each case starts the built executable with its arguments in an
// environment of its own (a scratch HOME and data folder, so that the real player's save is never touched)
// and reads its exit status, standard output and standard error.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/WriterLock.h"
#include "tests/harness/ScratchDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

/// Far longer than any case takes (a level headless is well under a second); a run past it hangs.
constexpr auto RUN_LIMIT = std::chrono::seconds(120);

struct Result {
    int status = -1;
    std::string out;
    std::string err;
    bool hung = false;

    std::size_t ErrLines() const {
        std::size_t n = 0;
        for (char c : err) n += c == '\n' ? 1 : 0;
        return n;
    }
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A fresh folder for one test, removed with everything in it at the end.
struct Scratch {
    Testing::ScratchDir dir;
    fs::path root = dir.Path();
    Scratch() { fs::create_directories(root / "home"); }
};

/// Environment changes of one run: a value sets the variable, none removes it.
using Env = std::map<std::string, std::optional<std::string>>;

class Velmora {
public:
    explicit Velmora(const Scratch& scratch) : mScratch(scratch) {}

    /// Runs the program with `args` and waits for it; `env` is applied over the scratch defaults.
    Result Run(const std::vector<std::string>& args, const Env& env = {}) const {
        std::map<std::string, std::string> vars;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::size_t eq = entry.find('=');
            if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        // The player's own folders stay out of reach whatever the case forgets to name.
        vars["HOME"] = (mScratch.root / "home").string();
        vars["VELMORA_DATA_DIR"] = (mScratch.root / "default-data").string();
        vars.erase("XDG_DATA_HOME");
        for (const auto& [name, value] : env) {
            if (value)
                vars[name] = *value;
            else
                vars.erase(name);
        }
        std::vector<std::string> envText;
        for (const auto& [name, value] : vars) envText.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);

        std::vector<std::string> argText{VELMORA_EXECUTABLE};
        argText.insert(argText.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argText) argv.push_back(a.data());
        argv.push_back(nullptr);

        const fs::path outFile = mScratch.root / "stdout.txt";
        const fs::path errFile = mScratch.root / "stderr.txt";
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        Result result;
        const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0) {
            ADD_FAILURE() << "could not start " << VELMORA_EXECUTABLE;
            return result;
        }
        const auto deadline = std::chrono::steady_clock::now() + RUN_LIMIT;
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                result.hung = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = ReadAll(outFile);
        result.err = ReadAll(errFile);
        return result;
    }

    /// The stored profile of `dataDir` as `profile show` prints it.
    nlohmann::json Profile(const fs::path& dataDir) const {
        const Result shown = Run({"profile", "show", "--data-dir", dataDir.string()});
        EXPECT_EQ(shown.status, 0) << shown.err;
        const nlohmann::json doc = nlohmann::json::parse(shown.out, nullptr, false);
        EXPECT_TRUE(doc.is_object()) << shown.out;
        return doc;
    }

private:
    const Scratch& mScratch;
};

/// Every save file below `folder`.
std::vector<fs::path> SaveFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        if (it->path().filename().string().rfind("save.db", 0) == 0) found.push_back(it->path());
    return found;
}

// --- refused command lines -----------------------------------------------------------------------------

struct RefusedCase {
    const char* name;
    /// "{dir}" stands for the scratch folder.
    std::vector<std::string> args;
    /// The one line on stderr contains this.
    const char* says;
    /// Prepares the scratch folder (a file where a folder is expected, a FIFO, …).
    std::function<void(const fs::path&)> setUp = {};
    Env env = {};
};

class RefusedCommandLine : public ::testing::TestWithParam<RefusedCase> {};

// Options out of range, unknown names, files and folders that cannot be used: one readable line, exit 2,
// and nothing played or written anywhere (no save file appears).
TEST_P(RefusedCommandLine, SaysWhyInOneLineAndDoesNothing) {
    const RefusedCase& c = GetParam();
    Scratch scratch;
    if (c.setUp) c.setUp(scratch.root);
    std::vector<std::string> args;
    for (std::string a : c.args) {
        if (const std::size_t at = a.find("{dir}"); at != std::string::npos) a.replace(at, 5, scratch.root.string());
        args.push_back(a);
    }
    Env env = c.env;
    for (auto& [name, value] : env)
        if (value)
            if (const std::size_t at = value->find("{dir}"); at != std::string::npos)
                value->replace(at, 5, scratch.root.string());

    const Result r = Velmora(scratch).Run(args, env);
    EXPECT_FALSE(r.hung) << "the program did not end";
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.ErrLines(), 1u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_LT(r.err.size(), 300u) << "a readable line: " << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(SaveFiles(scratch.root).empty()) << "nothing is saved by a refused command";
}

void MakeFile(const fs::path& dir) { std::ofstream(dir / "file") << "not a folder"; }
void MakeFifo(const fs::path& dir) { ::mkfifo((dir / "fifo").c_str(), 0600); }

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCommandLine,
    ::testing::Values(
        RefusedCase{"NoLevels", {"autoplay", "--levels", "0"}, "--levels: must be a whole number from 1 to 2147483647"},
        RefusedCase{"LevelsPastTheTop", {"autoplay", "--levels", "3000000000"}, "from 1 to 2147483647"},
        RefusedCase{"NoPlayers", {"simulate", "--players", "0", "--out", "{dir}/sim"}, "--players: must be"},
        RefusedCase{"NegativeThreads", {"simulate", "--threads", "-1", "--out", "{dir}/sim"}, "--threads: must be"},
        RefusedCase{"NegativeFrames", {"headless", "--frames", "-5"}, "--frames: must be"},
        RefusedCase{"PlayNoLevels", {"play", "--bot", "perfect", "--levels", "0"}, "--levels: must be"},
        RefusedCase{"NegativeSeed", {"autoplay", "--seed", "-1"}, "from 0 to 18446744073709551615, not \"-1\""},
        RefusedCase{"SeedPastTheTop", {"autoplay", "--seed", "18446744073709551616"}, "--seed: must be"},
        RefusedCase{"SimulateNegativeSeed", {"simulate", "--seed", "-3", "--out", "{dir}/sim"}, "--seed: must be"},
        RefusedCase{"PlayNegativeSeed", {"play", "--bot", "perfect", "--seed", "-1"}, "--seed: must be"},
        RefusedCase{"UnknownPolicy", {"autoplay", "--policy", "greedy"}, "no policy \"greedy\""},
        RefusedCase{"SimulateUnknownPolicy", {"simulate", "--policy", "greedy", "--out", "{dir}/sim"}, "no policy"},
        RefusedCase{"UnknownBot", {"play", "--bot", "greedy"}, "no policy \"greedy\""},
        RefusedCase{"UnknownOption", {"autoplay", "--levls", "3"}, "--levls"},
        RefusedCase{"AdsTakesNoFile", {"autoplay", "--ads", "{dir}/ads.json"}, "not expected"},
        RefusedCase{"MissingAdSettings",
                    {"autoplay", "--ad-settings", "{dir}/none.json"},
                    "none.json: the ad settings file is missing"},
        RefusedCase{"AdSettingsDevice", {"autoplay", "--ad-settings", "/dev/urandom"}, "not a regular file"},
        RefusedCase{"AdSettingsFifo",
                    {"simulate", "--ad-settings", "{dir}/fifo", "--out", "{dir}/sim"},
                    "not a regular file",
                    MakeFifo},
        RefusedCase{"AdSettingsFolder", {"headless", "--ad-settings", "{dir}"}, "not a regular file"},
        RefusedCase{"AdValueOutOfRange", {"autoplay", "--ad", "fillRate=2"}, "fillRate = 2 is out of range"},
        RefusedCase{"UnknownAdSetting", {"play", "--ad", "fill=1"}, "unknown ad setting \"fill\""},
        RefusedCase{"DataDirIsAFile", {"autoplay", "--data-dir", "{dir}/file"}, "(--data-dir): ", MakeFile},
        RefusedCase{"DataDirIsNull", {"--data-dir", "/dev/null", "autoplay"}, "/dev/null is not a folder"},
        RefusedCase{"DataDirBelowAFile", {"headless", "--data-dir", "{dir}/file/data"}, "cannot be reached", MakeFile},
        RefusedCase{"DataDirEnvIsAFile",
                    {"autoplay"},
                    "(VELMORA_DATA_DIR): ",
                    MakeFile,
                    Env{{"VELMORA_DATA_DIR", "{dir}/file"}}},
        RefusedCase{"ShowOnAFile", {"profile", "show", "--data-dir", "{dir}/file"}, "is not a folder", MakeFile},
        RefusedCase{"ResetOnNull", {"profile", "reset", "--yes", "--data-dir", "/dev/null"}, "is not a folder"},
        RefusedCase{"OutIsAFile",
                    {"simulate", "--players", "1", "--levels", "1", "--out", "{dir}/file"},
                    "is not a folder",
                    MakeFile},
        RefusedCase{"OutUnderProc",
                    {"simulate", "--players", "1", "--levels", "1", "--out", "/proc/velmora-test"},
                    "cannot write into --out /proc/velmora-test"},
        RefusedCase{"OutInProcSelf",
                    {"simulate", "--players", "1", "--levels", "1", "--out", "/proc/self"},
                    "cannot write into --out /proc/self"},
        RefusedCase{"ShowcaseWithoutOut", {"showcase"}, "--out is required"},
        RefusedCase{"ShowcaseOnADataDir",
                    {"--data-dir", "{dir}/data", "showcase", "--out", "{dir}/sheet"},
                    "--data-dir is not taken"},
        RefusedCase{"ShowcaseOutIsAFile", {"showcase", "--out", "{dir}/file"}, "is not a folder", MakeFile},
        RefusedCase{"ShowcaseOutUnderProc",
                    {"showcase", "--out", "/proc/velmora-test"},
                    "cannot write into --out /proc/velmora-test"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the data folder -------------------------------------------------------------------------------------

// Users write `--data-dir` after the command as often as before it; both reach the same folder, and the
// option wins over VELMORA_DATA_DIR.
TEST(DataDirOption, WorksBeforeAndAfterEveryCommand) {
    Scratch scratch;
    const Velmora velmora(scratch);
    const fs::path after = scratch.root / "after";
    const fs::path before = scratch.root / "before";

    const Result played = velmora.Run({"autoplay", "--levels", "1", "--data-dir", after.string()});
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(velmora.Profile(after)["Stage"], 2);
    const Result playedBefore = velmora.Run({"--data-dir", before.string(), "autoplay", "--levels", "2"});
    ASSERT_EQ(playedBefore.status, 0) << playedBefore.err;
    EXPECT_EQ(velmora.Profile(before)["Stage"], 3);
    EXPECT_FALSE(fs::exists(scratch.root / "default-data")) << "the option wins over VELMORA_DATA_DIR";

    const Result reset = velmora.Run({"profile", "reset", "--yes", "--data-dir", after.string()});
    EXPECT_EQ(reset.status, 0) << reset.err;
    EXPECT_EQ(velmora.Profile(after)["Stage"], 1);
    EXPECT_EQ(velmora.Profile(before)["Stage"], 3) << "the other folder is untouched";

    const Result headless = velmora.Run({"headless", "--frames", "2", "--data-dir", after.string()});
    EXPECT_EQ(headless.status, 0) << headless.err;
}

// --- playing without a display ---------------------------------------------------------------------------

/// No X or Wayland display, and no runtime folder (the case in which the Wayland library used to print a
/// line of its own).
const Env NO_DISPLAY{{"DISPLAY", std::nullopt},
                     {"WAYLAND_DISPLAY", std::nullopt},
                     {"XDG_RUNTIME_DIR", std::nullopt},
                     {"SDL_VIDEODRIVER", std::nullopt}};

struct HeadlessPlayCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    /// In stdout when it played, in the one stderr line when it refused.
    const char* says;
    /// The stage of the profile afterwards; 0: no data folder is made.
    int stage;
};

class PlayWithoutADisplay : public ::testing::TestWithParam<HeadlessPlayCase> {};

// `velmora play` where no window can open does what its options ask, headless, or refuses in one line; it
// never plays on the player's save of its own accord.
TEST_P(PlayWithoutADisplay, DoesWhatItsOptionsSayOrRefuses) {
    const HeadlessPlayCase& c = GetParam();
    Scratch scratch;
    const Velmora velmora(scratch);
    const fs::path data = scratch.root / "data";
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", data.string()});
    const Result r = velmora.Run(args, NO_DISPLAY);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_EQ(r.err.find("XDG_RUNTIME_DIR"), std::string::npos) << r.err;
    if (c.status == 0) {
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "");
    } else {
        EXPECT_EQ(r.ErrLines(), 1u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    if (c.stage == 0) {
        EXPECT_FALSE(fs::exists(data)) << "nothing was written";
        EXPECT_FALSE(fs::exists(scratch.root / "default-data"));
    } else {
        EXPECT_EQ(velmora.Profile(data)["Stage"], c.stage);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayWithoutADisplay,
    ::testing::Values(
        HeadlessPlayCase{"ByHand", {"play"}, 1, "no display here", 0},
        HeadlessPlayCase{"BotWithoutLevels", {"play", "--bot", "perfect"}, 1, "--levels N", 0},
        HeadlessPlayCase{
            "Pictures", {"play", "--bot", "perfect", "--levels", "1", "--shots", "shots"}, 1, "need a window", 0},
        HeadlessPlayCase{
            "BotAndFrames", {"play", "--bot", "perfect", "--levels", "1", "--frames", "9"}, 2, "not both", 0},
        HeadlessPlayCase{"Bot",
                         {"play", "--bot", "casual", "--levels", "2", "--seed", "7"},
                         0,
                         "2 of 2 levels completed (casual)",
                         3},
        HeadlessPlayCase{"Frames", {"play", "--frames", "4"}, 0, "Ran 4 frames headless", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The showcase pictures only in a window: without one it says so in one line and leaves nothing behind, its
// `--out` and the player's data folder alike.
TEST(ShowcaseWithoutADisplay, SaysItNeedsAWindowAndLeavesNothing) {
    Scratch scratch;
    const fs::path out = scratch.root / "sheet";
    const Result r = Velmora(scratch).Run({"showcase", "--out", out.string()}, NO_DISPLAY);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.ErrLines(), 1u) << r.err;
    EXPECT_NE(r.err.find("the pictures need a window"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(scratch.root / "default-data"));
}

// --- the ad network --------------------------------------------------------------------------------------

// `--ads` turns watching on; `--ad` and `--ad-settings` reach the ad network of the commands that play.
TEST(AdOptions, WatchingIsASwitchAndTheSettingsReachTheNetwork) {
    Scratch scratch;
    const Velmora velmora(scratch);
    for (const bool watch : {false, true}) {
        const fs::path data = scratch.root / (watch ? "watching" : "not-watching");
        std::vector<std::string> args = {"autoplay", "--levels", "3", "--data-dir", data.string()};
        if (watch) args.push_back("--ads");
        const Result r = velmora.Run(args);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(velmora.Profile(data)["seenRewardAdCount"].get<int>() > 0, watch) << (watch ? "--ads" : "no --ads");
    }

    // The network says how it is set up when it starts (shown with --log, and by `headless` always).
    const std::string noFill = (scratch.root / "no-fill.json").string();
    std::ofstream(noFill) << R"({"fillRate": 0, "loadSeconds": 2})";
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"autoplay", "--levels", "1", "--log", "--ad", "fillRate=0"}, "ads: local network (fill 0, loads take 0.5 s"},
        {{"autoplay", "--levels", "1", "--log", "--ads", "--ad-settings", noFill}, "(fill 0, loads take 2 s"},
        {{"autoplay", "--levels", "1", "--log", "--ad-settings", noFill, "--ad", "fillRate=0.5", "--ad",
          "earlyCloseRate=1"},
         "(fill 0.5, loads take 2 s, display failures 0, early closes 1"},
        {{"headless", "--frames", "1", "--ad-settings", noFill}, "(fill 0, loads take 2 s"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", (scratch.root / "settings").string()});
        const Result r = velmora.Run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args.front() << ": " << c.says;
    }

    // The simulator's players watch too: the free-money video changes what they earn.
    std::vector<std::string> levels;
    for (const bool watch : {false, true}) {
        const fs::path out = scratch.root / (watch ? "sim-ads" : "sim");
        std::vector<std::string> args = {"simulate", "--players", "1", "--levels", "2", "--out", out.string()};
        if (watch) args.push_back("--ads");
        const Result r = velmora.Run(args);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        levels.push_back(ReadAll(out / "levels.csv"));
        EXPECT_FALSE(levels.back().empty());
    }
    EXPECT_NE(levels[0], levels[1]) << "--ads changed nothing in the simulation";
}

// --- what happened to the save ---------------------------------------------------------------------------

// A headless run says on stderr when it moved the player's save aside, and fails when nothing could be
// saved; a clean run says nothing there.
TEST(SaveReport, AutoplaySaysWhatHappenedToThePlayersSave) {
    Scratch scratch;
    const Velmora velmora(scratch);

    const fs::path clean = scratch.root / "clean";
    const Result fine = velmora.Run({"autoplay", "--levels", "1", "--data-dir", clean.string()});
    EXPECT_EQ(fine.status, 0);
    EXPECT_EQ(fine.err, "");

    // Nothing can be saved where save.db is a folder: the run used to end "1 of 1 levels completed", exit 0.
    const fs::path blocked = scratch.root / "blocked";
    fs::create_directories(blocked / "save.db");
    const Result unsaved = velmora.Run({"autoplay", "--levels", "1", "--data-dir", blocked.string()});
    EXPECT_NE(unsaved.status, 0) << unsaved.out;
    EXPECT_EQ(unsaved.ErrLines(), 1u) << unsaved.err;
    EXPECT_NE(unsaved.err.find("nothing was saved"), std::string::npos) << unsaved.err;

    // A damaged save is moved aside byte for byte, and the player is told where it went.
    const fs::path damaged = scratch.root / "damaged";
    fs::create_directories(damaged);
    const std::string garbage(4096, '\x5a');
    std::ofstream(damaged / "save.db", std::ios::binary) << garbage;
    const Result moved = velmora.Run({"autoplay", "--levels", "1", "--data-dir", damaged.string()});
    EXPECT_EQ(moved.status, 0) << moved.err;
    EXPECT_EQ(moved.ErrLines(), 1u) << moved.err;
    EXPECT_NE(moved.err.find("moved to"), std::string::npos) << moved.err;
    std::vector<fs::path> aside;
    for (const fs::path& f : SaveFiles(damaged))
        if (f.filename().string().find(".corrupt-") != std::string::npos) aside.push_back(f);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(moved.err.find(aside.front().filename().string()), std::string::npos) << moved.err;
    EXPECT_EQ(ReadAll(aside.front()), garbage);
    EXPECT_EQ(velmora.Profile(damaged)["Stage"], 2) << "play went on from a new profile and saved";
}

} // namespace

TEST(WriterLock, ASecondWriterIsRefusedAtStartAndShowingStillWorks) {
    Scratch scratch;
    const Velmora velmora(scratch);
    const fs::path folder = scratch.root / "shared";
    ASSERT_EQ(velmora.Run({"autoplay", "--levels", "1", "--data-dir", folder.string()}).status, 0);

    // This test process stands for the game already running on the folder.
    const Platform::WriterLock running(folder);
    ASSERT_TRUE(running.Held());
    const std::vector<std::vector<std::string>> writers = {
        {"autoplay", "--levels", "1"}, {"headless", "--frames", "1"}, {"profile", "reset", "--yes"}};
    for (std::vector<std::string> args : writers) {
        args.insert(args.end(), {"--data-dir", folder.string()});
        const Result refused = velmora.Run(args);
        EXPECT_EQ(refused.status, 3) << args.front() << ": " << refused.err;
        EXPECT_EQ(refused.ErrLines(), 1u) << refused.err;
        EXPECT_NE(refused.err.find(folder.string()), std::string::npos) << refused.err;
    }
    const Result shown = velmora.Run({"profile", "show", "--data-dir", folder.string()});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(velmora.Profile(folder)["Stage"], 2) << "a refused writer changed the profile";
}
