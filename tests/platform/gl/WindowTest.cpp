// The real window on a small scene made here: a camera, a light, a red box in the middle, a HUD title and
// a green badge at the top. Frames run on a display (Xvfb when there is none), events go through the
// system's queue, and the pictures are read back from GL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <stb/stb_image.h>

#include "platform/gl/AdOverlay.h"
#include "platform/gl/GameWindow.h"
#include "platform/gl/MouseInjector.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderScene.h"
#include "platform/sdk/LocalAdService.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"
#include "tests/platform/gl/TestDisplay.h"

using namespace Platform;

namespace {

/// Writes down the presses and keys the world's input saw, as game code reads them.
class InputProbe : public Behaviour {
    VELMORA_COMPONENT(InputProbe, Behaviour)
public:
    // Where each press landed, in pixels with y counted from the bottom of the screen, oldest
    // first.
    std::vector<Vec2> presses;
    int keyR = 0;
    void OnUpdate() override {
        Input& input = Input::Get();
        if (input.PointerPressed()) presses.push_back(input.PointerPosition());
        // KeyPressed is read once per update, so keyR counts the updates that report a press;
        // pressing and releasing R once must add exactly 1.
        if (input.KeyPressed(Key::R)) ++keyR;
    }
};
VELMORA_REGISTER(InputProbe)

class ClickCounter : public Behaviour, public IPointerClicked {
    VELMORA_COMPONENT(ClickCounter, Behaviour)
public:
    int clicks = 0;
    // Counts the clicks that the HUD's pointer routing delivers to this object, as opposed to the
    // raw presses InputProbe sees.
    void OnPointerClicked(const PointerEvent&) override { ++clicks; }
};
VELMORA_REGISTER(ClickCounter)

// At 270 × 480 the canvas scale is 0.25: the title spans rows 15..70 from the top, the badge x 10..60 and
// rows 80..110, the viewport strip x 35..235 and rows 400..450 with its content running wider to the right.
const char* kScene = R"({"objects": [
  {"name": "Cam", "position": [0, 0, -6],
   "components": [{"type": "Camera", "main": true, "background": [0.1, 0.2, 0.5, 1]}]},
  {"name": "Sun", "rotation": [40, 20, 0], "components": [{"type": "Light", "kind": "Directional"}]},
  {"name": "Materials", "components": [{"type": "MaterialLibrary", "materials": [
    {"name": "Red", "color": [0.9, 0.1, 0.1, 1]},
    {"name": "Ghost", "blend": "Transparent", "color": [0.1, 0.3, 1.0, 0.5], "shader": "Unlit/Color"}]}]},
  {"name": "Box", "rotation": [15, 30, 0],
   "components": [{"type": "MeshRenderer", "mesh": {"shape": "Box", "size": [2, 2, 2]}, "materials": ["Red"]}]},
  {"name": "Probe", "components": [{"type": "InputProbe"}]},
  {"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Title", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                               "anchoredPosition": [0, -60], "sizeDelta": [0, 220]},
     "components": [{"type": "Text", "text": "VELMORA 2048", "fontSize": 150, "color": [1, 1, 1, 1]}]},
    {"name": "Badge", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                               "anchoredPosition": [40, -320], "sizeDelta": [200, 120]},
     "components": [{"type": "Image", "color": [0.1, 0.9, 0.2, 1]}, {"type": "ClickCounter"}]},
    {"name": "Strip", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                               "anchoredPosition": [140, -1600], "sizeDelta": [800, 200]},
     "components": [{"type": "ScrollView", "content": 201}], "children": [
       {"name": "Content", "id": 201, "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                               "sizeDelta": [1600, 0]},
        "components": [{"type": "Image", "color": [1, 0, 1, 1], "receivesPointer": false}]}]}]}
]})";

// Opens a real window on kScene for each test and holds the helpers that run frames, post events
// and read pixels. The window works on t.world and is declared after t, so it is destroyed first.
// Points for At and Click count rows from the top, whereas Input and the ad's layout rects count
// from the bottom; the conversion is y = height - 1 - row.
struct PlayWindow : ::testing::Test {
    Testing::TestWorld t;
    std::unique_ptr<GameWindow> window;
    int width = 0;
    int height = 0;

    void SetUp() override {
        const std::string why = Testing::EnsureDisplay();
        // Skipping returns from SetUp with window still null; the test body then does not run.
        if (!why.empty()) GTEST_SKIP() << "no window can open here: " << why;
        ASSERT_TRUE(t.LoadScene("Window", kScene));
        window = std::make_unique<GameWindow>(t.world);
        WindowOptions options;
        options.width = 270;
        options.height = 480;
        options.title = "velmora window test";
        std::string error;
        ASSERT_TRUE(window->Open(options, &error)) << error;
        width = window->DrawableSize().x;
        height = window->DrawableSize().y;
    }

