// The bot plays the shipped level scene: ten perfect levels on a fresh profile end at stage 11 with three
// stars each, and the unlock gauge where the level flow's rule puts it; the spender climbs the garage's
// ranks. A scene without its level flow fails these.
#include <gtest/gtest.h>

#include <algorithm>

#include "bot/Bot.h"
#include "bot/HeadlessPointerDriver.h"
#include "bot/PlayerWorld.h"
#include "bot/Simulation.h"
#include "game/economy/GarageRank.h"
#include "game/flow/ProfileStore.h"
#include "game/level/GameLoopManager.h"
#include "platform/core/Enum.h"
#include "platform/store/SaveStore.h"
#include "tests/harness/ScratchDir.h"

namespace Orin::Velmora {
namespace {

constexpr int LEVELS = 10;

/// The gauge counter and unlocks after each completed level, by the level flow's rule from a fresh profile.
struct GaugeStep {
    // Progress towards the one vehicle being unlocked at the moment; it starts again from zero for
    // the next.
    std::int32_t gauge = 0;
    bool plane = false, tank = false, bike = false;
};

// Replays the rule without the game. Each level feeds the first rule whose vehicle is still
// locked. With a progress of 50, level one leaves 50 and level two reaches 100, which unlocks the
// vehicle and resets the gauge to 0. Once all are unlocked, nothing changes.
std::vector<GaugeStep> ExpectedGauge(int levels) {
    std::vector<GaugeStep> out;
    GaugeStep s;
    for (int i = 0; i < levels; ++i) {
        for (const GameLoopManager::GaugeRule& rule : GameLoopManager::GaugeRules()) {
            // A reference, so setting it below updates `s` and carries over to later levels. Any
            // vehicle other than the plane and the tank counts as the bike.
            bool& unlocked = rule.car == CarType::Plane_Cessna ? s.plane
                             : rule.car == CarType::Abrams_M1  ? s.tank
                                                               : s.bike;
            if (unlocked) continue;
            if (s.gauge + rule.progress >= 100) {
                unlocked = true;
                // Progress beyond 100 is dropped, not carried to the next vehicle.
                s.gauge = 0;
            } else {
                s.gauge += rule.progress;
            }
            // One level feeds one rule; without this, a single level would advance several
            // vehicles.
            break;
        }
        out.push_back(s);
    }
    return out;
}

/// The bot plays `levels` levels of `policy` from seed 1 on a new profile in `dir`: their results, and the
/// error lines the world logged on the way.
void PlayLevels(const std::filesystem::path& dir, BotPolicy policy, int levels, std::vector<LevelResult>& results,
                std::size_t& errors) {
    std::unique_ptr<Platform::World> world =
        MakePlayerWorld({.dataDir = dir, .seed = 1, .adSettings = {}, .echoLog = false});
    ASSERT_NE(world, nullptr);
    ASSERT_TRUE(HasLevelFlow(*world)) << "the level scene has no GameLoopManager";
    HeadlessPointerDriver driver(*world);
    Bot bot(*world, driver, policy, 1, {.levels = levels});
    ASSERT_TRUE(RunBot(*world, bot)) << bot.FailReason() << " (phase " << Bot::PhaseName(bot.CurrentPhase()) << ")";
    results = bot.Results();
    errors = world->GetLog().ErrorCount();
}

TEST(AutoplayTest, TenPerfectLevelsReachStageElevenWithThreeStarsEach) {
    const Testing::ScratchDir scratch;
    const std::filesystem::path dir = scratch / "data";
    {
        std::vector<LevelResult> results;
        std::size_t errors = 0;
        ASSERT_NO_FATAL_FAILURE(PlayLevels(dir, BotPolicy::Perfect, LEVELS, results, errors));
        const std::vector<GaugeStep> gauge = ExpectedGauge(LEVELS);
        ASSERT_EQ(results.size(), static_cast<std::size_t>(LEVELS));
        for (const LevelResult& r : results) {
            SCOPED_TRACE(r.level);
            EXPECT_EQ(r.stage, r.level);
            EXPECT_EQ(r.stars, 3);
            EXPECT_GT(r.earned, 0);
            EXPECT_EQ(r.gauge, gauge[static_cast<std::size_t>(r.level - 1)].gauge);
            EXPECT_EQ(r.planeUnlocked, gauge[static_cast<std::size_t>(r.level - 1)].plane);
        }
        EXPECT_EQ(errors, 0u);
    }
    Platform::SaveStore store(dir, {.readOnly = true});
    const UserData profile = LoadProfile(store);
    EXPECT_EQ(profile.Stage(), LEVELS + 1);
    EXPECT_TRUE(profile.IsUnlocked(CarPartPair(CarType::Plane_Cessna, PartType::CarBase)));
    EXPECT_EQ(profile.gaugeProgress(), ExpectedGauge(LEVELS).back().gauge);
}

TEST(AutoplayTest, TheSpenderReachesEachGarageRankByItsLevel) {
    // `velmora autoplay --levels 12 --policy spender --seed 1`: the garage opens at stage 2 and the spender
    // buys what it can reach and afford on every visit, every part's price reachable from some viewpoint.
    struct RankBy {
        GarageRank rank;
        int level;
    };
    constexpr RankBy RANKS[] = {{GarageRank::Gold, 2}, {GarageRank::Black, 6}, {GarageRank::Titanium, 12}};
    constexpr int LEVELS = 12;
    const Testing::ScratchDir scratch;
    const std::filesystem::path dir = scratch / "data";
    {
        std::vector<LevelResult> results;
        std::size_t errors = 0;
        ASSERT_NO_FATAL_FAILURE(PlayLevels(dir, BotPolicy::Spender, LEVELS, results, errors));
        for (const RankBy& want : RANKS) {
            const auto reached = std::find_if(results.begin(), results.end(), [&](const LevelResult& r) {
                return r.garageRank >= static_cast<std::int32_t>(want.rank);
            });
            const int level = reached == results.end() ? LEVELS + 1 : reached->level;
            EXPECT_LE(level, want.level) << Platform::EnumName(want.rank) << " (" << LEVELS + 1
                                         << ": not within the levels played)";
        }
        EXPECT_EQ(errors, 0u);
    }
}

TEST(AutoplayTest, TheSameSeedPlaysTheSameLevels) {
    const Testing::ScratchDir scratch;
    const std::filesystem::path dir = scratch / "work";
    SimulationOptions o;
    o.players = 2;
    o.levels = 3;
    o.policy = BotPolicy::Casual;
    o.threads = 2;
    o.seed = 5;
    o.workDir = dir;
    const std::vector<PlayerRun> first = Simulate(o);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_NE(first.front().failReason, "the level scene has no level flow");
    o.threads = 1;
    const std::vector<PlayerRun> second = Simulate(o);
    std::ostringstream a, b;
    WriteCsv(a, first);
    WriteCsv(b, second);
    EXPECT_EQ(a.str(), b.str());
    for (const PlayerRun& run : first) EXPECT_FALSE(run.failed) << run.failReason;
}

} // namespace
} // namespace Orin::Velmora
