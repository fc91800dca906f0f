// The game itself in the real window at the play size, as `velmora play` runs it: the level scene of the
// build list over a fresh profile. The pictures are kept in the build folder (end-to-end/) for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/Window.h"
#include "app/WindowBot.h"
#include "game/build/Car.h"
#include "game/build/CarList.h"
#include "game/hud/UIMoneyController.h"
#include "game/level/GameLoopManager.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderScene.h"
#include "platform/resources/PngCodec.h"
#include "platform/sdk/Services.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/RectPlacement.h"
#include "platform/ui/Text.h"
#include "tests/app/AppDisplay.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestServices.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

/// The bot's way of playing for the play-through; any policy the bot offers will do.
constexpr const char* POLICY = "perfect";
/// More than a level takes at 30 frames a second; a run that ends here is stuck.
constexpr int MAX_FRAMES = 30 * 60 * 10;

bool Near(Rgba8 p, Rgba8 q, int tolerance) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
}

/// Share of the pixels in `rect` (screen pixels, origin bottom-left) that differ between two pictures.
double ChangedShare(const Texture& a, const Texture& b, const UiRect& rect) {
    int changed = 0;
    int all = 0;
    for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); ++y)
        for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x) {
            ++all;
            if (!Near(a.Pixel(x, y), b.Pixel(x, y), 12)) ++changed;
        }
    return all ? static_cast<double>(changed) / all : 0;
}

/// Distinct colours in `rect`: one for a uniform region, many where text or a picture is drawn.
std::size_t Colours(const Texture& picture, const UiRect& rect) {
    std::vector<std::uint32_t> seen;
    for (int y = std::max(0, static_cast<int>(rect.min.y));
         y < std::min(picture.Height(), static_cast<int>(rect.max.y)); ++y)
        for (int x = std::max(0, static_cast<int>(rect.min.x));
             x < std::min(picture.Width(), static_cast<int>(rect.max.x)); ++x) {
            const Rgba8 p = picture.Pixel(x, y);
            seen.push_back(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 | p.b);
        }
    std::sort(seen.begin(), seen.end());
    return static_cast<std::size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

std::shared_ptr<Texture> ReadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return PngCodec::Decode(bytes, file.filename().string());
}

struct LevelWindow : ::testing::Test {
    Testing::ScratchDir scratch;
    std::filesystem::path dataDir = scratch / "data";
    std::filesystem::path pictures = std::filesystem::path(VELMORA_TEST_BINARY_DIR) / "end-to-end";
    Testing::TestWorld t;
    std::unique_ptr<WindowRun> run;
    int width = 0;
    int height = 0;

    void SetUp() override {
        const std::string why = Testing::WindowDisplay();
        if (!why.empty()) GTEST_SKIP() << "no window can open here: " << why;
        std::filesystem::create_directories(pictures);
        // As `velmora play` prepares its world.
        ServiceSettings settings = Testing::Settings(dataDir);
        settings.ads.autoClose = false;
        Testing::InstallServices(t.world, dataDir, settings);
        ASSERT_TRUE(t.world.Scenes().LoadBuildList());
        ASSERT_FALSE(t.world.Scenes().BuildList().empty());
        t.world.Boot();
        ASSERT_TRUE(t.world.Scenes().LoadNow(t.world.Scenes().BuildList().front()));
        run = std::make_unique<WindowRun>(t.world);
        std::string error;
        ASSERT_TRUE(run->Open(WindowOptions{}, &error)) << error;
        width = run->Window().DrawableSize().x;
        height = run->Window().DrawableSize().y;
    }
    void TearDown() override { run.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(run->Step());
    }
    /// The middle fifth of the screen's width and height.
    UiRect Middle() const { return {{width * 0.4f, height * 0.4f}, {width * 0.6f, height * 0.6f}}; }
};

