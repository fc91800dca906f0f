// Players of the bot, each in a world and a save folder of their own, run in parallel.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bot/Bot.h"
#include "bot/BotPolicy.h"
#include "bot/Stats.h"
#include "platform/sdk/LocalAdSettings.h"

namespace Orin::Velmora {

struct SimulationOptions {
    int players = 100;
    int levels = 30;
    BotPolicy policy = BotPolicy::Perfect;
    int threads = 1;
    std::uint64_t seed = 1;
    /// Each player's save folder is made below it and removed when the player is done.
    std::filesystem::path workDir;
    Platform::LocalAdSettings adSettings;
    /// The players watch the rewarded videos offered.
    bool watchAds = false;
};

/// A player's seed: a different, fixed stream per player.
std::uint64_t PlayerSeed(std::uint64_t seed, std::size_t player);

/// Plays `bot` in `world` until it is done; false when it gave up.
bool RunBot(Platform::World& world, Bot& bot);

/// One player: a fresh profile, `levels` levels.
PlayerRun PlayOne(const SimulationOptions& options, std::size_t player);

/// Every player, on `threads` threads; `onPlayerDone` is called (from any thread) after each.
std::vector<PlayerRun> Simulate(const SimulationOptions& options, const std::function<void()>& onPlayerDone = {});

} // namespace Orin::Velmora
