// The window's frame of the level scene (the build list's first scene, as `velmora play` loads it) at the
// play size, 540 × 960, on this machine's GL (under Xvfb: the software renderer). Three frames of a level:
// - as loaded (the showroom and the chosen vehicle);
// - placing: see-through ghosts of parts (rim-lit ghost materials) at 36 targets around the vehicle and a
//   part selector of 8 icons with prices on the HUD, as a placement section shows them;
// - spraying: the vehicle's body material painted on a 1024 × 1024 texture that changes (and is uploaded)
//   every frame, with the spray's three particle emitters.
// Each as the window opens by default (multisampled where the GL can afford it); the frame as loaded also
// with 4 samples forced, what they would cost here.
// Skips itself when no display can be opened.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/gl/GameWindow.h"
#include "platform/gl/VirtualDisplay.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderScene.h"
#include "platform/sdk/Services.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectPlacement.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

constexpr const char* CAR = "Garage/CarFolder/Cadillac_Escalade";
constexpr int GHOST_TARGETS = 36;
constexpr int SELECTOR_ICONS = 8;
constexpr int PAINT_SIZE = 1024;

enum class Frame { Loaded, Placing, Spraying };

/// Empty when a window can open (starting Xvfb when there is no display); otherwise why not.
std::string EnsureDisplay() {
    static const std::string verdict = [] {
        std::string why;
        if (GameWindow::HasDisplay(&why)) return std::string();
        static VirtualDisplay server;
        std::string serverWhy;
        if (!server.Start(&serverWhy)) return "no display (" + why + ") and " + serverWhy;
        ::setenv("DISPLAY", server.Name().c_str(), 1);
        if (!GameWindow::HasDisplay(&why)) return why;
        return std::string();
    }();
    return verdict;
}

WorldOptions Quiet() {
    WorldOptions o;
    o.echoLog = false;
    return o;
}

/// As `velmora play` prepares its world, over a throw-away profile.
bool LoadLevel(World& world, const std::filesystem::path& dataDir) {
    world.SetService(std::make_unique<SaveStore>(dataDir));
    ServiceSettings settings;
    settings.dataDir = dataDir;
    Services::Install(world, settings);
    if (!world.Scenes().LoadBuildList() || world.Scenes().BuildList().empty()) return false;
    world.Boot();
    return world.Scenes().LoadNow(world.Scenes().BuildList().front());
}

/// Ghost copies of the vehicle's part meshes around it, in the scene's ghost materials.
bool AddGhosts(World& world) {
    SceneObject* car = world.Find(CAR);
    if (!car) return false;
    const auto parts = car->GetAllInChildren<MeshRenderer>();
    RenderScene& scene = RenderScene::Of(world);
    const std::shared_ptr<Material> ghosts[] = {scene.FindMaterial("Chrome_Ghost"), scene.FindMaterial("Tyre_Ghost"),
                                                scene.FindMaterial("BlackPlastic_Ghost"),
                                                scene.FindMaterial("Leather_Ghost")};
    for (const auto& g : ghosts)
        if (!g || parts.empty()) return false;
    for (int i = 0; i < GHOST_TARGETS; ++i) {
        MeshRenderer& part = *parts[static_cast<std::size_t>(i) % parts.size()];
        SceneObject* o = world.CreateObject("Ghost" + std::to_string(i));
        const Vec3 at = part.Owner().Place().Position();
        o->Place().SetPosition(at + Vec3{0, 0.05f * static_cast<float>(i % 3), 0.3f * static_cast<float>(i / 12)});
        o->Place().SetRotation(part.Owner().Place().Rotation());
        auto* r = o->Add<MeshRenderer>();
        r->SetMesh(part.GetMesh());
        r->SetSharedMaterial(0, ghosts[static_cast<std::size_t>(i) % 4]);
    }
    SceneObject* hud = RectPlacement::CreateObject(world, "Selector");
    hud->Add<Canvas>();
    for (int i = 0; i < SELECTOR_ICONS; ++i) {
        const float x = static_cast<float>(i) * 130 + 80;
        SceneObject* icon = RectPlacement::CreateObject(world, "Icon" + std::to_string(i), hud);
        auto* ir = icon->PlaceAs<RectPlacement>();
        ir->SetAnchors({0, 0}, {0, 0});
        ir->SetSizeDelta({120, 120});
        ir->SetAnchoredPosition({x, 260});
        icon->Add<Image>()->color = {1, 1, 1, 0.9f};
        SceneObject* label = RectPlacement::CreateObject(world, "Price" + std::to_string(i), hud);
        auto* lr = label->PlaceAs<RectPlacement>();
        lr->SetAnchors({0, 0}, {0, 0});
        lr->SetSizeDelta({120, 40});
        lr->SetAnchoredPosition({x, 170});
        auto* text = label->Add<Text>();
        text->text = "$" + std::to_string(300 + i * 150);
        text->fontSize = 32;
    }
    return true;
}

