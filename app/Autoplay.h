// `velmora autoplay`: the bot plays levels headless against the player's real save store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/sdk/LocalAdSettings.h"

namespace CLI {
class App;
}
namespace Platform {
class World;
}

struct AutoplayOptions {
    int levels = 10;
    std::string policy = "perfect";
    std::uint64_t seed = 1;
    /// The bot watches the rewarded videos offered.
    bool watchAds = false;
    /// Empty: the policy chooses the vehicle.
    std::string vehicle;
    /// Echo the game's log to stderr (what the scene says while the bot plays).
    bool echoLog = false;
    /// Log every gesture of the bot (with --log, on the terminal).
    bool trace = false;
    /// Print the process's resident size every 100 levels and after the last (long runs watch for growth).
    bool rss = false;
    /// Where the mix goes: "silent" (the default) or "wav:FILE".
    std::string audio = "silent";
};

/// Adds `--levels`, `--policy`, `--seed`, `--log`, `--trace` and `--rss` (the ad options are the caller's).
void AddAutoplayOptions(CLI::App& command, AutoplayOptions& options);
/// Whether the level scene has a level flow the bot can play (no save folder is touched to find out).
bool LevelSceneHasFlow();
/// The process's resident size in kB from /proc/self/status; none where that cannot be read.
std::optional<long> ResidentKilobytes();
/// After a headless run: one warning line on stderr for each save file moved aside and for save points that
/// did not write the profile. False when save points were reached and none of them wrote.
bool ReportSaves(Platform::World& world);
/// 0 only when every level was completed and the profile was saved.
int RunAutoplay(const std::filesystem::path& dataDir, const AutoplayOptions& options,
                const Platform::LocalAdSettings& ads);