    void Frames(int n) {
        // The assertion returns from this helper only: a test that calls Frames goes on after a
        // failed frame.
        for (int i = 0; i < n; ++i) ASSERT_TRUE(window->RunFrame());
    }
    /// The pixel `fromTop` rows below the top of the screen.
    static Rgba8 At(const Texture& shot, int x, int fromTop) { return shot.Pixel(x, shot.Height() - 1 - fromTop); }
    static bool Near(Rgba8 p, Rgba8 q, int tolerance = 6) {
        return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
    }
    void Click(Vec2 windowPoint) {
        // Down and up go into separate frames, so the game sees the press and the release one
        // after the other.
        window->Post(WindowEvent::Mouse(WindowEventKind::MouseDown, windowPoint));
        Frames(1);
        window->Post(WindowEvent::Mouse(WindowEventKind::MouseUp, windowPoint));
        Frames(1);
    }
    InputProbe& Probe() { return *t.FindComponent<InputProbe>("Probe"); }
};

const Rgba8 BACKGROUND = ToRgba8({0.1f, 0.2f, 0.5f, 1});

TEST_F(PlayWindow, DrawsTheBoxTheHudAndFeedsTheScreenSize) {
    EXPECT_EQ(width, 270);
    EXPECT_EQ(height, 480);
    Frames(3);
    EXPECT_EQ(t.world.Screen().width, width) << "the world's screen is the drawable";
    EXPECT_EQ(t.world.Screen().height, height);
    EXPECT_EQ(window->FramesRun(), 3u);

    const auto shot = window->ReadScreen();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->Width(), width);
    EXPECT_TRUE(Near(At(*shot, 5, height - 5), BACKGROUND)) << "a bottom corner shows the camera's background";
    const Rgba8 middle = At(*shot, width / 2, height / 2);
    EXPECT_FALSE(Near(middle, BACKGROUND)) << "the box was drawn";
    EXPECT_GT(middle.r, 60);
    EXPECT_GT(middle.r, middle.g * 2) << "and it is red, lit";

    // The title: ink and gaps in its row band.
    int bright = 0, dark = 0;
    // Rows 20 to 64 lie inside the title's band of 15 to 70 and hold 45 × 270 = 12150 pixels. Both
    // counts are needed: an empty band has no bright pixels, and a solid white block has no
    // background.
    for (int y = 20; y < 65; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba8 p = At(*shot, x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
            if (Near(p, BACKGROUND)) ++dark;
        }
    EXPECT_GT(bright, 100) << "the title's letters";
    EXPECT_GT(dark, 1000) << "and the background between them";

    EXPECT_TRUE(Near(At(*shot, 35, 95), ToRgba8({0.1f, 0.9f, 0.2f, 1}))) << "the badge, tinted";
    EXPECT_TRUE(Near(At(*shot, 100, 425), {255, 0, 255, 255})) << "the scroll content inside its viewport";
    // The content is 1600 × 0.25 = 400 pixels wide and starts at x = 35, so it would cover x = 250
    // if the viewport, which ends at 235, did not clip it.
    EXPECT_FALSE(Near(At(*shot, 250, 425), {255, 0, 255, 255})) << "and cut off at the viewport's edge";

    const auto& stats = window->RenderStats();
    EXPECT_EQ(stats.meshDraws, 1u);
    EXPECT_EQ(stats.hudItems, 3u);
    EXPECT_LE(stats.hudDrawCalls, 3u) << "title, badge and strip share the font atlas";
    EXPECT_GT(stats.glyphs, 8u);
}

TEST_F(PlayWindow, ClicksReachTheInputFlippedToTheBottomAndTheHud) {
    Frames(1);
    Click({200, 300});
    ASSERT_EQ(Probe().presses.size(), 1u);
    // Row 300 from the top of a window 480 high becomes y = 480 - 1 - 300 = 179.
    EXPECT_EQ(Probe().presses[0], Vec2(200, static_cast<float>(height - 1 - 300)));
    EXPECT_EQ(t.FindComponent<ClickCounter>("Hud/Badge")->clicks, 0);

    Click({35, 95});
    // The HUD handling a click does not hide the press from the game's input, so the probe counts
    // this one too.
    EXPECT_EQ(Probe().presses.size(), 2u);
    EXPECT_EQ(t.FindComponent<ClickCounter>("Hud/Badge")->clicks, 1) << "a click on the badge reached the HUD";

    window->Post(WindowEvent::KeyEvent(WindowEventKind::KeyDown, Key::R));
    Frames(1);
    window->Post(WindowEvent::KeyEvent(WindowEventKind::KeyUp, Key::R));
    Frames(1);
    EXPECT_EQ(Probe().keyR, 1);
}

