// The play window as the game uses it, on a small scene made here: the screenshot command reads the window
// back, the bot's pointer drives the HUD with real mouse events, and each phase is pictured once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <unistd.h>

#include "app/Window.h"
#include "app/WindowBot.h"
#include "kit/CaptureTool.h"
#include "kit/OrinButton.h"
#include "kit/ScreenCapture.h"
#include "platform/input/Input.h"
#include "platform/resources/PngCodec.h"
#include "platform/sdk/Services.h"
#include "tests/app/AppDisplay.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestServices.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

// At 270 × 480 the canvas scale is 0.25: the badge covers x 10..60 and rows 10..40 from the top, the
// button x 85..185 and rows 215..265.
const char* kScene = R"({"objects": [
  {"name": "Cam", "position": [0, 0, -6],
   "components": [{"type": "Camera", "main": true, "background": [0.1, 0.2, 0.5, 1]}]},
  {"name": "Tools", "components": [{"type": "CaptureTool"}]},
  {"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Badge", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                               "anchoredPosition": [40, -40], "sizeDelta": [200, 120]},
     "components": [{"type": "Image", "color": [0.1, 0.9, 0.2, 1], "receivesPointer": false}]},
    {"name": "Button", "rect": {"sizeDelta": [400, 200]},
     "components": [{"type": "Image", "color": [0.9, 0.9, 0.1, 1]}, {"type": "OrinButton"}]}]}
]})";

WorldOptions Developer() {
    WorldOptions o = Testing::QuietOptions();
    o.developerMode = true; // the screenshot command acts in developer mode only
    return o;
}

// Red, green and blue are each compared on their own and alpha is left out. A difference equal to
// the tolerance still passes: 26 against 20 is near at the default 6, 27 is not.
bool Near(Rgba8 p, Rgba8 q, int tolerance = 6) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
}
/// The pixel `fromTop` rows below the top of a picture kept bottom row first.
Rgba8 At(const Texture& picture, int x, int fromTop) { return picture.Pixel(x, picture.Height() - 1 - fromTop); }

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// byte list to the decoder, so callers assert the result before they read a pixel.
std::shared_ptr<Texture> ReadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return PngCodec::Decode(bytes, file.filename().string());
}

// These repeat the camera background and the Badge colour of kScene; a change there has to be made
// here too.
const Rgba8 BACKGROUND = ToRgba8({0.1f, 0.2f, 0.5f, 1});
const Rgba8 BADGE = ToRgba8({0.1f, 0.9f, 0.2f, 1});

// Members are destroyed in reverse order, so `run` goes before the world it was built on, and the
// scratch folder goes last.
struct GameWindowRun : ::testing::Test {
    Testing::ScratchDir scratch;
    std::filesystem::path root = scratch.Path();
    std::filesystem::path dataDir = root / "data";
    Testing::TestWorld t{Developer()};
    std::unique_ptr<WindowRun> run;
    int height = 0;

    // A skip or a failed assertion in here keeps the test body from running, so the tests use
    // `run` without checking it.
    void SetUp() override {
        const std::string why = Testing::WindowDisplay();
        if (!why.empty()) GTEST_SKIP() << "no window can open here: " << why;
        Testing::InstallServices(t.world, {}, Testing::Settings(dataDir));
        ASSERT_TRUE(t.LoadScene("App", kScene));
        run = std::make_unique<WindowRun>(t.world);
        WindowOptions options;
        // The pixel positions in the tests hold for this size only. At scale 0.25 the 400 × 200
        // button is 100 × 50 pixels around the centre (135, 240), which gives x 85..185 and rows
        // 215..265.
        options.width = 270;
        options.height = 480;
        options.title = "velmora app test";
        std::string error;
        ASSERT_TRUE(run->Open(options, &error)) << error;
        height = run->Window().DrawableSize().y;
    }

    // A failed assertion leaves only this helper: the calling test records the failure and carries
    // on with its next line.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(run->Step());
    }
    /// A screen pixel (origin bottom-left) of a point given from the top.
    Vec2 FromTop(float x, float y) const { return {x, static_cast<float>(height - 1) - y}; }
};

TEST_F(GameWindowRun, TheScreenshotCommandSavesTheDrawnFrameNextToTheDataFolder) {
    Frames(2);
    ASSERT_NE(Orin::ScreenCapture::Of(t.world), nullptr) << "the window registers its read-back";
    t.FindComponent<Orin::CaptureTool>("Tools")->Caputure();
    Frames(2);

    const std::filesystem::path folder = Orin::CaptureTool::CaptureFolder(dataDir);
    std::vector<std::filesystem::path> files;
    // Iterating a folder that does not exist would throw; with this check the count below fails
    // instead, with 0 files.
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    // The whole name has to match, so extra characters before or after the digit groups fail too.
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex(R"(\d{8}-\d{6}-\d{3}\.png)")))
        << files[0].filename();

    const auto picture = ReadPng(files[0]);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 270);
    EXPECT_EQ(picture->Height(), 480);
    // (35, 25) is the centre of the badge's x 10..60 and rows 10..40. In an upside-down file the
    // badge would sit near row 455 and this pixel would show the background.
    EXPECT_TRUE(Near(At(*picture, 35, 25), BADGE)) << "the badge at the top: the file is the frame, upright";
    EXPECT_TRUE(Near(At(*picture, 5, 470), BACKGROUND)) << "the camera's background at the bottom";

    // Only the window goes; the world and its CaptureTool live on, so the command can be run again
    // with no screen behind it.
    run.reset();
    EXPECT_EQ(Orin::ScreenCapture::Of(t.world), nullptr) << "a closed window leaves nothing to read";
    t.FindComponent<Orin::CaptureTool>("Tools")->Caputure();
    EXPECT_TRUE(t.Logged("no screen to read back"));
}

