/*
 * Overrides the shared data with chosen template values, adds the level flow to a world, and
 * checks that the kit settings of that world took them over, the game mode as the kit's own enum.
 */
#include <gtest/gtest.h>

#include "game/flow/Data.h"
#include "game/level/GameLoopManager.h"
#include "kit/KitSettings.h"
#include "tests/harness/TestWorld.h"

namespace {

TEST(KitSettingsFromTuning, TheLevelFlowHandsTheKitItsShareOfTheTemplates) {
    Testing::TestWorld t;
    auto data = std::make_shared<Orin::Data>();
    data->_Templates.fingerRange = 0.25f;
    data->_Templates.gameMode = Orin::GameMode::Build;
    data->_Templates.nextSceneLoadHandler_fadeoutSec = 0.3f;
    data->_Templates.nextSceneLoadHandler_peakColor = {1, 0, 0, 1};
    Orin::Data::Override(data);
    // No frame is stepped afterwards, so adding the component must itself copy the values
    // overridden above.
    t.world.CreateObject("Flow")->Add<Orin::Velmora::GameLoopManager>();
    const Orin::KitSettings& kit = Orin::KitSettings::Of(t.world);
    EXPECT_FLOAT_EQ(kit.fingerRange, 0.25f);
    EXPECT_EQ(kit.gameMode, Orin::KitSettings::GameMode::Build);
    EXPECT_FLOAT_EQ(kit.nextSceneLoadHandler_fadeoutSec, 0.3f);
    EXPECT_EQ(kit.nextSceneLoadHandler_peakColor, (Platform::Color{1, 0, 0, 1}));
}

} // namespace