TEST_F(PlayWindow, InjectedMouseEventsArriveAtTheScreenPixelsAimedAt) {
    MouseInjector mouse(*window);
    Input& input = t.world.Ensure<Input>();
    Frames(1);
    // The injector takes screen pixels with y from the bottom, as Input reports them, so (200,
    // 100) must come back unchanged.
    mouse.Press({200, 100});
    Frames(1);
    ASSERT_EQ(Probe().presses.size(), 1u);
    EXPECT_EQ(Probe().presses[0], Vec2(200, 100));
    mouse.Move({150, 300});
    Frames(1);
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), Vec2(150, 300)) << "a drag moves the pointer";
    mouse.Release({150, 300});
    Frames(1);
    EXPECT_TRUE(input.PointerReleased());

    // The badge spans x 10..60 and rows 80..110 from the top.
    const Vec2 badge{35, static_cast<float>(height - 1 - 95)};
    mouse.Press(badge);
    Frames(1);
    mouse.Release(badge);
    Frames(1);
    EXPECT_EQ(t.FindComponent<ClickCounter>("Hud/Badge")->clicks, 1) << "through the HUD's pointer routing";
}

TEST_F(PlayWindow, MinimisingPausesTheGameAndClosingEndsTheRun) {
    std::vector<bool> pauses;
    Connection c = Services::Of(t.world).Lifecycle().OnPause([&](bool p) { pauses.push_back(p); });
    Frames(2);
    const std::uint64_t frames = t.world.GetClock().frameCount;
    window->Post(WindowEvent::Of(WindowEventKind::Minimized));
    // RunFrame must still return true while minimised, since Frames asserts it; only the world's
    // frame count stands still.
    Frames(2);
    // One entry after two frames: the callback fires on the change and not on each minimised
    // frame.
    EXPECT_EQ(pauses, std::vector<bool>{true});
    EXPECT_EQ(t.world.GetClock().frameCount, frames) << "a minimised game does not run";
    window->Post(WindowEvent::Of(WindowEventKind::Restored));
    Frames(2);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_GT(t.world.GetClock().frameCount, frames);

    window->Post(WindowEvent::Of(WindowEventKind::Quit));
    // The frame that takes the Quit event already returns false, so a loop on RunFrame ends
    // without one more turn.
    EXPECT_FALSE(window->RunFrame());
    EXPECT_FALSE(window->RunFrame()) << "and stays ended";
}

TEST_F(PlayWindow, TheRealClockFeedsTheWorldWithLongFramesClamped) {
    Frames(5);
    const Clock& clock = t.world.GetClock();
    EXPECT_GT(clock.unscaledDeltaTime, 0.0f);
    EXPECT_LE(clock.unscaledDeltaTime, 0.1f + 1e-6f);
    EXPECT_GT(clock.unscaledTime, 0.0);
}

TEST_F(PlayWindow, ScreenshotsAreWrittenTopRowFirst) {
    Frames(2);
    const Testing::ScratchDir scratch;
    const std::filesystem::path file = scratch / "shot.png";
    ASSERT_TRUE(window->CaptureScreen(file));
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load(file.c_str(), &w, &h, &n, 4);
    std::filesystem::remove(file);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    // For a picture 270 wide this is byte (95 * 270 + 35) * 4 = 102740, the red of a pixel in the
    // middle of the badge.
    const stbi_uc* badge = px + (95 * w + 35) * 4; // row 95 of the file counts from the top
    EXPECT_TRUE(Near({badge[0], badge[1], badge[2], 255}, ToRgba8({0.1f, 0.9f, 0.2f, 1})));
    stbi_image_free(px);

    EXPECT_FALSE(window->CaptureScreen("/nonexistent-folder/shot.png"));
    EXPECT_TRUE(t.Logged("nonexistent-folder"));
}

TEST_F(PlayWindow, SeeThroughBodiesBlendOverWhatIsBehind) {
    SceneObject* ghost = t.world.CreateObject("Ghost");
    ghost->Place().SetPosition({0, 0, -3});
    auto* r = ghost->Add<MeshRenderer>();
    r->SetMesh(MeshDesc::Shape(MeshShape::Quad, {1, 1, 1}));
    r->SetSharedMaterial(0, RenderScene::Of(t.world).FindMaterial("Ghost"));
    Frames(2);
    const Rgba8 p = At(*window->ReadScreen(), width / 2, height / 2);
    // At alpha 0.5 the ghost alone gives a red of about 0.1 × 0.5 × 255 = 13, so more than 40
    // needs the box behind it. Its blue gives about 128, while the box, with a blue of 0.1, could
    // not reach 90.
    EXPECT_GT(p.r, 40) << "the red box shows through";
    EXPECT_GT(p.b, 90) << "under the blue ghost";
    EXPECT_EQ(window->RenderStats().meshDraws, 2u);
}

