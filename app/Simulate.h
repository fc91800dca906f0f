// `velmora simulate`: many independent players of the bot in parallel; a CSV of every level, a summary and
// a chart.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/sdk/LocalAdSettings.h"

namespace CLI {
class App;
}

struct SimulateCommandOptions {
    int players = 100;
    int levels = 30;
    std::string policy = "perfect";
    int threads = 0;
    std::uint64_t seed = 1;
    std::filesystem::path out = "simulation";
    /// The players watch the rewarded videos offered.
    bool watchAds = false;
};

/// Adds `--players`, `--levels`, `--policy`, `--threads`, `--seed` and `--out` (the ad options are the
/// caller's).
void AddSimulateOptions(CLI::App& command, SimulateCommandOptions& options);
/// 0 when every player completed every level and saved; 2 when the output folder cannot be written.
int RunSimulate(const SimulateCommandOptions& options, const Platform::LocalAdSettings& ads);
