// Ray casts against a 10,000-triangle mesh collider (a rolling 50 × 100 grid, about the size of a vehicle
// body's paint collider), as the spray and the part drag cast them: one ray per call, nanoseconds per cast.
// "Moving" moves the collider before every cast, so each cast also pays for bringing the collision world up
// to date; "Boxes" casts through a scene of 200 box colliders standing still.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

namespace {

using namespace Platform;

constexpr int COLUMNS = 50;
constexpr int ROWS = 100;
constexpr float CELL = 0.05f;

WorldOptions Quiet() {
    WorldOptions o;
    o.echoLog = false;
    return o;
}

MeshCollider* MakeGrid(World& world) {
    std::vector<Vec3> positions;
    std::vector<std::uint32_t> indices;
    for (int r = 0; r <= ROWS; ++r)
        for (int c = 0; c <= COLUMNS; ++c) {
            const float x = c * CELL, z = r * CELL;
            positions.push_back({x, 0.1f * std::sin(x * 3) * std::cos(z * 2), z});
        }
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c) {
            const auto i = static_cast<std::uint32_t>(r * (COLUMNS + 1) + c);
            const auto below = i + COLUMNS + 1;
            indices.insert(indices.end(), {i, below, below + 1, i, below + 1, i + 1});
        }
    SceneObject* o = world.CreateObject("Grid");
    auto* mesh = o->Add<MeshCollider>();
    mesh->SetTriangles(positions, indices);
    return mesh;
}

/// Rays from above aimed over the grid, most of them hitting.
std::vector<Ray> Rays() {
    std::vector<Ray> rays;
    for (int i = 0; i < 256; ++i) {
        const float u = static_cast<float>((i * 37) % 256) / 256.0f;
        const float v = static_cast<float>((i * 101) % 256) / 256.0f;
        const Vec3 target{u * COLUMNS * CELL * 1.1f, 0, v * ROWS * CELL * 1.1f};
        const Vec3 origin{target.x - 1, 5, target.z - 2};
        rays.push_back({origin, glm::normalize(target - origin)});
    }
    return rays;
}

void BM_RaycastMesh10k(benchmark::State& state) {
    World world(Quiet());
    WorldScope scope(world);
    MeshCollider* grid = MakeGrid(world);
    if (grid->TriangleCount() != 10000) state.SkipWithError("the grid is not 10,000 triangles");
    const std::vector<Ray> rays = Rays();
    Physics& physics = Physics::Of(world);
    RaycastHit hit;
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        hits += physics.Cast(rays[i++ & 255], Physics::UNLIMITED, Physics::ALL_LAYERS, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(std::max<std::size_t>(i, 1));
}
BENCHMARK(BM_RaycastMesh10k);

void BM_RaycastMesh10kMoving(benchmark::State& state) {
    World world(Quiet());
    WorldScope scope(world);
    MeshCollider* grid = MakeGrid(world);
    const std::vector<Ray> rays = Rays();
    Physics& physics = Physics::Of(world);
    RaycastHit hit;
    std::size_t i = 0;
    for (auto _ : state) {
        grid->Place().SetPosition({0, 0.001f * static_cast<float>(i & 7), 0});
        benchmark::DoNotOptimize(physics.Cast(rays[i++ & 255], Physics::UNLIMITED, Physics::ALL_LAYERS, hit));
    }
}
BENCHMARK(BM_RaycastMesh10kMoving);

void BM_RaycastBoxes200(benchmark::State& state) {
    World world(Quiet());
    WorldScope scope(world);
    for (int i = 0; i < 200; ++i) {
        SceneObject* o = world.CreateObject("Box");
        o->Place().SetPosition({static_cast<float>(i % 20) * 2.0f, 0, static_cast<float>(i / 20) * 2.0f});
        o->Add<BoxCollider>();
    }
    Physics& physics = Physics::Of(world);
    RaycastHit hit;
    std::size_t i = 0;
    for (auto _ : state) {
        const float x = static_cast<float>(i++ % 40);
        benchmark::DoNotOptimize(physics.Cast(Ray{{x, 5, -5}, glm::normalize(Vec3{0, -1, 2})}, Physics::UNLIMITED,
                                              Physics::ALL_LAYERS, hit));
    }
}
BENCHMARK(BM_RaycastBoxes200);

} // namespace

BENCHMARK_MAIN();
