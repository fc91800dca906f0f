// The tween engine: a frame over many running tweens (with a count of heap allocations per frame, which
// must be none once warm), and a sequence of five steps, both running and from build to recycling.
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "platform/tween/PlacementTweens.h"
#include "platform/tween/TweenEngine.h"

namespace {
std::atomic<std::size_t> gAllocations{0};

void* Allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace Platform;

namespace {

WorldOptions Quiet() {
    WorldOptions o;
    o.echoLog = false;
    return o;
}

void ReportAllocations(benchmark::State& state, std::size_t before) {
    const double perFrame = static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = perFrame;
    if (perFrame > 0) state.SkipWithError("the tween pass allocated once warm");
}

// Every object moves back and forth on its own local position tween.
void BM_FrameOfRunningTweens(benchmark::State& state) {
    World world(Quiet());
    WorldScope scope(world);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        SceneObject* o = world.CreateObject("o");
        TweenLocalPosition(o->Place(), {1, 2, 3}, 0.5f + 0.001f * static_cast<float>(i % 500))
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(i % 2 ? Ease::OutQuad : Ease::InOutBounce);
    }
    world.Step(); // warm: every tween started, lists settled
    const std::size_t before = gAllocations.load();
    for (auto _ : state) world.Step();
    ReportAllocations(state, before);
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfRunningTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The generic entry on a float, with an update callback: what UI fills and counters use.
struct Gauge {
    float fill = 0;
    int updates = 0;
};

void BM_FrameOfGenericFloatTweens(benchmark::State& state) {
    World world(Quiet());
    WorldScope scope(world);
    TweenEngine& tweens = TweenEngine::Of(world);
    const int count = static_cast<int>(state.range(0));
    std::vector<Gauge> gauges(static_cast<std::size_t>(count));
    SceneObject* owner = world.CreateObject("owner");
    for (Gauge& g : gauges) {
        Gauge* p = &g;
        tweens
            .To(
                owner, [p] { return p->fill; }, [p](float v) { p->fill = v; }, 1.0f, 2.0f)
            .SetLoops(-1)
            .OnUpdate([p] { ++p->updates; });
    }
    world.Step();
    const std::size_t before = gAllocations.load();
    for (auto _ : state) world.Step();
    ReportAllocations(state, before);
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfGenericFloatTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

Sequence FiveSteps(SceneObject& o, int& calls) {
    Placement& p = o.Place();
    Sequence seq = TweenEngine::Of(o.GetWorld()).NewSequence();
    seq.AppendInterval(0.2f)
        .Append(TweenLocalScale(p, 1.1f, 0.3f))
        .Join(TweenLocalY(p, 1, 0.3f))
        .AppendCallback([&calls] { ++calls; })
        .Append(TweenLocalScale(p, 1, 0.3f));
    return seq;
}

// Many pulses like the HUD's attention animation, each a looping five-step sequence.
void BM_FrameOfFiveStepSequences(benchmark::State& state) {
    World world(Quiet());
    WorldScope scope(world);
    const int count = static_cast<int>(state.range(0));
    int calls = 0;
    for (int i = 0; i < count; ++i) FiveSteps(*world.CreateObject("o"), calls).SetLoops(-1);
    for (int i = 0; i < 30; ++i) world.Step(); // past the first loop: every step has started
    const std::size_t before = gAllocations.load();
    for (auto _ : state) world.Step();
    ReportAllocations(state, before);
    state.counters["ns_per_sequence"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_FrameOfFiveStepSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Build a five-step sequence, play it to its end in one jump, recycle it.
void BM_FiveStepSequenceLifetime(benchmark::State& state) {
    World world(Quiet());
    WorldScope scope(world);
    SceneObject* o = world.CreateObject("o");
    int calls = 0;
    for (auto _ : state) FiveSteps(*o, calls).Complete();
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_FiveStepSequenceLifetime)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
