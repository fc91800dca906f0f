/*
 * Checks that a level change freezes the game, fades to black, loads a scene and fades back in,
 * together with the level naming behind it, a scene loader bound from scene data and the
 * screenshot tool. The transition tests load a scene into a test world, begin a transition on its
 * handler and step frames of 1/30 s, comparing colour, load count and clock with the expected
 * times. Objects are watched through handles, which turn false on destruction, because the overlay
 * outlives the load while the handler does not. The probes report through a global list that the
 * fixture clears before each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <regex>
#include <string>
#include <vector>

#include "kit/CaptureTool.h"
#include "kit/KitSettings.h"
#include "kit/NextSceneLoadHandler.h"
#include "kit/SceneLoaderSO.h"
#include "kit/ScreenCapture.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/resources/PngCodec.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Image.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestServices.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::NextSceneLoadHandler;

namespace {

// The time scale each scene's probe saw when it was created, and whether its scaled wait has run out.
std::vector<float> gTimeScaleAtCreate;

// Makes the time scale visible from inside a scene: the value at creation goes to the global list,
// which outlives the scene, and the flag shows whether scaled time has moved since.
class ScaledProbe : public Behaviour {
    VELMORA_COMPONENT(ScaledProbe, Behaviour)
public:
    bool waited = false;
    void OnCreate() override {
        // A scene created before the transition restores the clock would record 0 here instead of
        // 1.
        gTimeScaleAtCreate.push_back(GetWorld().GetClock().timeScale);
        StartRoutine(Co_Wait());
    }

private:
    Routine Co_Wait() {
        // The wait is shorter than one 1/30 s frame, so a single step of running game time is
        // enough to end it. A flag still false after several steps therefore means the game stood
        // still.
        co_await WaitSeconds{0.01f};
        waited = true;
    }
};
// Scene data creates the probe by this registered name, as LevelScene does.
VELMORA_REGISTER(ScaledProbe)

// A level scene: the handler on "Flow", its overlay canvas "Flow/Overlay" with the blackout image, a main
// camera and a probe.
std::string LevelScene(bool withCamera = true) {
    // The text carries its own trailing comma, so leaving the camera out still gives valid JSON.
    std::string camera =
        withCamera ? R"({"name": "Main Camera", "components": [{"type": "Camera", "main": true}]},)" : "";
    // The handler finds its image and canvas through ids 3 and 2. The overlay starts as a child of
    // "Flow", so a null parent later proves that the transition detached it.
    return R"({"objects": [)" + camera + R"(
  {"name": "Flow", "id": 1, "components": [{"type": "NextSceneLoadHandler", "blackoutImage": 3, "canvas": 2}],
   "children": [
     {"name": "Overlay", "id": 2, "rect": {}, "components": [{"type": "Canvas", "sortOrder": 100}], "children": [
       {"name": "Blackout", "id": 3, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
        "components": [{"type": "Image", "color": [0, 0, 0, 0]}]}]}]},
  {"name": "Probe", "components": [{"type": "ScaledProbe"}]}
]})";
}

struct Transition : ::testing::Test {
    // The list is global and would otherwise carry entries over from the test before, which would
    // upset the exact size check in the retry test.
    void SetUp() override { gTimeScaleAtCreate.clear(); }

    void Load(const std::string& name) { ASSERT_TRUE(t.LoadScene(name, LevelScene())); }
    // Looked up afresh on each call, because a load destroys the old handler and creates another.
    // A reference kept across a load would dangle.
    NextSceneLoadHandler& Handler() { return *NextSceneLoadHandler::Inst(); }
    Handle<Image> Blackout() { return Handler().blackoutImage; }
    // A handle instead of a pointer, so a test may ask after the load whether the overlay still
    // exists.
    Handle<SceneObject> Overlay() { return Handle<SceneObject>(&Handler().canvas->Owner()); }
    float Alpha(const Handle<Image>& image) { return image->color.a; }
    // Reloading the same scene leaves the active name unchanged, so the count is what proves that
    // a load took place.
    std::uint64_t Loads() { return t.world.Scenes().LoadCount(); }
    /// Steps until `gone` is destroyed; the frames it took.
    int StepUntilGone(const Handle<SceneObject>& gone, int maxFrames = 60) {
        // The limit of 60 frames, 2 s of real time, makes an overlay that is never destroyed fail
        // the caller's next check instead of hanging the test.
        int frames = 0;
        while (gone && frames < maxFrames) {
            t.Step();
            ++frames;
        }
        return frames;
    }

    Testing::TestWorld t;
};

} // namespace

TEST(SceneNames, TheLevelIsTheNumberAfterTheLastUnderscore) {
    struct Case {
        const char* name;
        std::optional<std::int32_t> level;
    };
    // The text after the last underscore must be a number from end to end: a sign is accepted,
    // while a leading space, a trailing letter or an empty part gives no level. 99999999999 is
    // refused because it exceeds 2147483647.
    const Case cases[] = {
        {"Level_00007", 7},
        {"Level_00001", 1},
        {"Level_123456", 123456},
        {"Stage_2_00003", 3}, // only the last part counts
        {"00012", 12},        // no underscore: the whole name
        {"Level_+5", 5},
        {"Level_-3", -3},
        {"Level_Sandbox", std::nullopt},
        {"Level_", std::nullopt},
        {"Sandbox", std::nullopt},
        {"Level_7x", std::nullopt},
        {"Level_ 7", std::nullopt},
        {"Level_99999999999", std::nullopt}, // beyond a 32-bit level
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(NextSceneLoadHandler::ParseLevel(c.name), c.level) << c.name;
}

TEST(SceneNames, TheNextLevelKeepsTheBaseAndCountsOn) {
    struct Case {
        const char* name;
        std::int32_t level;
        bool testScene;
        const char* next;
    };
    // The number is padded to five digits but not cut to them, so 99999 goes on to 100000. A test
    // scene counts from 0 and gets 00001, and its non-numeric last part is replaced. The INT_MAX
    // row needs the addition done in a type wider than the 32-bit level.
    const Case cases[] = {
        {"Level_00007", 7, false, "Level_00008"},
        {"Level_00009", 9, false, "Level_00010"},
        {"Level_99999", 99999, false, "Level_100000"},
        {"Stage_2_00003", 3, false, "Stage_2_00004"},
        {"Level_Sandbox", 0, true, "Level_00001"},
        {"Sandbox", 0, true, "Sandbox_00001"},                    // no underscore: named after the whole name
        {"Level_2147483647", INT_MAX, false, "Level_2147483648"}, // no overflow; simply not in the build
    };
    Testing::TestWorld t;
    for (const Case& c : cases) EXPECT_EQ(NextSceneLoadHandler::NextLevelName(c.name, c.level, c.testScene), c.next);
}

TEST_F(Transition, TheHandlerReadsItsLevelFromTheSceneItIsCreatedIn) {
    struct Case {
        const char* scene;
        std::int32_t level;
        bool testScene;
    };
    // A name without a number makes the handler treat the scene as a test scene at level 0, the
    // same pair that the naming test passes to NextLevelName.
    for (const Case& c : {Case{"Level_00007", 7, false}, Case{"Level_Sandbox", 0, true}}) {
        Load(c.scene);
        EXPECT_EQ(Handler().currentLevel, c.level) << c.scene;
        EXPECT_EQ(Handler().isTestScene, c.testScene) << c.scene;
    }
}

TEST_F(Transition, NextLevelLoadsTheFollowingSceneOrFallsBackToTheFirstOfTheBuild) {
    struct Case {
        const char* from;
        const char* expected;
    };
    // Registration order is the build order: "Level_00001" is build index 0.
    for (const char* name : {"Level_00001", "Level_00007", "Level_00008", "Level_Sandbox"})
        t.world.Scenes().RegisterScene(name, LevelScene());
    // For "Level_Sandbox" the counted name and the fallback are the same scene. The last row is
    // the one that needs the fallback, as its successor is not registered.
    const Case cases[] = {
        {"Level_00007", "Level_00008"},
        {"Level_Sandbox", "Level_00001"},
        {"Level_00008", "Level_00001"}, // "Level_00009" is not in the build
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(t.world.Scenes().LoadNow(c.from));
        Handler().BeginNextLevel();
        // 0.2 s is six frames, one more than the 0.15 s fade-out takes before the load.
        t.StepSeconds(0.2f);
        EXPECT_EQ(t.world.Scenes().ActiveName(), c.expected) << "from " << c.from;
    }
    EXPECT_EQ(t.ErrorCount(), 0u);
}

TEST_F(Transition, RetryFreezesFadesToBlackReloadsAndFadesBackIn) {
    Load("Level_00003");
    // Handles to both sides are taken before the load: the handler and "Flow" must go with the old
    // scene, the overlay and its image must survive it.
    const Handle<NextSceneLoadHandler> oldHandler(&Handler());
    const Handle<Image> image = Blackout();
    const Handle<SceneObject> overlay = Overlay();
    const Handle<SceneObject> flow(t.Find("Flow"));
    image->color = Color::Red(); // whatever it shows, the fade starts from transparent black
    const std::uint64_t loads = Loads();
    const double gameTime = t.world.GetClock().time;
    // Game time stops during the fade, so the length of the transition is measured on the unscaled
    // clock.
    const double realStart = t.world.GetClock().unscaledTime;

    Handler().BeginRetry(false);
    EXPECT_EQ(t.world.GetClock().timeScale, 0.0f);
    EXPECT_EQ(image->color, Color::Clear());
    // The overlay leaves its parent because "Flow" is destroyed with the old scene, as checked
    // after the reload.
    EXPECT_EQ(overlay->Parent(), nullptr);
    EXPECT_TRUE(overlay->KeepOnLoad());

    // Fading out: 0.15 s of real time while the game stands still.
    float last = 0;
    // Four frames make 0.133 s, just short of the 0.15 s fade-out, so the scene must not have
    // loaded yet.
    for (int frame = 1; frame <= 4; ++frame) {
        t.Step();
        SCOPED_TRACE(frame);
        EXPECT_GT(Alpha(image), last);
        EXPECT_LT(Alpha(image), 1.0f);
        EXPECT_EQ(image->color.r + image->color.g + image->color.b, 0.0f);
        last = Alpha(image);
        EXPECT_EQ(t.world.GetClock().timeScale, 0.0f);
        // Exact equality holds because a time scale of 0 adds nothing to the game clock.
        EXPECT_EQ(t.world.GetClock().time, gameTime);
        EXPECT_FALSE(t.FindComponent<ScaledProbe>("Probe")->waited);
        EXPECT_EQ(Loads(), loads);
    }
    // At 0.133 of 0.15 s a linear fade would stand at 0.89, so this also requires a curve that
    // slows towards black.
    EXPECT_GT(last, 0.95f);

    // The frame that reaches 0.15 s reloads; the new scene starts at full speed under the kept overlay.
    t.Step();
    EXPECT_EQ(Loads(), loads + 1);
    EXPECT_EQ(t.world.Scenes().ActiveName(), "Level_00003");
    EXPECT_EQ(t.world.GetClock().timeScale, 1.0f);
    // One entry comes from the probe of the first load and one from the probe of the reloaded
    // scene.
    ASSERT_EQ(gTimeScaleAtCreate.size(), 2u);
    EXPECT_EQ(gTimeScaleAtCreate.back(), 1.0f);
    EXPECT_FALSE(oldHandler);
    EXPECT_FALSE(flow);
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(image);
    // The fifth frame ends at 0.167 s, which is 0.017 s into the fade-in.
    EXPECT_GT(Alpha(image), 0.9f); // the fade-in has just begun, from opaque black
    EXPECT_EQ(Handler().currentLevel, 3);
    EXPECT_NE(&Handler().canvas->Owner(), overlay.Get()); // the new scene has an overlay of its own, in place
    EXPECT_NE(Handler().canvas->Owner().Parent(), nullptr);

    // The fade-in takes 0.4 s; the overlay goes with the end of the sequence.
    float fading = Alpha(image);
    // These six frames reach 0.367 s, about halfway through the fade-in, so the alpha must still
    // fall on each of them.
    for (int frame = 0; frame < 6; ++frame) {
        t.Step();
        EXPECT_LT(Alpha(image), fading);
        fading = Alpha(image);
    }
    StepUntilGone(overlay);
    EXPECT_FALSE(overlay);
    const double took = t.world.GetClock().unscaledTime - realStart;
    EXPECT_GE(took, 0.55 - 1e-6);
    // The end of a sequence is noticed on a frame boundary, hence the allowance of one step. The
    // 0.55 s end within the 17th frame, at 0.567 s; a transition of 18 frames, 0.6 s, would fail.
    EXPECT_LE(took, 0.55 + FIXED_STEP_SECONDS + 1e-6);
    EXPECT_FALSE(NextSceneLoadHandler::Seq(t.world).IsActive());
    EXPECT_EQ(Loads(), loads + 1);
    EXPECT_EQ(t.ErrorCount(), 0u);
}

TEST_F(Transition, TheGamesTuningValuesApplyFromTheNextTransition) {
    Load("Level_00002");
    Orin::KitSettings& settings = Orin::KitSettings::Of(t.world);
    settings.nextSceneLoadHandler_fadeoutSec = 0.5f;
    settings.nextSceneLoadHandler_fadeinSec = 0.1f;
    settings.nextSceneLoadHandler_peakColor = Color::Red();
    // Both colours are red and differ in alpha alone, so red must stay at 1 throughout the fade.
    // With the usual black it would be 0.
    settings.nextSceneLoadHandler_defaultColor = Color{1, 0, 0, 0};
    const Handle<SceneObject> overlay = Overlay();
    const Handle<Image> image = Blackout();
    const std::uint64_t loads = Loads();

    Handler().BeginRetry(false);
    EXPECT_EQ(image->color, (Color{1, 0, 0, 0}));
    t.Step(14); // 0.47 s
    EXPECT_EQ(Loads(), loads);
    EXPECT_EQ(image->color.r, 1.0f);
    EXPECT_GT(image->color.a, 0.9f);
    // The 15th frame reaches 0.5 s and loads.
    t.Step();
    EXPECT_EQ(Loads(), loads + 1);
    t.Step(3); // 0.1 s of fade-in
    // The fade-in ends exactly on a frame, 0.5 + 0.1 s being 18 frames, so rounding may move the
    // end of the sequence into this one.
    t.Step();
    EXPECT_FALSE(overlay);
}

TEST_F(Transition, ShakeComesFirstThenThePauseThenTheFade) {
    Load("Level_00002");
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Handle<Image> image = Blackout();
    const std::uint64_t loads = Loads();

    Handler().BeginRetry(true);
    bool moved = false;
    for (int frame = 1; frame <= 9; ++frame) { // 0.3 s of shake
        t.Step();
        // The shake may pass through the origin on a given frame, so movement on one of the nine
        // is enough.
        moved = moved || glm::length(camera->Place().LocalPosition()) > 0.01f;
        EXPECT_EQ(Alpha(image), 0.0f);
    }
    EXPECT_TRUE(moved);
    EXPECT_NEAR(glm::length(camera->Place().LocalPosition()), 0.0f, 1e-4f); // the shake ends where it began
    // 28 frames make 0.933 s. The fade began at 0.8 s and ends at 0.95 s, so the image shows but
    // the load is still one frame away.
    t.Step(28 - 9);                                                         // up to 0.93 s: shake and pause over
    EXPECT_GT(Alpha(image), 0.0f);
    EXPECT_EQ(Loads(), loads);
    t.Step(); // 0.97 s: past 0.3 + 0.5 + 0.15
    EXPECT_EQ(Loads(), loads + 1);
}

TEST_F(Transition, ShakeWithoutAMainCameraStillPausesAndLoads) {
    ASSERT_TRUE(t.LoadScene("Level_00002", LevelScene(false)));
    const std::uint64_t loads = Loads();
    Handler().BeginRetry(true);
    EXPECT_TRUE(t.Logged("no main camera to shake"));
    // The timing is the same as with a camera: no load at 0.933 s, but one at 0.967 s. The missing
    // camera drops the movement, not the time set aside for it.
    t.Step(28);
    EXPECT_EQ(Loads(), loads);
    t.Step();
    EXPECT_EQ(Loads(), loads + 1);
}

TEST_F(Transition, ARestartDuringTheFadeOutKillsTheFirstButKeepsTheSharedOverlay) {
    Load("Level_00004");
    const Handle<Image> image = Blackout();
    const Handle<SceneObject> overlay = Overlay();
    const std::uint64_t loads = Loads();

    Handler().BeginRetry(false);
    t.Step(2);
    // Copied before the restart, because Seq then returns the new sequence and the old one could
    // no longer be asked.
    const Sequence first = NextSceneLoadHandler::Seq(t.world);
    Handler().BeginRetry(false);
    // The restart kills the first sequence within the call itself, before another frame runs, so
    // the two do not fade the same image together.
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(NextSceneLoadHandler::Seq(t.world).IsActive());
    EXPECT_EQ(image->color, Color::Clear());
    t.Step();
    // The killed transition must not take the overlay the new one is fading.
    ASSERT_TRUE(overlay);
    EXPECT_GT(Alpha(image), 0.0f);
    // With the step above this makes five frames since the restart, so the new fade-out has run
    // its full 0.15 s. A first sequence left running would have loaded two frames earlier.
    t.Step(4);
    EXPECT_EQ(Loads(), loads + 1);
    StepUntilGone(overlay);
    EXPECT_FALSE(overlay);
    EXPECT_EQ(Loads(), loads + 1);
}

TEST_F(Transition, ARestartDuringTheFadeInKillsTheFirstAndItsOverlay) {
    Load("Level_00004");
    const Handle<SceneObject> firstOverlay = Overlay();
    const std::uint64_t loads = Loads();
    Handler().BeginRetry(false);
    // The load falls on the fifth frame, so the sixth is part of the fade-in.
    t.Step(6); // loaded, fading in over the new scene
    ASSERT_EQ(Loads(), loads + 1);
    ASSERT_TRUE(firstOverlay);
    const Sequence first = NextSceneLoadHandler::Seq(t.world);

    // The handler now belongs to the new scene, so this is a different overlay from the first.
    // Both exist until the restart removes the older one.
    const Handle<SceneObject> secondOverlay = Overlay();
    Handler().BeginRetry(false);
    EXPECT_FALSE(first.IsActive());
    t.Step();
    EXPECT_FALSE(firstOverlay);
    ASSERT_TRUE(secondOverlay);
    EXPECT_EQ(secondOverlay->Parent(), nullptr);
    t.Step(4);
    // Two loads in total: the first transition had already made its own before it was killed.
    EXPECT_EQ(Loads(), loads + 2);
    StepUntilGone(secondOverlay);
    EXPECT_FALSE(secondOverlay);
    EXPECT_EQ(t.world.GetClock().timeScale, 1.0f);
}

TEST_F(Transition, MissingSceneDataIsReportedAndTheSceneStillLoads) {
    ASSERT_TRUE(t.LoadScene("Level_00005", R"({"objects": [
      {"name": "Flow", "components": [{"type": "NextSceneLoadHandler"}]}]})"));
    const std::uint64_t loads = Loads();
    Handler().BeginRetry(false);
    EXPECT_TRUE(t.Logged("blackoutImage is not set"));
    EXPECT_TRUE(t.Logged("canvas is not set"));
    EXPECT_EQ(t.world.GetClock().timeScale, 0.0f);
    // Without an image there is nothing to fade, yet the load and the return to full speed must
    // still come, or the game would stay frozen.
    t.StepSeconds(0.2f);
    EXPECT_EQ(Loads(), loads + 1);
    EXPECT_EQ(t.world.GetClock().timeScale, 1.0f);
}

// The overlay is detached and kept through the load, whereas a handler must go with its scene. One
// placed on its own canvas object cannot do both, so it is reported as soon as the scene loads.
TEST_F(Transition, AHandlerInsideItsOwnOverlayIsReported) {
    ASSERT_TRUE(t.LoadScene("Level_00006", R"({"objects": [
      {"name": "Overlay", "id": 2, "rect": {}, "components": [
        {"type": "Canvas"}, {"type": "NextSceneLoadHandler", "canvas": 2}]}]})"));
    EXPECT_TRUE(t.Logged("sits inside its overlay canvas"));
}

TEST_F(Transition, SceneDataBindsTheTransitionAndTheSceneLoader) {
    t.world.Scenes().RegisterScene("Menu", R"({"objects": [{"name": "Menu"}]})");
    ASSERT_TRUE(t.LoadScene("Level_00002", R"({"objects": [
      {"name": "Flow", "components": [{"type": "NextSceneLoadHandler"}]},
      {"name": "Good", "components": [{"type": "SceneLoaderSO", "SceneName": "Menu"}]},
      {"name": "Bad", "components": [{"type": "SceneLoaderSO", "SceneName": "Nowhere"}]}]})"));

    const Operation* retry = NextSceneLoadHandler::StaticType().FindOperation("BeginRetry");
    ASSERT_NE(retry, nullptr);
    ASSERT_NE(NextSceneLoadHandler::StaticType().FindOperation("BeginNextLevel"), nullptr);
    // Called through the operation table with a boxed argument, the way scene data reaches it, so
    // a changed name or argument type shows up here.
    retry->call(Handler(), OperationArg{false});
    EXPECT_EQ(t.world.GetClock().timeScale, 0.0f);
    // One second is longer than the whole 0.55 s transition, so no fade or frozen clock is left
    // when the loader is tried.
    t.StepSeconds(1);

    const Operation* load = Orin::SceneLoaderSO::StaticType().FindOperation("LoadScene");
    ASSERT_NE(load, nullptr);
    load->call(*t.FindComponent<Orin::SceneLoaderSO>("Bad"), {});
    EXPECT_TRUE(t.Logged("scene \"Nowhere\" cannot be loaded"));
    // A load takes effect during a step, so the scene name is compared after one. For the bad name
    // this shows that nothing was queued.
    t.Step();
    EXPECT_EQ(t.world.Scenes().ActiveName(), "Level_00002");
    load->call(*t.FindComponent<Orin::SceneLoaderSO>("Good"), {});
    t.Step();
    EXPECT_EQ(t.world.Scenes().ActiveName(), "Menu");
}

// Screenshots

namespace {

// Stands in for a real screen with a fixed picture whose one coloured pixel shows whether rows and
// channels keep their places.
class FakeScreen : public Orin::ScreenCapture {
public:
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override {
        width = 4;
        height = 2;
        // Four bytes for each of the 8 pixels, 32 in all, starting as transparent black. Index 3
        // is the alpha of the first pixel.
        rgba.assign(static_cast<std::size_t>(width * height * 4), 0);
        rgba[0] = 255; // bottom-left pixel red
        rgba[3] = 255;
        return true;
    }
};

} // namespace

TEST(CaptureTool, TheFileStampIsTheLocalDateAndTimeToTheMillisecond) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so 4 is May and must be written as 05.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 4;
    local.tm_mday = 1;
    local.tm_hour = 7;
    local.tm_min = 8;
    local.tm_sec = 9;
    EXPECT_EQ(Orin::CaptureTool::FileStamp(local, 5), "20240501-070809-005");
    local.tm_mon = 11;
    local.tm_mday = 31;
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 59;
    EXPECT_EQ(Orin::CaptureTool::FileStamp(local, 999), "20241231-235959-999");
}

TEST(CaptureTool, ActsOnlyInDeveloperModeAndWithAScreen) {
    struct Case {
        bool developer;
        const char* line;
    };
    // Developer mode is checked first: with it off, the tool names that reason although there is
    // no screen either.
    for (const Case& c : {Case{false, "developer mode only"}, Case{true, "no screen to read back"}}) {
        WorldOptions options = Testing::QuietOptions();
        options.developerMode = c.developer;
        Testing::TestWorld t(options);
        auto* tool = t.world.CreateObject("Tools")->Add<Orin::CaptureTool>();
        tool->Caputure();
        t.Step();
        // Exactly one line, so a refusal is neither silent nor followed by a second message.
        EXPECT_EQ(t.Logs().Lines().size(), 1u);
        EXPECT_TRUE(t.Logged(c.line));
    }
}

TEST(CaptureTool, WritesThePngBesideTheDataFolderCreatingTheFolder) {
    // Declared before the world so that it is destroyed after it, while the world may still hold
    // files in the folder.
    const Testing::ScratchDir scratch;
    const std::filesystem::path root = scratch / "capture";
    WorldOptions options = Testing::QuietOptions();
    options.developerMode = true;
    Testing::TestWorld t(options);
    Testing::InstallServices(t.world, {}, Testing::Settings(root / "data"));
    // The world takes over the screen, which replaces the missing one that the test above reports.
    Orin::ScreenCapture::Register(t.world, std::make_unique<FakeScreen>());
    auto* tool = t.world.CreateObject("Tools")->Add<Orin::CaptureTool>();

    tool->Caputure();
    t.Step();

    // The data folder is root/data, so the picture belongs in its sibling root/Capture, which
    // nothing in the test creates.
    const std::filesystem::path folder = root / "Capture";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    // The stamp comes from the real clock, so only its shape can be checked here.
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex(R"(\d{8}-\d{6}-\d{3}\.png)"))) << files[0];
    EXPECT_TRUE(t.Logged("CaptureTool: saved"));

    std::ifstream in(files[0], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto texture = PngCodec::Decode(bytes, "shot", &error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->Pixel(0, 0), (Rgba8{255, 0, 0, 255}));
    // The pixel in the other row must stay empty, so a picture turned upside down between reading
    // and decoding would fail.
    EXPECT_EQ(texture->Pixel(0, 1), (Rgba8{0, 0, 0, 0}));

    // Registering null takes the screen away again.
    Orin::ScreenCapture::Register(t.world, nullptr);
    EXPECT_EQ(Orin::ScreenCapture::Of(t.world), nullptr);
}