TEST_F(GameWindowRun, TheBotsPointerClicksHudButtonsAndDragsThroughTheWindowsEvents) {
    auto* button = t.FindComponent<Orin::OrinButton>("Hud/Button");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Orin::Velmora::PointerDriver& pointer = run->Pointer();
    Frames(1);

    // Press and release each get a frame of their own. With a height of 480, row 240 becomes y =
    // 479 - 240 = 239, inside the button.
    pointer.Press(FromTop(135, 240));
    Frames(1);
    pointer.Release(FromTop(135, 240));
    Frames(1);
    EXPECT_EQ(clicks, 1) << "a click on the button runs its onClick";

    // Same x, but row 400 lies below the button's last row, 265.
    pointer.Press(FromTop(135, 400));
    Frames(1);
    pointer.Release(FromTop(135, 400));
    Frames(1);
    EXPECT_EQ(clicks, 1) << "one beside it does not";

    Input& input = t.world.Ensure<Input>();
    // These are screen pixels from the bottom-left already, so they do not go through FromTop.
    const Vec2 from{20, 30};
    const Vec2 to{230, 420};
    pointer.Press(from);
    Frames(1);
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_EQ(input.PointerPosition(), from);
    for (int i = 1; i <= 4; ++i) {
        // Quarter steps fall on half pixels: the first is (72.5, 127.5), the third (177.5, 322.5).
        // Hence the 0.5 tolerance below, while the whole-pixel end points are compared exactly.
        const Vec2 at = from + (to - from) * (static_cast<float>(i) / 4);
        pointer.Move(at);
        Frames(1);
        EXPECT_TRUE(input.PointerHeld());
        EXPECT_NEAR(input.PointerPosition().x, at.x, 0.5f) << "step " << i;
        EXPECT_NEAR(input.PointerPosition().y, at.y, 0.5f) << "step " << i;
    }
    pointer.Release(to);
    Frames(1);
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_EQ(input.PointerPosition(), to);
}

TEST_F(GameWindowRun, EachPhaseIsPicturedOnceAfterItSettles) {
    PhaseShots shots(root / "shots");
    Frames(1);
    // `waiting` is what Waiting() must answer after the call with this phase and time.
    struct Frame {
        WindowPhase phase;
        double seconds;
        bool waiting;
    };
    // The times are made up, so the test does not depend on the clock. The rows bracket the
    // settling time: Select still waits 0.4 s after it opened and is done at 0.85 s, while Place
    // still waits after 1.5 s and is done at 2.4 s. Spray never reports waiting, though its
    // picture is saved as well.
    const Frame frames[] = {
        {WindowPhase::None, 0.0, false},                                       // nothing of a level: nothing to picture
        {WindowPhase::Select, 0.1, true},                                      // just opened: the bot waits
        {WindowPhase::Select, 0.5, true},  {WindowPhase::Select, 0.95, false}, // settled: pictured
        {WindowPhase::Stretch, 1.0, true}, {WindowPhase::Stretch, 2.0, false},
        {WindowPhase::Select, 2.1, false}, // back again: already pictured, nobody waits
        {WindowPhase::Clear, 2.2, false},  // no picture of the clear screen
        {WindowPhase::Clear, 3.2, false},  {WindowPhase::Place, 4.0, true}, // the first pan is still under way
        {WindowPhase::Place, 5.5, true},   {WindowPhase::Place, 6.4, false},
        {WindowPhase::Spray, 6.5, false}, // the bot sprays on while the picture waits for the jet
        {WindowPhase::Spray, 8.1, false},
    };
    for (const Frame& f : frames) {
        // No frame is stepped in this loop, so each picture shows the same small scene whatever
        // the phase says.
        shots.AfterFrame(run->Window(), f.phase, f.seconds);
        EXPECT_EQ(shots.Waiting(), f.waiting) << static_cast<int>(f.phase) << " at " << f.seconds;
    }
    // Select, Stretch, Place and Spray give one each; the return to Select and the Clear rows add
    // none.
    ASSERT_EQ(shots.Saved().size(), 4u);
    EXPECT_EQ(shots.Saved()[0], root / "shots" / "01_select.png");
    EXPECT_EQ(shots.Saved()[1], root / "shots" / "02_stretch.png");
    EXPECT_EQ(shots.Saved()[2], root / "shots" / "03_place.png");
    EXPECT_EQ(shots.Saved()[3], root / "shots" / "04_spray.png");
    const auto picture = ReadPng(shots.Saved()[0]);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(Near(At(*picture, 35, 25), BADGE));
}

TEST_F(GameWindowRun, AShotsFolderThatCannotBeMadeIsLoggedAndNothingIsSaved) {
    std::filesystem::create_directories(root);
    // The temporary stream closes at the end of this statement, leaving a plain file where the
    // shots folder would need a parent folder.
    std::ofstream(root / "file") << "in the way";
    PhaseShots shots(root / "file" / "shots");
    EXPECT_TRUE(t.Logged("no pictures are saved"));
    shots.AfterFrame(run->Window(), WindowPhase::Select, 0);
    // Five seconds is longer than the settling of any phase in the test above, so a missing
    // picture cannot be put down to waiting.
    shots.AfterFrame(run->Window(), WindowPhase::Select, 5);
    EXPECT_FALSE(shots.Waiting()) << "nobody waits for pictures that are not taken";
    EXPECT_TRUE(shots.Saved().empty());
}

} // namespace
