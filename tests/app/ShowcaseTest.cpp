// The showcase in the real window on the level scene of the build list, as `velmora showcase` runs it:
// every vehicle of the catalogue stretched and then painted, the garage from each viewpoint, one sheet of
// them all. The sheet is kept in the build folder (showcase/) for a look.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ContactSheet.h"
#include "app/Showcase.h"
#include "app/Window.h"
#include "game/economy/GarageUpgradeManager.h"
#include "game/flow/UserManager.h"
#include "platform/core/Enum.h"
#include "platform/core/SceneManager.h"
#include "platform/gl/ScreenCapture.h"
#include "platform/sdk/Services.h"
#include "tests/app/AppDisplay.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestServices.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::Velmora::CarType;

namespace {

/// Share of the pixels in the region (screen pixels, origin bottom-left) that differ between two pictures.
double ChangedShare(const Texture& a, const Texture& b, const std::pair<Vec2, Vec2>& region) {
    int changed = 0;
    int all = 0;
    for (int y = static_cast<int>(region.first.y); y < static_cast<int>(region.second.y); ++y)
        for (int x = static_cast<int>(region.first.x); x < static_cast<int>(region.second.x); ++x) {
            ++all;
            const Rgba8 p = a.Pixel(x, y);
            const Rgba8 q = b.Pixel(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 36) ++changed;
        }
    return all ? static_cast<double>(changed) / all : 0;
}

TEST(ShowcaseWindow, PicturesEveryVehicleStretchedAndPaintedAndTheGarageFromEachViewpoint) {
    const std::string why = Testing::WindowDisplay();
    if (!why.empty()) GTEST_SKIP() << "no window can open here: " << why;
    Testing::ScratchDir scratch;
    const std::filesystem::path dataDir = scratch / "data";
    Testing::TestWorld t;
    // As the command prepares its world: no ad is filled, so none covers a picture.
    ServiceSettings settings = Testing::Settings(dataDir);
    settings.ads.autoClose = false;
    settings.ads.fillRate = 0;
    Testing::InstallServices(t.world, dataDir, settings);
    ASSERT_TRUE(t.world.Scenes().LoadBuildList());
    ASSERT_FALSE(t.world.Scenes().BuildList().empty());
    t.world.Boot();
    ASSERT_TRUE(t.world.Scenes().LoadNow(t.world.Scenes().BuildList().front()));
    WindowRun run(t.world);
    std::string error;
    ASSERT_TRUE(run.Open(WindowOptions{}, &error)) << error;

    Showcase showcase(t.world, run);
    run.SetFrameHook([&showcase] { return showcase.Tick(); });
    run.Run();
    ASSERT_TRUE(showcase.Done()) << showcase.FailReason();

    ASSERT_EQ(showcase.Vehicles().size(), static_cast<std::size_t>(CarType::Max));
    for (std::size_t i = 0; i < showcase.Vehicles().size(); ++i) {
        const ShowcaseVehicle& v = showcase.Vehicles()[i];
        const std::string name(EnumName(v.type));
        EXPECT_EQ(static_cast<std::size_t>(v.type), i) << "every vehicle of the catalogue, in order";
        ASSERT_TRUE(v.stretched && v.painted) << name;
        ASSERT_TRUE(v.region) << name << " was not on screen";
        EXPECT_GT(ChangedShare(*v.stretched, *v.painted, *v.region), 0.03) << name << " shows no new paint";
    }
    {
        WorldScope scope(t.world);
        const auto* garage = Orin::Velmora::GarageUpgradeManager::Inst();
        ASSERT_NE(garage, nullptr);
        EXPECT_FALSE(garage->cameraPositions().empty());
        EXPECT_EQ(showcase.Garage().size(), garage->cameraPositions().size()) << "one picture per viewpoint";
        EXPECT_EQ(garage->GetRank(), Orin::Velmora::GarageRank::Titanium) << "every garage part bought";
    }

    const std::vector<SheetGroup> groups = showcase.SheetGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].cells.size(), 2 * static_cast<std::size_t>(CarType::Max));
    EXPECT_EQ(groups[1].cells.size(), showcase.Garage().size());
    const auto sheet = ComposeSheet(groups, {});
    ASSERT_TRUE(sheet);
    const std::filesystem::path kept = std::filesystem::path(VELMORA_TEST_BINARY_DIR) / "showcase";
    std::filesystem::create_directories(kept);
    EXPECT_TRUE(ScreenCapture::WritePng(*sheet, kept / "contact_sheet.png"));
}

} // namespace
