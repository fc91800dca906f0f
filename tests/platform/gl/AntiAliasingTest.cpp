// The window's anti-aliasing: an unlit box turned on the screen, in one flat colour over the background, so
// that every pixel is the box's, the background's, or (only where edges are smoothed) a blend of the two.
// Read back as screenshots read the frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gl/GameWindow.h"
#include "platform/gl/GlRenderer.h"
#include "tests/harness/TestWorld.h"
#include "tests/platform/gl/TestDisplay.h"

using namespace Platform;

namespace {

// The box is turned 27 degrees so that its outline cuts across pixels instead of running along
// their rows and columns. The unlit shader keeps its face in one colour, without which shading
// would be counted as blending.
const char* kScene = R"({"objects": [
  {"name": "Cam", "position": [0, 0, -6],
   "components": [{"type": "Camera", "main": true, "background": [0.1, 0.2, 0.5, 1]}]},
  {"name": "Materials", "components": [{"type": "MaterialLibrary", "materials": [
    {"name": "Flat", "color": [0.9, 0.9, 0.1, 1], "shader": "Unlit/Color"}]}]},
  {"name": "Box", "rotation": [0, 0, 27],
   "components": [{"type": "MeshRenderer", "mesh": {"shape": "Box", "size": [3, 3, 3]}, "materials": ["Flat"]}]}
]})";

// These two repeat the background and material colours in kScene and must be changed together with
// them.
const Rgba8 BACKGROUND = ToRgba8({0.1f, 0.2f, 0.5f, 1});
const Rgba8 BOX = ToRgba8({0.9f, 0.9f, 0.1f, 1});

// Allows 3 steps per channel for rounding and ignores alpha. The two colours are far apart, with
// red near 26 in one and near 230 in the other, so no pixel can match both.
bool Near(Rgba8 p, Rgba8 q) { return std::abs(p.r - q.r) <= 3 && std::abs(p.g - q.g) <= 3 && std::abs(p.b - q.b) <= 3; }

// Background pixels are not counted; blended holds whatever is near neither colour.
struct Picture {
    int box = 0;
    int blended = 0;
};

Picture Count(const Texture& shot) {
    Picture p;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            const Rgba8 c = shot.Pixel(x, y);
            if (Near(c, BOX))
                ++p.box;
            else if (!Near(c, BACKGROUND))
                ++p.blended;
        }
    return p;
}

TEST(AntiAliasing, EdgesAreSmoothedWhenSamplesAreGrantedAndARefusedVisualOpensWithout) {
    const std::string why = Testing::EnsureDisplay();
    ASSERT_TRUE(why.empty()) << "no window can open here: " << why;
    // 64 samples: more than GL offers anywhere, so the window takes the most it can give.
    for (const int asked : {0, 4, 64}) {
        // World and window are made anew for each request, because the sample count is passed in
        // when the window opens.
        Testing::TestWorld t;
        ASSERT_TRUE(t.LoadScene("Edges", kScene));
        GameWindow window(t.world);
        WindowOptions options;
        options.width = 200;
        options.height = 200;
        options.multisamples = asked;
        std::string error;
        ASSERT_TRUE(window.Open(options, &error)) << asked << " samples asked for: " << error;
        const int got = window.Multisamples();
        // Fewer samples than asked for is a valid outcome, even none; only more would be wrong.
        EXPECT_LE(got, asked) << asked << " asked for, " << got << " granted";
        ASSERT_TRUE(window.RunFrame());
        const auto shot = window.ReadScreen();
        ASSERT_TRUE(shot);
        // The shot is expected to have about 40000 pixels (200 by 200), so the floor of 5000 asks
        // for an eighth of it and leaves room for differences between renderers.
        const Picture p = Count(*shot);
        EXPECT_GT(p.box, 5000) << asked << ": the box is drawn";
        // Branches on what was granted, not on what was asked: a request for 4 that is granted 0
        // must show hard edges.
        if (got > 0)
            EXPECT_GT(p.blended, 200) << asked << ": its edges blend into the background";
        else
            EXPECT_EQ(p.blended, 0) << asked << ": without samples an edge pixel is the box's or the background's";
    }
}

// Works on renderer strings alone, so it needs no window. Some words occur on both sides: LLVM
// appears in the llvmpipe entry (0 samples) and in the radeonsi one (4), and ANGLE appears with
// either result. A rule that matched just one of those words would fail here.
TEST(AntiAliasing, SamplesByDefaultOnGraphicsCardsOnlyASoftwareRendererCannotAffordThem) {
    const struct {
        const char* renderer;
        int samples;
    } cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", 0},
                 {"softpipe", 0},
                 {"Google SwiftShader", 0},
                 {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", 0},
                 {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4},
                 {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", 4},
                 {"ANGLE (Apple, Apple M1, OpenGL 4.1)", 4},
                 {"", 4}};
    for (const auto& c : cases) EXPECT_EQ(GlRenderer::AffordableMultisamples(c.renderer), c.samples) << c.renderer;
}

} // namespace
