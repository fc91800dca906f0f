// How the window's renderer lights a material, read back from GL on a small scene made here: a sphere in
// front of the camera under directional lights, an unlit quad and a HUD badge. What a player sees: Shine and
// Metal change the paint at a glance, every light of the scene counts, and what is authored unlit (HUD, unlit
// materials, the background) keeps its exact colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gl/GameWindow.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/SceneDrawer.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/harness/TestWorld.h"
#include "tests/platform/gl/TestDisplay.h"

using namespace Platform;

namespace {

constexpr int SIDE = 240;

// The camera looks along +z at a sphere of radius 1.5 filling the middle of the screen (about 56 px across
// from the centre); the unlit quad sits in the bottom-left corner, the badge in the top-left one.
const char* kScene = R"({"objects": [
  {"name": "Cam", "position": [0, 0, -6],
   "components": [{"type": "Camera", "main": true, "background": [0.2, 0.3, 0.45, 1]}]},
  {"name": "Key", "rotation": [35, -30, 0], "components": [{"type": "Light", "kind": "Directional"}]},
  {"name": "Materials", "components": [{"type": "MaterialLibrary", "materials": [
    {"name": "Paint", "color": [0.8, 0.1, 0.1, 1], "shader": "Standard"},
    {"name": "Sign", "color": [0.3, 0.55, 0.8, 1], "shader": "Unlit/Color"}]}]},
  {"name": "Ball",
   "components": [{"type": "MeshRenderer", "mesh": {"shape": "Sphere", "size": [3, 3, 3]}, "materials": ["Paint"]}]},
  {"name": "Sign", "position": [-2.1, -2.1, -1],
   "components": [{"type": "MeshRenderer", "mesh": {"shape": "Quad", "size": [1, 1, 1]}, "materials": ["Sign"]}]},
  {"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Badge", "rect": {"anchorMin": [0, 0.8], "anchorMax": [0.2, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image", "color": [0.85, 0.4, 0.15, 1]}]}]}
]})";

struct Finish {
    float shine;
    float metal;
};

/// What a picture of the sphere shows: its mean colour and its brightest pixel, over the disc it covers.
struct Look {
    float mean[3] = {0, 0, 0};
    Rgba8 peak;
    int peakSum = -1;
};

struct Lighting : ::testing::Test {
    Testing::TestWorld t;
    std::unique_ptr<GameWindow> window;

    void SetUp() override {
        // Without a window nothing here is tested: that is a failure, not a pass.
        const std::string why = Testing::EnsureDisplay();
        ASSERT_TRUE(why.empty()) << "no window can open here: " << why;
        ASSERT_TRUE(t.LoadScene("Lighting", kScene));
        window = std::make_unique<GameWindow>(t.world);
        WindowOptions options;
        options.width = SIDE;
        options.height = SIDE;
        options.title = "velmora lighting test";
        std::string error;
        ASSERT_TRUE(window->Open(options, &error)) << error;
        ASSERT_EQ(window->DrawableSize(), Vec2Int(SIDE, SIDE));
    }

    Material& Paint() {
        if (!mPaint) mPaint = t.FindComponent<MeshRenderer>("Ball")->MaterialInstance(0);
        return *mPaint;
    }
    std::shared_ptr<Texture> Shot(const Finish& f) {
        Paint().SetFloat("_Glossiness", f.shine);
        Paint().SetFloat("_Metallic", f.metal);
        for (int i = 0; i < 2; ++i) EXPECT_TRUE(window->RunFrame());
        return window->ReadScreen();
    }
    /// The pixel `fromTop` rows below the top of the screen.
    static Rgba8 At(const Texture& shot, int x, int fromTop) { return shot.Pixel(x, shot.Height() - 1 - fromTop); }
    static bool OnBall(int x, int y) {
        const int dx = x - SIDE / 2, dy = y - SIDE / 2;
        return dx * dx + dy * dy < 48 * 48; // inside the silhouette, clear of its anti-aliased edge
    }
    static Look LookOf(const Texture& shot) {
        Look l;
        int n = 0;
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x) {
                if (!OnBall(x, y)) continue;
                const Rgba8 p = At(shot, x, y);
                l.mean[0] += p.r;
                l.mean[1] += p.g;
                l.mean[2] += p.b;
                if (p.r + p.g + p.b > l.peakSum) {
                    l.peakSum = p.r + p.g + p.b;
                    l.peak = p;
                }
                ++n;
            }
        for (float& m : l.mean) m /= static_cast<float>(std::max(n, 1));
        return l;
    }
    /// Mean difference per channel over the sphere, 0..255.
    static float Difference(const Texture& a, const Texture& b) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x) {
                if (!OnBall(x, y)) continue;
                const Rgba8 p = At(a, x, y), q = At(b, x, y);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
                n += 3;
            }
        return static_cast<float>(sum / std::max(n, 1));
    }
    static bool Exactly(Rgba8 p, Rgba8 q) {
        return std::abs(p.r - q.r) <= 1 && std::abs(p.g - q.g) <= 1 && std::abs(p.b - q.b) <= 1;
    }

