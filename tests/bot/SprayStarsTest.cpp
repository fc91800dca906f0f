// A perfect level earns three stars on every vehicle the player owns: on a spray vehicle that takes the
// whole body and every placed part covered, as the bot's sweep covers them; on a palette vehicle it takes
// only the placement. Each vehicle is owned through the profile, past the tutorial stages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bot/Bot.h"
#include "bot/HeadlessPointerDriver.h"
#include "bot/PlayerWorld.h"
#include "bot/Simulation.h"
#include "game/build/LimoRecipe.h"
#include "game/flow/ProfileStore.h"
#include "platform/core/Enum.h"
#include "platform/store/SaveStore.h"
#include "tests/harness/ScratchDir.h"

namespace Orin::Velmora {
namespace {

using Platform::EnumName;

/// Past the tutorial, which picks its own vehicle.
constexpr std::int32_t STAGE = 5;

class OwnedVehicleLevel : public ::testing::TestWithParam<CarType> {
protected:
    void SetUp() override {
        Platform::SaveStore store(mDir);
        UserData profile = DefaultProfile();
        profile.Unlock(CarPartPair(GetParam(), PartType::CarBase));
        // The perfect player buys nothing: every length is owned too.
        for (RecipeType length : {RecipeType::P050_Default, RecipeType::P075_Default, RecipeType::P100_Default})
            profile.Unlock(CarPartPair(GetParam(), LimoRecipe::ToPartType(length)));
        profile.SetStage(STAGE);
        ASSERT_TRUE(SaveProfile(store, profile));
    }
    Testing::ScratchDir mScratch;
    std::filesystem::path mDir = mScratch / "data";
};

TEST_P(OwnedVehicleLevel, APerfectLevelEarnsThreeStars) {
    const CarType type = GetParam();
    std::unique_ptr<Platform::World> world =
        MakePlayerWorld({.dataDir = mDir, .seed = 3, .adSettings = {}, .echoLog = false});
    ASSERT_NE(world, nullptr);
    ASSERT_TRUE(HasLevelFlow(*world)) << "the level scene has no GameLoopManager";
    HeadlessPointerDriver driver(*world);
    Bot bot(*world, driver, BotPolicy::Perfect, 3, {.levels = 1});
    bot.PreferVehicle(type);
    ASSERT_TRUE(RunBot(*world, bot)) << bot.FailReason() << " (phase " << Bot::PhaseName(bot.CurrentPhase()) << ")";
    ASSERT_EQ(bot.Results().size(), 1u);
    const LevelResult& r = bot.Results().front();
    ASSERT_EQ(r.vehicle, type) << "played " << EnumName(r.vehicle);
    EXPECT_EQ(r.stars, 3) << EnumName(type) << " at length " << EnumName(r.length);
    EXPECT_EQ(world->GetLog().ErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, OwnedVehicleLevel,
                         ::testing::Values(CarType::Mercedes_GLA, CarType::Shelby_Cobra, CarType::Police_Buick,
                                           CarType::Hummer_H3, CarType::Audi, CarType::Cadillac_Escalade),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

} // namespace
} // namespace Orin::Velmora