TEST_F(LevelWindow, TheLevelSceneIsDrawnWithTheCarInTheMiddle) {
    ASSERT_EQ(width, WindowOptions::DEFAULT_WIDTH);
    ASSERT_EQ(height, WindowOptions::DEFAULT_HEIGHT);
    // The selection shows no vehicle until one is chosen (it hides them all when it starts): the first, as a
    // tap on its button would.
    Frames(1);
    auto* cars = t.world.Find("Garage/CarFolder");
    ASSERT_NE(cars, nullptr);
    auto* list = cars->Get<Orin::Velmora::CarList>();
    ASSERT_NE(list, nullptr);
    Orin::Velmora::Car* first = list->Find(Orin::Velmora::CarType::Cadillac_Escalade);
    ASSERT_NE(first, nullptr);
    first->Owner().SetActive(true);
    Frames(10);
    const auto level = run->Window().ReadScreen();
    ASSERT_TRUE(level);
    ASSERT_TRUE(run->Window().CaptureScreen(pictures / "level.png"));
    const auto saved = ReadPng(pictures / "level.png");
    ASSERT_TRUE(saved) << "the screenshot is a PNG of the frame";
    EXPECT_EQ(saved->Width(), width);

    const Camera* camera = RenderScene::Of(t.world).MainCamera();
    ASSERT_NE(camera, nullptr);
    const Rgba8 background = ToRgba8(camera->background);
    int drawn = 0;
    for (int y = static_cast<int>(Middle().min.y); y < static_cast<int>(Middle().max.y); ++y)
        for (int x = static_cast<int>(Middle().min.x); x < static_cast<int>(Middle().max.x); ++x)
            if (!Near(level->Pixel(x, y), background, 6)) ++drawn;
    EXPECT_GT(drawn, 0) << "the middle of the screen is not the bare background";

    // Without its vehicles the showroom's middle looks different: what is there is the car.
    cars->SetActive(false);
    Frames(1);
    const auto empty = run->Window().ReadScreen();
    cars->SetActive(true);
    EXPECT_GT(ChangedShare(*level, *empty, Middle()), 0.25) << "the car covers the middle of the screen";
}

TEST_F(LevelWindow, TheBotPlaysTheFirstLevelThroughTheWindow) {
    // A scene that lost its controllers is a broken build, not a test to skip.
    ASSERT_NE(Orin::Velmora::GameLoopManager::Inst(), nullptr)
        << "the level scene has no level flow (no GameLoopManager in it): nothing to play through";
    WindowBotOptions options;
    options.policy = POLICY;
    options.seed = 1;
    FrameHook bot = MakeBotHook(t.world, run->Pointer(), options);
    ASSERT_TRUE(bot) << "the bot cannot play the " << POLICY << " policy";

    const std::filesystem::path shots = pictures / "shots";
    std::filesystem::remove_all(shots);
    run->SetFrameHook(std::move(bot));
    run->SetPhaseShots(shots);
    run->SetLevelLimit(1);
    int frames = 0;
    while (run->Step() && frames < MAX_FRAMES) ++frames;
    ASSERT_LT(frames, MAX_FRAMES) << "the first level did not end";
    EXPECT_EQ(run->LevelsPlayed(), 1);
    run->SetLevelLimit(0); // the window stays open past the limit for the look below

    // The next level is on screen with the money earned on its HUD.
    Frames(10);
    const auto screen = run->Window().ReadScreen();
    ASSERT_TRUE(screen);
    std::vector<Orin::Velmora::UIMoneyController*> money;
    for (const auto& root : t.world.Roots()) root->GetAllInChildren(money);
    ASSERT_FALSE(money.empty()) << "the HUD shows the money";
    const Text* text = money.front()->Owner().GetInChildren<Text>();
    ASSERT_NE(text, nullptr);
    const auto* rect = text->Owner().PlaceAs<RectPlacement>();
    ASSERT_NE(rect, nullptr);
    EXPECT_GT(Colours(*screen, rect->ScreenBounds()), 8u) << "the money text region is drawn, not uniform";

    // One picture per phase of the level, each showing something else.
    std::vector<std::shared_ptr<Texture>> taken;
    for (const char* name : {"01_select.png", "02_stretch.png", "03_place.png", "04_spray.png", "05_offer.png"}) {
        const auto picture = ReadPng(shots / name);
        ASSERT_TRUE(picture) << name << " was saved";
        taken.push_back(picture);
    }
    const UiRect all{{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
    for (std::size_t i = 1; i < taken.size(); ++i)
        EXPECT_GT(ChangedShare(*taken[i - 1], *taken[i], all), 0.02) << "picture " << i + 1 << " shows a new phase";
}

} // namespace
