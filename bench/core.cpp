// The engine core: a frame over many components, handle reads, scene loading against the JSON parse alone,
// cloning.
#include <benchmark/benchmark.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

using namespace Platform;

namespace {

// The smallest useful component: one float add per frame, so a timed frame is mostly the engine's
// own cost of reaching each component. It also carries a plain value and a reference, which gives
// scene loading and cloning one of each to handle.
class Ticker : public Behaviour {
    VELMORA_COMPONENT(Ticker, Behaviour)
public:
    float value = 0;
    Handle<SceneObject> target;
    // The keys given here must match those MakeScene writes for a Ticker, "value" and "target".
    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("value", value);
        v("target", target);
    }
    void OnUpdate() override { value += 1.0f; }
};
VELMORA_REGISTER(Ticker)

WorldOptions Quiet() {
    WorldOptions o;
    o.echoLog = false;
    return o;
}

void BM_FrameOverActiveComponents(benchmark::State& state) {
    World world(Quiet());
    // Declared after the world, so it is destroyed before the world is.
    WorldScope scope(world);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) world.CreateObject("o")->Add<Ticker>();
    // One untimed step first, so that work done only on a component's first frame stays out of the
    // figure.
    world.Step();
    for (auto _ : state) world.Step();
    // The rate is components per second, and kInvert turns it into seconds per component: 10000
    // components in a 50 µs frame give 5e-9, or 5 ns.
    state.counters["ns_per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOverActiveComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// What a controller does each frame with its references: read them. Each read checks the target's world,
// generation and type.
void BM_HandleGet(benchmark::State& state) {
    World world(Quiet());
    WorldScope scope(world);
    const int count = static_cast<int>(state.range(0));
    std::vector<Handle<Ticker>> tickers;
    std::vector<Handle<SceneObject>> objects;
    for (int i = 0; i < count; ++i) {
        SceneObject* o = world.CreateObject("o");
        tickers.emplace_back(o->Add<Ticker>());
        objects.emplace_back(o);
    }
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < count; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            if (Ticker* t = tickers[k].Get()) sum += t->value;
            // Adding to the sum makes the outcome of this read count, so the compiler cannot drop
            // it.
            if (objects[k].Get()) sum += 1;
        }
        benchmark::DoNotOptimize(sum);
    }
    // Times 2 because each index reads two handles, one to a component and one to an object.
    state.counters["ns_per_read"] = benchmark::Counter(static_cast<double>(state.iterations()) * count * 2,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HandleGet)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Builds groups of five, a parent with four children, so the count is rounded up to a multiple of
// 5: asking for 7 gives 10. With i = 5 the parent has id 6 and its children 7 to 10, so ids never
// repeat, and each child's Ticker targets the parent's id.
std::string MakeScene(int objects) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < objects; i += 5) {
        nlohmann::json parent = {{"name", "Car" + std::to_string(i)}, {"id", i + 1}, {"position", {i * 0.1, 0, 1}}};
        nlohmann::json children = nlohmann::json::array();
        for (int c = 1; c < 5; ++c)
            children.push_back({{"name", "Part" + std::to_string(c)},
                                {"id", i + c + 1},
                                {"rotation", {0, 90 * c, 0}},
                                {"components", {{{"type", "Ticker"}, {"value", c * 1.5}, {"target", i + 1}}}}});
        parent["children"] = std::move(children);
        list.push_back(std::move(parent));
    }
    return nlohmann::json{{"objects", std::move(list)}}.dump();
}

void BM_ParseSceneJsonOnly(benchmark::State& state) {
    const std::string text = MakeScene(static_cast<int>(state.range(0)));
    // The parsed document is a temporary, so freeing it is timed along with the parse.
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSceneJsonOnly)->Arg(5000)->Unit(benchmark::kMillisecond);

// A fresh text each time: parse, build, resolve references, activate.
void BM_LoadSceneFromText(benchmark::State& state) {
    const std::string text = MakeScene(static_cast<int>(state.range(0)));
    World world(Quiet());
    WorldScope scope(world);
    for (auto _ : state) {
        if (!world.Scenes().InstantiateText(text, "bench")) state.SkipWithError("scene refused");
        // Clearing the world is left out of the timing, and it keeps objects from piling up from
        // one load to the next.
        state.PauseTiming();
        world.DestroySceneObjects();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSceneFromText)->Arg(5000)->Unit(benchmark::kMillisecond);

// The parsed form is cached: a reload builds from it without parsing again.
void BM_ReloadParsedScene(benchmark::State& state) {
    World world(Quiet());
    WorldScope scope(world);
    world.Scenes().RegisterScene("Bench", MakeScene(static_cast<int>(state.range(0))));
    // The first load happens before timing, so the loop measures reloads only. Unlike
    // BM_LoadSceneFromText, tearing down the previous scene is part of the figure.
    world.Scenes().LoadNow("Bench");
    for (auto _ : state) world.Scenes().LoadNow("Bench");
}
BENCHMARK(BM_ReloadParsedScene)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_CloneHierarchy(benchmark::State& state) {
    World world(Quiet());
    WorldScope scope(world);
    SceneObject* root = world.CreateObject("root");
    SceneObject* parent = root;
    // Starts at 1 because the root counts as an object. Every tenth object hangs from the root and
    // becomes the parent of the next nine: for 100, the root has 9 leaves and 9 groups of 9 leaves
    // each.
    for (int i = 1; i < state.range(0); ++i) {
        SceneObject* o = world.CreateObject("o" + std::to_string(i), i % 10 == 0 ? root : parent);
        // Every reference points inside the hierarchy being cloned, at its root.
        o->Add<Ticker>()->target = root;
        if (i % 10 == 0) parent = o;
    }
    for (auto _ : state) {
        SceneObject* copy = world.Instantiate(*root);
        state.PauseTiming();
        world.Destroy(copy);
        // Flushed within the pause, so that destruction put off by Destroy is neither timed nor
        // left to pile up.
        world.FlushDestroys();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloneHierarchy)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

// Defines main, so this file builds as a program of its own and cannot be linked with another
// benchmark file that does the same.
BENCHMARK_MAIN();
