// A whole level played headless by the perfect bot, one frame of a level, and a scene reload, on one core.
// The level benchmarks skip while the level scene has no level flow.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "bot/Bot.h"
#include "bot/HeadlessPointerDriver.h"
#include "bot/PlayerWorld.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

namespace {

using namespace Orin::Velmora;

std::filesystem::path BenchDir(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string("velmora-bench-") + name + "-" + std::to_string(::getpid()));
}

/// A player world over a fresh data folder of its own.
std::unique_ptr<Platform::World> FreshWorld(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    return MakePlayerWorld({.dataDir = dir, .seed = 1, .adSettings = {}, .echoLog = false});
}

/// A fresh player world whose level scene has the level flow; null, with the benchmark skipped, otherwise.
std::unique_ptr<Platform::World> LevelWorld(benchmark::State& state, const std::filesystem::path& dir) {
    std::unique_ptr<Platform::World> world = FreshWorld(dir);
    if (!world || !HasLevelFlow(*world)) {
        state.SkipWithError("the level scene has no level flow yet");
        return nullptr;
    }
    return world;
}

void BM_AutoplayLevel(benchmark::State& state) {
    const std::filesystem::path dir = BenchDir("level");
    std::unique_ptr<Platform::World> world = LevelWorld(state, dir);
    if (!world) return;
    HeadlessPointerDriver driver(*world);
    // The process's first level also decodes what every later one shares (meshes, sounds, the parsed scene):
    // one level first, so that the figure is what each level costs after it.
    {
        Bot warmUp(*world, driver, BotPolicy::Perfect, 0, {.levels = 1});
        while (!warmUp.Done()) {
            warmUp.Tick();
            world->Step();
        }
    }
    std::int64_t frames = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        Bot bot(*world, driver, BotPolicy::Perfect, seed++, {.levels = 1});
        while (!bot.Done()) {
            bot.Tick();
            world->Step();
            ++frames;
        }
        if (bot.Failed()) {
            state.SkipWithError(bot.FailReason().c_str());
            break;
        }
    }
    state.counters["levels/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/level"] =
        static_cast<double>(frames) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    world.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplayLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame in the middle of play: the bot keeps the level going so that frames of every phase are measured.
void BM_LevelFrame(benchmark::State& state) {
    const std::filesystem::path dir = BenchDir("frame");
    std::unique_ptr<Platform::World> world = LevelWorld(state, dir);
    if (!world) return;
    HeadlessPointerDriver driver(*world);
    Bot bot(*world, driver, BotPolicy::Perfect, 1, {.levels = 1 << 30});
    for (auto _ : state) {
        bot.Tick();
        world->Step();
    }
    world.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

// Reloading the level scene from its parsed form: the old scene destroyed, the new one built and started.
void BM_SceneReload(benchmark::State& state) {
    const std::filesystem::path dir = BenchDir("reload");
    std::unique_ptr<Platform::World> world = FreshWorld(dir);
    if (!world) {
        state.SkipWithError("the level scene does not load");
        return;
    }
    Platform::WorldScope scope(*world);
    const std::string name = world->Scenes().ActiveName();
    for (auto _ : state) {
        if (!world->Scenes().LoadNow(name)) {
            state.SkipWithError("reload refused");
            break;
        }
    }
    state.counters["objects"] = static_cast<double>(world->ObjectCount());
}
BENCHMARK(BM_SceneReload)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
