// The clear screen's money figure at a garage rank: it counts up to what the level credited, sale and bonus,
// for sale values across the game's range and every rank.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/economy/GarageUpgradeManager.h"
#include "platform/core/Format.h"
#include "tests/game/flow/FlowTestScene.h"

using namespace Orin::Velmora;
using FlowTest::FlowScene;

namespace {

using ClearScreenBonus = FlowScene;

TEST_F(ClearScreenBonus, CountsUpToTheSaleAndTheBonusCreditedForIt) {
    // Single precision makes (1 + 20 × 0.01f) × sale land just above a whole number for many sales (50, 650,
    // 13650 among them) while the credited bonus does not: those are the ones that counted one too far.
    const std::int32_t sales[] = {50, 85, 99, 650, 999, 1234, 5000, 13650, 19999, 20000};
    for (std::int32_t rank = 1; rank <= 3; ++rank) {
        StoreProfile([&](UserData& u) {
            for (std::int32_t part = 0; part < rank; ++part) u.UnlockGarageParts(part); // requireNumList 1, 1, 1
        });
        for (const std::int32_t sale : sales) {
            SCOPED_TRACE(Platform::Format("rank {0}, sale {1}", rank, sale));
            if (Flow())
                Reload();
            else
                Start();
            ASSERT_EQ(static_cast<std::int32_t>(GarageUpgradeManager::Inst()->GetRank()), rank);
            const std::int32_t beforeSale = Profile().Money();
            Profile().AddMoney(sale); // selling credits the sale when the offer is accepted
            Flow()->earnedMoney = sale;
            Flow()->CompleteLevel();
            ASSERT_GE(StepUntil([&] { return Shown("Hud/Next"); }), 0.0);
            const std::int32_t credited = Profile().Money() - beforeSale;
            EXPECT_GT(credited, sale) << "a bonus at every rank";
            EXPECT_EQ(TextOf("Clear/Screen/Score"), Platform::Format("${0}", credited));
        }
    }
}

} // namespace
