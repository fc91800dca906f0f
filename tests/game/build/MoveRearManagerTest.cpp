// The stretch lengths each vehicle offers and the cutter moves.
#include <gtest/gtest.h>

#include "game/build/MoveRearManager.h"

namespace Orin::Velmora {
namespace {

// Pins two lookups of MoveRearManager by vehicle: the stretch buttons offered at a stage, with
// their recipe and sprite, and the offset applied to the cutter. Both are called without a scene
// or an instance.
struct OfferCase {
    CarType car;
    std::int32_t stage;
    std::vector<RecipeType> recipes;
    std::vector<std::int32_t> sprites;
};

class StretchOfferTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(StretchOfferTest, OffersTheLengthsOfTheVehicleAndStage) {
    const OfferCase& c = GetParam();
    const auto buttons = MoveRearManager::StretchButtons(c.car, c.stage);
    // The counts must match before the loop indexes the expected lists, which run in parallel.
    ASSERT_EQ(buttons.size(), c.recipes.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i].index, static_cast<std::int32_t>(i));
        EXPECT_EQ(buttons[i].recipe, c.recipes[i]);
        EXPECT_EQ(buttons[i].sprite, c.sprites[i]);
    }
}

using R = RecipeType;
// Button indices are renumbered without gaps, while sprites stay with the length: for the
// Escalade, P075_Default is button 0 at stage 4 and button 1 at stage 5, with sprite 5 both times.
INSTANTIATE_TEST_SUITE_P(
    Cases, StretchOfferTest,
    ::testing::Values(
        OfferCase{CarType::Cadillac_Escalade, 4, {R::P075_Default, R::P100_Default}, {5, 6}},
        OfferCase{CarType::Cadillac_Escalade, 5, {R::P050_Default, R::P075_Default, R::P100_Default}, {4, 5, 6}},
        OfferCase{CarType::Audi, 1, {R::P050_Default, R::P075_Default, R::P100_Default}, {16, 17, 18}},
        OfferCase{CarType::Hummer_H3, 1, {R::P050_Default, R::P075_Default, R::P100_Default}, {19, 20, 21}},
        OfferCase{CarType::Plane_Cessna, 1, {R::P050_Default, R::P075_Default, R::P100_Default}, {4, 5, 6}}));

// A vehicle without an offset gets a zero vector.
TEST(CutterOffsetTest, OnlyTheVehiclesWithAnOffsetMoveTheCutter) {
    EXPECT_EQ(MoveRearManager::CutterOffset(CarType::Abrams_M1), Platform::Vec3(-0.21f, -0.58f, 0.66f));
    EXPECT_EQ(MoveRearManager::CutterOffset(CarType::Lincoln_MKT), Platform::Vec3(0, 0, 0));
    EXPECT_EQ(MoveRearManager::CutterOffset(CarType::Aurus_Senat), Platform::Vec3(0, 0, 0));
}

} // namespace
} // namespace Orin::Velmora
