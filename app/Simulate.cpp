/*
 * Runs many bot players in parallel and reports on them as a table, a summary and a chart. The
 * command line values become the settings of one simulation, whose runs come back as a list; the
 * table is written from the runs, the text and the chart from the summary made of them. The
 * players' working folder lies inside the output folder and is removed before the reports are
 * written.
 */
#include "app/Simulate.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include "bot/ProgressBar.h"
#include "bot/Simulation.h"
#include "bot/Stats.h"

void AddSimulateOptions(CLI::App& command, SimulateCommandOptions& options) {
    command.add_option("--players", options.players, "Independent players")->check(CLI::PositiveNumber);
    command.add_option("--levels", options.levels, "Levels each player plays")->check(CLI::PositiveNumber);
    command.add_option("--policy", options.policy, "perfect, casual or spender");
    command.add_option("--threads", options.threads, "Threads (default: the machine's cores)");
    command.add_option("--seed", options.seed, "Seed of the whole run");
    command.add_option("--out", options.out, "Folder of levels.csv, summary.txt and chart.svg");
    command.add_option("--ads", options.adSettings, "Settings file of the local ad network (JSON)");
}

int RunSimulate(const SimulateCommandOptions& command) {
    using namespace Orin::Velmora;
    const std::optional<BotPolicy> policy = ParseBotPolicy(command.policy);
    if (!policy) std::fprintf(stderr, "Unknown policy \"%s\": playing perfect.\n", command.policy.c_str());
    SimulationOptions options;
    options.players = command.players;
    options.levels = command.levels;
    options.policy = policy.value_or(BotPolicy::Perfect);
    // A thread count of zero or less means one per core. hardware_concurrency may return 0 when it
    // cannot tell, so the maximum keeps at least one thread.
    options.threads =
        command.threads > 0 ? command.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    options.seed = command.seed;
    options.workDir = command.out / "players";
    options.adSettings = command.adSettings;
    // An ofstream does not create folders, so the output folder has to exist before the reports
    // are opened.
    std::filesystem::create_directories(command.out);

    // When stderr is not a terminal, for instance redirected to a log, the bar gets a null stream.
    ProgressBar bar(isatty(STDERR_FILENO) ? stderr : nullptr, static_cast<std::size_t>(options.players), "players");
    const std::vector<PlayerRun> runs = Simulate(options, [&bar] { bar.Advance(); });
    bar.Finish();
    std::error_code ignored;
    // With the error_code overload, a folder that cannot be removed does not throw and cost the
    // finished results.
    std::filesystem::remove_all(options.workDir, ignored);

    const Summary summary = Summarize(runs);
    // The lambda is called on the spot to build the whole text. The stream is a temporary, so the
    // file is flushed and closed when the statement ends.
    std::ofstream(command.out / "levels.csv") << [&] {
        std::ostringstream s;
        WriteCsv(s, runs);
        return s.str();
    }();
    std::ofstream(command.out / "summary.txt") << [&] {
        std::ostringstream s;
        WriteSummary(s, summary);
        return s.str();
    }();
    std::ofstream(command.out / "chart.svg") << [&] {
        std::ostringstream s;
        WriteSvg(s, summary);
        return s.str();
    }();
    std::ostringstream text;
    WriteSummary(text, summary);
    std::printf("%s", text.str().c_str());
    // Only the first failed player in the list is named; the exit code below still reflects all
    // failures.
    for (const PlayerRun& run : runs)
        if (run.failed) {
            std::printf("player %zu gave up: %s\n", run.player, run.failReason.c_str());
            break;
        }
    std::printf("Wrote %s/levels.csv, summary.txt and chart.svg\n", command.out.string().c_str());
    return summary.failed == 0 ? 0 : 1;
}
