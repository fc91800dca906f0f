// The simulator's scaling: the same work per thread (two players of three levels each) on 1 to 8 threads.
// Linear scaling keeps the time flat. Skips while the level scene has no level flow.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "bot/PlayerWorld.h"
#include "bot/Simulation.h"
#include "platform/core/World.h"

namespace {

using namespace Orin::Velmora;

constexpr int PLAYERS_PER_THREAD = 2;
constexpr int LEVELS = 3;

std::filesystem::path WorkDir() {
    return std::filesystem::temp_directory_path() / ("velmora-bench-simulate-" + std::to_string(::getpid()));
}

/// The first players of a process parse the level scene and decode its meshes and sounds, which later ones
/// share: one warm-up player first, so that every thread count measures the same work.
void WarmUp() {
    static const bool done = [] {
        SimulationOptions w;
        w.players = 1;
        w.levels = 1;
        w.threads = 1;
        w.workDir = WorkDir();
        Simulate(w);
        return true;
    }();
    (void)done;
}

void BM_Simulate(benchmark::State& state) {
    WarmUp();
    const int threads = static_cast<int>(state.range(0));
    SimulationOptions o;
    o.players = threads * PLAYERS_PER_THREAD;
    o.levels = LEVELS;
    o.threads = threads;
    o.workDir = WorkDir();
    for (auto _ : state) {
        const std::vector<PlayerRun> runs = Simulate(o);
        for (const PlayerRun& run : runs)
            if (run.failed) {
                state.SkipWithError(run.failReason.c_str());
                break;
            }
    }
    state.counters["players/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * o.players), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(o.workDir);
}
BENCHMARK(BM_Simulate)->DenseRange(1, 8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
