// `velmora simulate`: many independent players of the bot in parallel; a CSV of every level, a summary and
// a chart.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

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
    std::string adSettings;
};

void AddSimulateOptions(CLI::App& command, SimulateCommandOptions& options);
/// 0 when every player completed every level.
int RunSimulate(const SimulateCommandOptions& options);
