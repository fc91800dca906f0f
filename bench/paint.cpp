// Paint on a 1024 × 1024 texture over a 2 × 2 quad (texels 1/512 apart): one brush stamp, and channel
// re-counts with 6 halvings, next to copying the texture's 4 MiB once in the same program.
//   BM_BrushStamp/r     one stamp of radius r/100 (r = 5: a disc about 50 texels across), alternating colours
//                       so that every stamp changes what it covers
//   BM_RecountAll       a re-count after the whole texture changed (every block summed again)
//   BM_RecountAfterStamp  a re-count after one stamp of radius 0.05 (only the blocks under it)
//   BM_CopyTexture      memcpy of the texture's pixels into a buffer allocated once
//   BM_BuildTexelMap    rasterising the quad into the texel → surface map (once per paintable, at start)
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/paint/ChannelCounter.h"
#include "platform/paint/Paintable.h"
#include "platform/paint/TexelSurface.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace {

using namespace Platform;

constexpr int TEXELS = 1024;
constexpr int HALVINGS = 6;

WorldOptions Quiet() {
    WorldOptions o;
    o.echoLog = false;
    return o;
}

struct Scene {
    World world{Quiet()};
    WorldScope scope{world};
    Paintable* paint = nullptr;
    ChannelCounter* counter = nullptr;

    Scene() {
        SceneObject* o = world.CreateObject("Body");
        o->SetActive(false);
        o->Add<MeshRenderer>()->SetMesh(MeshDesc::Shape(MeshShape::Quad, {2, 2, 0}));
        paint = o->Add<Paintable>();
        paint->width = paint->height = TEXELS;
        counter = o->Add<ChannelCounter>();
        counter->SetDownsampleSteps(HALVINGS);
        o->SetActive(true);
        world.Step();
    }
};

/// Stamp centres spread over the quad, away from its edges.
Vec3 Spot(int i) {
    const float u = static_cast<float>((i * 37) % 97) / 97.0f;
    const float v = static_cast<float>((i * 61) % 89) / 89.0f;
    return {u * 1.6f - 0.8f, v * 1.6f - 0.8f, 0};
}

void BM_BrushStamp(benchmark::State& state) {
    Scene s;
    const float radius = static_cast<float>(state.range(0)) / 100.0f;
    int i = 0;
    for (auto _ : state) {
        const Color c = (i & 1) ? Color::Red() : Color::Blue();
        benchmark::DoNotOptimize(s.paint->PaintSphere(Spot(i / 2), radius, 0.5f, 1.0f, c));
        ++i;
    }
}
BENCHMARK(BM_BrushStamp)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_RecountAll(benchmark::State& state) {
    Scene s;
    Texture& tex = *s.paint->PaintTexture();
    for (auto _ : state) {
        tex.MarkChanged();
        s.counter->Recount();
        benchmark::DoNotOptimize(s.counter->Green());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(tex.Data().size()));
}
BENCHMARK(BM_RecountAll)->Unit(benchmark::kMicrosecond);

void BM_RecountAfterStamp(benchmark::State& state) {
    Scene s;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.paint->PaintSphere(Spot(i), 0.05f, 0.5f, 1.0f, (i & 1) ? Color::Red() : Color::Blue());
        ++i;
        state.ResumeTiming();
        s.counter->Recount();
        benchmark::DoNotOptimize(s.counter->Green());
    }
}
BENCHMARK(BM_RecountAfterStamp)->Unit(benchmark::kMicrosecond);

void BM_CopyTexture(benchmark::State& state) {
    Scene s;
    const auto pixels = s.paint->PaintTexture()->Data();
    std::vector<std::uint8_t> copy(pixels.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), pixels.data(), pixels.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(pixels.size()));
}
BENCHMARK(BM_CopyTexture)->Unit(benchmark::kMicrosecond);

void BM_BuildTexelMap(benchmark::State& state) {
    const auto mesh = Primitives::Quad({2, 2}, 1);
    TexelSurface surface;
    for (auto _ : state) {
        surface.Build(*mesh, TEXELS, TEXELS);
        benchmark::DoNotOptimize(surface.Count());
    }
}
BENCHMARK(BM_BuildTexelMap)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
