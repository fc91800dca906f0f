// `velmora autoplay`: the bot plays levels headless against the player's real save store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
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
    /// Print the process's resident size every 100 levels and after the last (long runs watch for growth).
    bool rss = false;
    /// Where the mix goes: "silent" (the default) or "wav:FILE".
    std::string audio = "silent";
};

void AddAutoplayOptions(CLI::App& command, AutoplayOptions& options);
/// Whether the level scene has a level flow the bot can play (no save folder is touched to find out).
bool LevelSceneHasFlow();
/// 0 only when every level was completed.
/// The process's resident size in kB from /proc/self/status; none where that cannot be read.
std::optional<long> ResidentKilobytes();
int RunAutoplay(const std::filesystem::path& dataDir, const AutoplayOptions& options);