private:
    std::shared_ptr<Material> mPaint;
};

TEST_F(Lighting, ShineAndMetalEachChangeThePaintAtAGlance) {
    struct Case {
        const char* what;
        Finish from, to;
    };
    const Case cases[] = {
        {"Shine on plain paint", {0, 0}, {1, 0}},
        {"Metal on glossy paint", {0.85f, 0}, {0.85f, 1}},
        {"Metal on rough paint", {0.2f, 0}, {0.2f, 1}},
        {"Shine on metal", {0.2f, 1}, {0.95f, 1}},
    };
    for (const Case& c : cases) {
        const auto from = Shot(c.from);
        const auto to = Shot(c.to);
        ASSERT_TRUE(from && to);
        EXPECT_GT(Difference(*from, *to), 10.0f) << c.what << " changes the sphere visibly";
    }
}

TEST_F(Lighting, ShineGivesABrightHighlightWhiteOnPaintAndTintedOnMetal) {
    const Look matte = LookOf(*Shot({0, 0}));
    const Look gloss = LookOf(*Shot({0.95f, 0}));
    const Look metal = LookOf(*Shot({0.95f, 1}));
    EXPECT_GT(gloss.peakSum, matte.peakSum + 90) << "a shiny finish has a brighter highlight than a matte one";
    EXPECT_GT(gloss.peak.g, 200) << "the highlight on red paint is the light's colour, near white";
    EXPECT_GT(gloss.peak.b, 200);
    EXPECT_GT(metal.mean[0], metal.mean[1] * 3) << "a red metal reflects red";
    EXPECT_LT(metal.mean[1], gloss.mean[1]) << "metal has no white sheen of its own over the red";
}

TEST_F(Lighting, EveryDirectionalLightOfTheSceneLightsItsSide) {
    // The key off; three lights from the left, the right and above, none from below.
    t.FindComponent<Light>("Key")->SetEnabled(false);
    Paint().SetMainColor(Color::White());
    const struct {
        const char* name;
        Vec3 euler;
        int x, fromTop;
    } sides[] = {{"Left", {0, 90, 0}, SIDE / 2 - 38, SIDE / 2},
                 {"Right", {0, -90, 0}, SIDE / 2 + 38, SIDE / 2},
                 {"Top", {90, 0, 0}, SIDE / 2, SIDE / 2 - 38}};
    for (const auto& s : sides) {
        SceneObject* o = t.world.CreateObject(s.name);
        o->Place().SetEulerAngles(s.euler);
        o->Add<Light>()->kind = LightKind::Directional;
    }
    const auto shot = Shot({0, 0});
    ASSERT_TRUE(shot);
    const Rgba8 below = At(*shot, SIDE / 2, SIDE / 2 + 38);
    for (const auto& s : sides) {
        const Rgba8 lit = At(*shot, s.x, s.fromTop);
        EXPECT_GT(lit.g, below.g + 60) << "the side the " << s.name << " light faces is lit";
    }
}

TEST_F(Lighting, HudUnlitMaterialsAndTheBackgroundKeepTheirAuthoredColours) {
    const auto shot = Shot({0.9f, 1});
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Exactly(At(*shot, 20, 20), ToRgba8({0.85f, 0.4f, 0.15f, 1}))) << "the HUD badge";
    const Rgba8 q = At(*shot, 33, 207);
    EXPECT_TRUE(Exactly(q, ToRgba8({0.3f, 0.55f, 0.8f, 1})))
        << "the unlit quad " << int(q.r) << " " << int(q.g) << " " << int(q.b);
    EXPECT_TRUE(Exactly(At(*shot, SIDE - 10, SIDE - 10), ToRgba8({0.2f, 0.3f, 0.45f, 1}))) << "the background";
}

TEST_F(Lighting, EveryMeshShaderCompilesUnderTheBrowsersVersionLineToo) {
    // A desktop context that offers ES 3 compatibility compiles "#version 300 es" as WebGL 2 would.
    ASSERT_TRUE(epoxy_has_gl_extension("GL_ARB_ES3_compatibility"))
        << "this GL cannot compile ES 3 shaders; the browser build's check (scripts/web test) is the only one";
    for (const char* preamble : {GLSL_PREAMBLE_DESKTOP, GLSL_PREAMBLE_ES})
        for (int variant = 0; variant < SceneDrawer::SHADER_VARIANTS; ++variant) {
            GlProgram program;
            std::string error;
            const std::string fragment = SceneDrawer::LitFragmentSource(variant);
            EXPECT_TRUE(program.Build("mesh", SceneDrawer::LitVertexSource(), fragment.c_str(), &error, preamble))
                << preamble << " variant " << variant << ": " << error;
        }
}

} // namespace