TEST_F(PlayWindow, TexturesUploadOnlyWhenTheirVersionMoves) {
    auto paint = std::make_shared<Texture>(16, 16, Color::White(), "paint");
    auto material = t.FindComponent<MeshRenderer>("Box")->MaterialInstance(0);
    // The main colour tints the texture, so the box's red has to go: (0.9, 0.1, 0.1) times the
    // green paint would leave 0.18 red against 0.1 green and fail the last check.
    material->SetMainColor(Color::White());
    material->SetMainTexture(paint);
    // The upload count covers the latest frame only: the first frame here uploads the new texture
    // and the second has nothing left to do.
    Frames(2);
    EXPECT_EQ(window->RenderStats().textureUploads, 0u) << "nothing changed since the first frame";
    // Fill changes the pixels in place while the texture object stays the same, so the drawer
    // cannot go by the pointer alone.
    paint->Fill({0.2f, 1, 0.2f, 1});
    Frames(1);
    EXPECT_EQ(window->RenderStats().textureUploads, 1u);
    Frames(1);
    EXPECT_EQ(window->RenderStats().textureUploads, 0u);
    const Rgba8 p = At(*window->ReadScreen(), width / 2, height / 2);
    EXPECT_GT(p.g, p.r * 2) << "the new paint shows on the body";
}

TEST_F(PlayWindow, ParticlesAreDrawnInFrontOfTheBox) {
    SceneObject* sparks = t.world.CreateObject("Sparks");
    // The emitter is set up while inactive, so it starts with these values. Rate 0 and a lifetime
    // of 10 s make the count exactly the burst, and speed 0 keeps all 200 at one point between the
    // camera and the box.
    sparks->SetActive(false);
    auto* e = sparks->Add<ParticleEmitter>();
    e->burst = 200;
    e->rate = 0;
    e->speed = 0;
    e->lifetime = 10;
    e->size = 1.2f;
    e->startColor = {1, 1, 0, 1};
    sparks->Place().SetPosition({0, 0, -3});
    sparks->SetActive(true);
    Frames(2);
    EXPECT_EQ(window->RenderStats().particles, 200u);
    const Rgba8 p = At(*window->ReadScreen(), width / 2, height / 2);
    EXPECT_GT(p.g, 150) << "yellow over the red box";
}

TEST_F(PlayWindow, ARewardedVideoCoversTheGameAndItsCloseButtonIsForwarded) {
    LocalAdService* ads = Services::Of(t.world).LocalAds();
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->Settings().autoClose) << "the window leaves closing to the player";
    // No load delay and 0.2 s on screen keep the test short; both are set before the ad is loaded.
    ads->Settings().loadSeconds = 0;
    ads->Settings().onScreenSeconds = 0.2;
    int rewards = 0;
    Connection r = ads->Events().rewarded.rewardReceived.Connect([&](const AdInfo&, const AdReward&) { ++rewards; });
    ads->Initialize();
    ads->LoadRewardedAd("video");
    // The ad becomes ready in the course of frames, so they are run until it does, at most 100;
    // the assertion after the loop tells success from running out.
    for (int i = 0; i < 100 && !ads->IsRewardedAdReady("video"); ++i) Frames(1);
    ASSERT_TRUE(ads->IsRewardedAdReady("video"));
    ads->ShowRewardedAd("video");
    Frames(2);
    ASSERT_TRUE(ads->OnScreen());
    EXPECT_TRUE(window->RenderStats().adShown);
    const auto shot = window->ReadScreen();
    EXPECT_TRUE(Near(At(*shot, width / 2, height / 2 + 80), ToRgba8({0.16f, 0.52f, 0.36f, 1}), 10))
        << "the video's panel covers the box";

    // This is the test's first click, so an empty list means the press was held back from the
    // world's input.
    Click({static_cast<float>(width / 2), static_cast<float>(height / 2)});
    EXPECT_TRUE(Probe().presses.empty()) << "the game did not see presses on the ad";

    // The countdown runs on the real clock; a bounded number of frames is plenty for 0.2 s.
    for (int i = 0; i < 600 && !ads->OnScreen()->finished; ++i) Frames(1);
    ASSERT_TRUE(ads->OnScreen()->finished);
    // The button's place is asked from AdOverlay once the countdown is over, with the ad as it
    // stands now. The rect has y going up and Click wants rows from the top, hence the flip: a
    // centre at y = 440 is clicked at row 39.
    const UiRect close = AdOverlay::LayoutFor(*ads->OnScreen(), width, height).closeButton;
    const Vec2 centre = (close.min + close.max) * 0.5f;
    Click({centre.x, static_cast<float>(height - 1) - centre.y});
    Frames(2);
    EXPECT_FALSE(ads->OnScreen());
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(window->RenderStats().adShown);
}

} // namespace
