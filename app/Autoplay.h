// `velmora autoplay`: the bot plays levels headless against the player's real save store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace CLI {
class App;
}

struct AutoplayOptions {
    int levels = 10;
    std::string policy = "perfect";
    std::uint64_t seed = 1;
    std::string adSettings;
    /// Echo the game's log to stderr (what the scene says while the bot plays).
    bool echoLog = false;
    /// Log every gesture of the bot (with --log, on the terminal).
    bool trace = false;
};

void AddAutoplayOptions(CLI::App& command, AutoplayOptions& options);
/// Whether the level scene has a level flow the bot can play (no save folder is touched to find out).
bool LevelSceneHasFlow();
/// 0 only when every level was completed.
int RunAutoplay(const std::filesystem::path& dataDir, const AutoplayOptions& options);