/// The body material painted on a texture of its own, and the spray's emitters.
std::shared_ptr<Texture> AddSpray(World& world) {
    const std::shared_ptr<Material> body = RenderScene::Of(world).FindMaterial("Cadillac_Escalade_Body");
    SceneObject* car = world.Find(CAR);
    if (!body || !car) return nullptr;
    auto paint = std::make_shared<Texture>(PAINT_SIZE, PAINT_SIZE, Color::White(), "paint");
    body->SetMainTexture(paint);
    for (int i = 0; i < 3; ++i) {
        SceneObject* o = world.CreateObject("Spray" + std::to_string(i));
        o->Place().SetPosition(car->Place().Position() + Vec3{static_cast<float>(i - 1) * 1.5f, 2.5f, -2});
        auto* e = o->Add<ParticleEmitter>();
        e->rate = 200;
        e->lifetime = 0.8f;
        e->speed = 3;
        e->size = 0.15f;
    }
    return paint;
}

void RunFrames(benchmark::State& state, Frame frame, int multisamples = WindowOptions::AUTO_MULTISAMPLES) {
    if (const std::string why = EnsureDisplay(); !why.empty()) {
        state.SkipWithError(("no window can open here: " + why).c_str());
        return;
    }
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("velmora-bench-gl-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    {
        World world(Quiet());
        WorldScope scope(world);
        if (!LoadLevel(world, dataDir)) {
            state.SkipWithError("the level scene did not load");
            return;
        }
        if (frame == Frame::Placing && !AddGhosts(world)) {
            state.SkipWithError("the level scene has no vehicle or ghost materials to place");
            return;
        }
        std::shared_ptr<Texture> paint = frame == Frame::Spraying ? AddSpray(world) : nullptr;
        if (frame == Frame::Spraying && !paint) {
            state.SkipWithError("the level scene has no vehicle body to paint");
            return;
        }
        GameWindow window(world);
        std::string error;
        WindowOptions options;
        options.multisamples = multisamples;
        if (!window.Open(options, &error)) {
            state.SkipWithError(("the window did not open: " + error).c_str());
            return;
        }
        for (int i = 0; i < 10; ++i) window.RunFrame(); // warm: uploads, shader compiles, font atlas
        // The game asks for 30 fps (the window holds it); here the frame's own cost is measured.
        world.GetClock().targetFrameRate = -1;
        int stroke = 0;
        for (auto _ : state) {
            if (paint) {
                // A band of the texture, as one frame of spraying paints it.
                const int y0 = (stroke++ * 7) % (PAINT_SIZE - 8);
                for (int y = y0; y < y0 + 8; ++y)
                    for (int x = 0; x < PAINT_SIZE; x += 2) paint->SetPixel(x, y, {200, 30, 30, 255});
            }
            window.RunFrame();
        }
        const auto& s = window.RenderStats();
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["mesh_draws"] = static_cast<double>(s.meshDraws);
        state.counters["material_binds"] = static_cast<double>(s.materialChanges);
        state.counters["hud_draw_calls"] = static_cast<double>(s.hudDrawCalls);
        state.counters["uploads"] = static_cast<double>(s.textureUploads);
        state.counters["particles"] = static_cast<double>(s.particles);
        state.counters["samples"] = static_cast<double>(window.Multisamples());
        state.SetLabel(std::to_string(window.DrawableSize().x) + "x" + std::to_string(window.DrawableSize().y));
    }
    std::filesystem::remove_all(dataDir);
}

void BM_LevelFrame(benchmark::State& state) { RunFrames(state, Frame::Loaded); }
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_LevelFrameMultisampled(benchmark::State& state) { RunFrames(state, Frame::Loaded, 4); }
BENCHMARK(BM_LevelFrameMultisampled)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_LevelFramePlacing(benchmark::State& state) { RunFrames(state, Frame::Placing); }
BENCHMARK(BM_LevelFramePlacing)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_LevelFrameSpraying(benchmark::State& state) { RunFrames(state, Frame::Spraying); }
BENCHMARK(BM_LevelFrameSpraying)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
