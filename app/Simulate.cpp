/*
 * Runs many independent bot players and turns their results into a CSV file, a text summary and a
 * chart. AddSimulateOptions binds the command line to the options, and RunSimulate checks them,
 * prepares the folders, plays all the players through Simulate and summarizes the runs. The
 * players' save folders live under the output folder only while the simulation runs. The exit code
 * then brings together failed files, players that gave up and players whose progress was never
 * saved.
 */
#include "app/Simulate.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <system_error>
#include <thread>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include "app/CommandLine.h"
#include "bot/ProgressBar.h"
#include "bot/Simulation.h"
#include "bot/Stats.h"
#include "platform/core/LogText.h"

namespace {

/// Far more than a machine has cores; a bound keeps a typo from starting millions of threads.
constexpr int MAX_THREADS = 1024;
/// Each player's results stay in memory until the summary is written.
constexpr int MAX_PLAYERS = 1'000'000;

/// Makes `out` and the players' folder inside it; false with one line on stderr when they cannot be made,
/// before any player starts.
bool PrepareOutput(const std::filesystem::path& out, const std::filesystem::path& players) {
    const std::string shown = Platform::LogSafe(out.string());
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(out, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
        std::fprintf(stderr, "velmora simulate: --out %s is not a folder\n", shown.c_str());
        return false;
    }
    // The players' folder lies inside the output folder, so this one call makes both, along with
    // any missing parents. Folders that are already there are no error.
    std::filesystem::create_directories(players, error);
    if (error || !std::filesystem::is_directory(players, error)) {
        std::fprintf(stderr, "velmora simulate: cannot write into --out %s: %s\n", shown.c_str(),
                     error ? error.message().c_str() : "the players' folder could not be made");
        return false;
    }
    return true;
}

/// Writes `file` whole; false with one line on stderr when it cannot.
bool WriteFile(const std::filesystem::path& file, const std::function<void(std::ostream&)>& write) {
    // The text is built in memory first, so the file is opened only once the content is complete.
    std::ostringstream text;
    write(text);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text.str();
    // Closed before the check because buffered text may reach the disk only now. The stream's
    // state then covers a failed open, a failed write and a failed flush together.
    out.close();
    if (out) return true;
    std::fprintf(stderr, "velmora simulate: could not write %s\n", Platform::LogSafe(file.string()).c_str());
    return false;
}

} // namespace

// The options are bound by reference and filled while CLI11 parses, so `options` must outlive
// that. Values outside the ranges are refused during the parse, before RunSimulate is called.
void AddSimulateOptions(CLI::App& command, SimulateCommandOptions& options) {
    command.add_option("--players", options.players, "Independent players")->check(WholeNumber(1, MAX_PLAYERS));
    command.add_option("--levels", options.levels, "Levels each player plays")
        ->check(WholeNumber(1, std::numeric_limits<int>::max()));
    command.add_option("--policy", options.policy, "perfect, casual or spender")->check(PolicyName());
    command.add_option("--threads", options.threads, "Threads (default 0: the machine's cores)")
        ->check(WholeNumber(0, MAX_THREADS));
    command.add_option("--seed", options.seed, "Seed of the whole run")->check(SeedNumber());
    command.add_option("--out", options.out, "Folder of levels.csv, summary.txt and chart.svg");
}

int RunSimulate(const SimulateCommandOptions& command, const Platform::LocalAdSettings& ads) {
    using namespace Orin::Velmora;
    // Parsed from text here and refused if unknown, so options that were filled in without the
    // command line's check are covered too.
    const std::optional<BotPolicy> policy = ParseBotPolicy(command.policy);
    if (!policy) {
        std::fprintf(stderr, "velmora simulate: no policy \"%s\" (perfect, casual or spender)\n",
                     Platform::LogSafe(command.policy).c_str());
        return EXIT_USAGE;
    }
    SimulationOptions options;
    options.players = command.players;
    options.levels = command.levels;
    options.policy = *policy;
    // 0 asks for the machine's own number. hardware_concurrency may return 0 when it cannot tell,
    // and the max turns that into one thread: --threads 8 gives 8, and 0 on a machine reporting 16
    // gives 16.
    options.threads =
        command.threads > 0 ? command.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    options.seed = command.seed;
    options.workDir = command.out / "players";
    options.adSettings = ads;
    options.watchAds = command.watchAds;
    if (!PrepareOutput(command.out, options.workDir)) return EXIT_USAGE;

    // The bar gets a stream only when stderr is a terminal, so none is handed over when stderr
    // goes to a file or a pipe.
    ProgressBar bar(isatty(STDERR_FILENO) ? stderr : nullptr, static_cast<std::size_t>(options.players), "players");
    const std::vector<PlayerRun> runs = Simulate(options, [&bar] { bar.Advance(); });
    bar.Finish();
    std::error_code ignored;
    // The save folders are needed only while the players play; all that follows reads from `runs`.
    // The whole folder goes, and a failure to remove it does not change the result.
    std::filesystem::remove_all(options.workDir, ignored);

    const Summary summary = Summarize(runs);
    // The chain stops at the first file that cannot be written, so the later ones are not tried
    // and a full disk gives one error line. The summary is still printed below, so the figures are
    // not lost.
    const bool written = WriteFile(command.out / "levels.csv", [&](std::ostream& s) { WriteCsv(s, runs); }) &&
                         WriteFile(command.out / "summary.txt", [&](std::ostream& s) { WriteSummary(s, summary); }) &&
                         WriteFile(command.out / "chart.svg", [&](std::ostream& s) { WriteSvg(s, summary); });
    std::ostringstream text;
    WriteSummary(text, summary);
    std::printf("%s", text.str().c_str());
    // Only the first failed player is named, as an example; the summary's count of failures
    // decides the exit code.
    for (const PlayerRun& run : runs)
        if (run.failed) {
            std::printf("player %zu gave up: %s\n", run.player, run.failReason.c_str());
            break;
        }
    if (written) std::printf("Wrote %s/levels.csv, summary.txt and chart.svg\n", command.out.string().c_str());
    // Flushed so that the results appear ahead of the warnings, which go to stderr and do not pass
    // through stdout's buffer.
    std::fflush(stdout);

    // The players' progress lives in their save folders from level to level: a save that failed means the
    // figures came from a game that could not keep them.
    std::size_t failing = 0;
    // A subset of `failing`: players who had failed saves and not one that succeeded. With one
    // player at 0 failed, one at 2 failed and 5 written, and one at 3 failed and 0 written,
    // failing is 2 and unsaved is 1.
    std::size_t unsaved = 0;
    for (const PlayerRun& run : runs) {
        failing += run.savesFailed > 0 ? 1 : 0;
        unsaved += run.savesFailed > 0 && run.savesWritten == 0 ? 1 : 0;
    }
    // Only the graver message is printed when both apply.
    if (unsaved > 0)
        std::fprintf(stderr,
                     "velmora simulate: nothing was saved for %zu of %zu players: none of their save points "
                     "could write their save file\n",
                     unsaved, runs.size());
    else if (failing > 0)
        std::fprintf(stderr,
                     "velmora simulate: warning: %zu of %zu players had save points that could not write "
                     "their save file\n",
                     failing, runs.size());
    if (!written) return EXIT_USAGE;
    // Some failed saves beside successful ones give a warning but still exit with 0; a player that
    // gave up or saved nothing at all gives 1. Output files that could not be written take
    // precedence over both.
    return summary.failed == 0 && unsaved == 0 ? 0 : 1;
}
