#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "game/hud/InGameUIManager.h"
#include "game/hud/Purchase.h"
#include "game/hud/UIMoneyController.h"
#include "platform/ui/Text.h"
#include "tests/game/flow/RealLevelScene.h"

using namespace Orin::Velmora;

namespace {

struct PurchaseCase {
    const char* name;
    std::int32_t held;
    CarPartPair pair;
    /// None: watched for, not paid.
    std::optional<std::int32_t> price;
    std::int32_t left;
};

struct PurchaseInLevel : RealLevel::Scene, ::testing::WithParamInterface<PurchaseCase> {
    std::string MoneyShown() {
        InGameUIManager* hud = InGameUIManager::Inst();
        Platform::Text* text = hud && hud->mMoney ? hud->mMoney->Owner().GetInChildren<Platform::Text>() : nullptr;
        return text ? text->text : "(no money counter)";
    }
};

// A vehicle and a length bought with money, and a length watched for: the part is unlocked, the money drops by
// the price (by nothing when watched for), the counter counts down to what is left, and one purchase event
// names the part.
TEST_P(PurchaseInLevel, UnlocksPaysCountsDownAndSendsOnePurchaseEvent) {
    const PurchaseCase& c = GetParam();
    StoreProfile([&](UserData& u) { u.AddMoney(c.held - u.Money()); });
    Start();
    const std::size_t before = EventsNamed("purchase").size();

    Purchase::UnlockPart(Profile(), c.pair, c.price);
    t.Step(40);

    EXPECT_TRUE(Profile().IsUnlocked(c.pair));
    EXPECT_EQ(Profile().Money(), c.left);
    if (c.price) {
        EXPECT_EQ(MoneyShown(), "$" + std::to_string(c.left));
    }
    const auto events = EventsNamed("purchase");
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(Param(events.back(), "Item"), c.pair.ToString());
}

INSTANTIATE_TEST_SUITE_P(
    Parts, PurchaseInLevel,
    ::testing::Values(PurchaseCase{"Vehicle", 5000, {CarType::Audi, PartType::CarBase}, 3000, 2000},
                      PurchaseCase{"LengthBought", 5000, {CarType::Audi, PartType::StretchP075}, 1500, 3500},
                      PurchaseCase{
                          "LengthWatchedFor", 5000, {CarType::Audi, PartType::StretchP075}, std::nullopt, 5000}),
    [](const auto& info) { return std::string(info.param.name); });

// A garage part's payment: the price leaves the money and the counter follows; the lowest int, which cannot be
// negated, gives the most money there is rather than undefined arithmetic.
TEST_F(PurchaseInLevel, PayTakesThePriceAndTheLowestIntGivesTheMostMoney) {
    StoreProfile([&](UserData& u) { u.AddMoney(4000 - u.Money()); });
    Start();
    Purchase::Pay(Profile(), 1500);
    t.Step(40);
    EXPECT_EQ(Profile().Money(), 2500);
    EXPECT_EQ(MoneyShown(), "$2500");
    Purchase::Pay(Profile(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Profile().Money(), std::numeric_limits<std::int32_t>::max());
}

} // namespace
