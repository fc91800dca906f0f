/*
 * Plays bot players, each in its own world and folder, and gathers one result per player. Simulate
 * hands each index to ParallelFor; PlayOne derives the seed, takes the folder's lock, clears
 * leftovers and builds the world, then RunBot alternates bot ticks and world steps. World and bot
 * get the same derived seed.
 */
#include "bot/Simulation.h"

#include "bot/HeadlessPointerDriver.h"
#include "bot/PlayerWorld.h"
#include "bot/ThreadPool.h"
#include "game/flow/UserManager.h"
#include "platform/core/World.h"
#include "platform/store/WriterLock.h"

namespace Orin::Velmora {

// Without the + 1, seed 0 with player 0 would enter the mix as 0 and leave it as 0. Each step can
// be undone modulo 2^64, so two players under one seed never get the same value.
std::uint64_t PlayerSeed(std::uint64_t seed, std::size_t player) {
    // splitmix64 of the pair: neighbouring players get unrelated streams.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(player) + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool RunBot(Platform::World& world, Bot& bot) {
    while (!bot.Done()) {
        bot.Tick();
        world.Step();
    }
    return !bot.Failed();
}

PlayerRun PlayOne(const SimulationOptions& options, std::size_t player) {
    PlayerRun run;
    run.player = player;
    const std::uint64_t seed = PlayerSeed(options.seed, player);
    const std::filesystem::path dir = options.workDir / ("player-" + std::to_string(player));
    // One writer per folder: another simulation writing into the same folder must not share it.
    Platform::WriterLock writer(dir);
    // Returns before the clearing below, which would delete files the other process is using.
    if (writer.GetState() == Platform::WriterLock::State::Taken) {
        run.failed = true;
        run.failReason = "another process is writing to " + dir.string();
        return run;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        if (entry.path().filename() != Platform::WriterLock::FILE_NAME)
            std::filesystem::remove_all(entry.path(), error);
    {
        // The enclosing block destroys bot and driver, then the world they refer to, before the
        // folder is removed.
        std::unique_ptr<Platform::World> world =
            MakePlayerWorld({.dataDir = dir, .seed = seed, .adSettings = options.adSettings});
        if (!world) {
            run.failed = true;
            run.failReason = "the level scene does not load";
        } else if (!HasLevelFlow(*world)) {
            run.failed = true;
            run.failReason = "the level scene has no level flow";
        } else {
            HeadlessPointerDriver driver(*world);
            Bot bot(*world, driver, options.policy, seed, {.levels = options.levels, .watchAds = options.watchAds});
            run.failed = !RunBot(*world, bot);
            run.failReason = bot.FailReason();
            run.levels = bot.Results();
            if (const SavePointCount* saves = world->Service<SavePointCount>()) {
                run.savesWritten = saves->written;
                run.savesFailed = saves->failed;
            }
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return run;
}

std::vector<PlayerRun> Simulate(const SimulationOptions& options, const std::function<void()>& onPlayerDone) {
    // A negative count becomes 0; cast directly, -1 would ask for a huge vector. Sized before the
    // jobs start, it lets each write its own slot without a lock.
    std::vector<PlayerRun> runs(static_cast<std::size_t>(std::max(options.players, 0)));
    ParallelFor(runs.size(), options.threads, [&](std::size_t i) {
        runs[i] = PlayOne(options, i);
        if (onPlayerDone) onPlayerDone();
    });
    return runs;
}

} // namespace Orin::Velmora
