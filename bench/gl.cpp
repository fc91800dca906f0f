// The window's frame at the play size (540 × 960) on this machine's GL (under Xvfb: the software
// renderer): a scene of 200 bodies in eight materials (two of them see-through) and a HUD of 50 images and
// texts. A second run adds a painted body whose 512 × 512 texture changes every frame and three particle
// emitters, as the spray step does. Skips itself when no display can be opened.
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/gl/GameWindow.h"
#include "platform/gl/VirtualDisplay.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectPlacement.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

constexpr int BODIES = 200;
constexpr int HUD_PAIRS = 25; // an image and a text each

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

void BuildScene(World& world) {
    SceneObject* cam = world.CreateObject("Camera");
    cam->Place().SetPosition({0, 9, -22});
    cam->Place().SetEulerAngles({22, 0, 0});
    cam->Add<Camera>()->isMain = true;
    SceneObject* sun = world.CreateObject("Sun");
    sun->Place().SetEulerAngles({50, -30, 0});
    sun->Add<Light>();

    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 8; ++i) {
        auto m = std::make_shared<Material>("Body_" + std::to_string(i));
        m->SetMainColor({0.2f + 0.1f * static_cast<float>(i), 0.8f - 0.08f * static_cast<float>(i), 0.4f, 1});
        if (i == 6 || i == 7) {
            m->SetBlend(BlendMode::Transparent);
            m->SetMainColor({0.4f, 0.6f, 1.0f, 0.45f});
        }
        if (i == 2) m->SetColor("_RimColor", {1, 1, 0, 1});
        if (i == 3) {
            m->EnableKeyword("_EMISSION");
            m->SetColor("_EmissionColor", {0.3f, 0.1f, 0, 1});
        }
        materials.push_back(std::move(m));
    }
    const MeshShape shapes[] = {MeshShape::Box, MeshShape::Cylinder, MeshShape::Sphere};
    for (int i = 0; i < BODIES; ++i) {
        SceneObject* o = world.CreateObject("Body" + std::to_string(i));
        const int x = i % 20;
        const int z = i / 20;
        o->Place().SetPosition({static_cast<float>(x - 10) * 1.3f, 0, static_cast<float>(z) * 1.6f});
        o->Place().SetEulerAngles({0, static_cast<float>(i * 17 % 360), 0});
        auto* r = o->Add<MeshRenderer>();
        r->SetMesh(MeshDesc::Shape(shapes[i % 3], {1, 1, 1}));
        r->SetSharedMaterial(0, materials[static_cast<std::size_t>(i % 8)]);
    }

    SceneObject* hud = RectPlacement::CreateObject(world, "Hud");
    hud->Add<Canvas>();
    for (int i = 0; i < HUD_PAIRS; ++i) {
        const float x = static_cast<float>(i % 5) * 200 + 140;
        const float y = 1800 - static_cast<float>(i / 5) * 150;
        SceneObject* icon = RectPlacement::CreateObject(world, "Icon" + std::to_string(i), hud);
        auto* ir = icon->PlaceAs<RectPlacement>();
        ir->SetAnchors({0, 0}, {0, 0});
        ir->SetSizeDelta({120, 120});
        ir->SetAnchoredPosition({x, y});
        auto* image = icon->Add<Image>();
        image->color = {0.9f, 0.5f, 0.1f, 1};
        if (i % 4 == 0) {
            image->fillType = ImageFill::Radial;
            image->fillAmount = 0.6f;
        }
        SceneObject* label = RectPlacement::CreateObject(world, "Label" + std::to_string(i), hud);
        auto* lr = label->PlaceAs<RectPlacement>();
        lr->SetAnchors({0, 0}, {0, 0});
        lr->SetSizeDelta({190, 50});
        lr->SetAnchoredPosition({x, y - 85});
        auto* text = label->Add<Text>();
        text->text = "$" + std::to_string(1000 + i * 37);
        text->fontSize = 40;
    }
}

/// A body painted every frame (a 512 × 512 texture re-uploaded each time) and three spraying emitters.
std::shared_ptr<Texture> AddSpray(World& world) {
    SceneObject* body = world.CreateObject("PaintedBody");
    body->Place().SetPosition({0, 2, 2});
    auto* r = body->Add<MeshRenderer>();
    r->SetMesh(MeshDesc::Shape(MeshShape::Box, {4, 2, 2}));
    auto paint = std::make_shared<Texture>(512, 512, Color::White(), "paint");
    auto material = std::make_shared<Material>("Paint");
    material->SetMainTexture(paint);
    r->SetSharedMaterial(0, material);
    for (int i = 0; i < 3; ++i) {
        SceneObject* o = world.CreateObject("Spray" + std::to_string(i));
        o->Place().SetPosition({static_cast<float>(i - 1) * 3, 3, -2});
        auto* e = o->Add<ParticleEmitter>();
        e->rate = 200;
        e->lifetime = 0.8f;
        e->speed = 3;
        e->size = 0.15f;
    }
    return paint;
}

void RunFrames(benchmark::State& state, bool spray) {
    if (const std::string why = EnsureDisplay(); !why.empty()) {
        state.SkipWithError(("no window can open here: " + why).c_str());
        return;
    }
    World world(Quiet());
    WorldScope scope(world);
    BuildScene(world);
    std::shared_ptr<Texture> paint = spray ? AddSpray(world) : nullptr;
    GameWindow window(world);
    std::string error;
    if (!window.Open(WindowOptions{}, &error)) {
        state.SkipWithError(("the window did not open: " + error).c_str());
        return;
    }
    for (int i = 0; i < 10; ++i) window.RunFrame(); // warm: uploads, shader compiles, font atlas
    // The game asks for 30 fps (the window holds it); here the frame's own cost is measured.
    world.GetClock().targetFrameRate = -1;
    int stroke = 0;
    for (auto _ : state) {
        if (paint) {
            // A stroke across the texture, as the spray paints it.
            const int y = (stroke++ * 7) % 512;
            for (int x = 0; x < 512; ++x) paint->SetPixel(x, y, {200, 30, 30, 255});
        }
        window.RunFrame();
    }
    const auto& s = window.RenderStats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["mesh_draws"] = static_cast<double>(s.meshDraws);
    state.counters["material_binds"] = static_cast<double>(s.materialChanges);
    state.counters["hud_draw_calls"] = static_cast<double>(s.hudDrawCalls);
    state.counters["hud_items"] = static_cast<double>(s.hudItems);
    state.counters["particles"] = static_cast<double>(s.particles);
    state.SetLabel(std::to_string(window.DrawableSize().x) + "x" + std::to_string(window.DrawableSize().y));
}

void BM_WindowFrame(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_WindowFrameWhileSpraying(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_WindowFrameWhileSpraying)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
