// The simulator's numbers on small hand-made runs: quantiles, milestones, money by stage, and the same
// bytes for the same runs.
#include <gtest/gtest.h>

#include <sstream>

#include "bot/Stats.h"

namespace Orin::Velmora {
namespace {

struct QuantileCase {
    std::vector<double> values;
    double q;
    std::optional<double> expected;
};

class QuantileTest : public ::testing::TestWithParam<QuantileCase> {};

TEST_P(QuantileTest, InterpolatesBetweenTheClosestRanks) {
    const QuantileCase& c = GetParam();
    const std::optional<double> got = Quantile(c.values, c.q);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
        EXPECT_DOUBLE_EQ(*got, *c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, QuantileTest,
                         ::testing::Values(QuantileCase{{}, 0.5, std::nullopt}, QuantileCase{{7}, 0.9, 7.0},
                                           QuantileCase{{3, 1, 2}, 0.5, 2.0}, QuantileCase{{1, 2, 3, 4}, 0.5, 2.5},
                                           QuantileCase{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.9, 9.1},
                                           QuantileCase{{4, 1}, 0.0, 1.0}, QuantileCase{{4, 1}, 1.0, 4.0},
                                           QuantileCase{{4, 1}, 2.0, 4.0}));

LevelResult Level(int level, int money, bool plane, int rank) {
    LevelResult r;
    r.level = level;
    r.stage = level;
    r.vehicle = CarType::Audi;
    r.length = RecipeType::P075_Default;
    r.stars = 3;
    r.earned = 100;
    r.money = money;
    r.planeUnlocked = plane;
    r.garageRank = rank;
    return r;
}

std::vector<PlayerRun> Runs() {
    std::vector<PlayerRun> runs(3);
    for (std::size_t p = 0; p < runs.size(); ++p) runs[p].player = p;
    // The plane at level 2, 3 and never; Gold only for the second player, at level 3.
    runs[0].levels = {Level(1, 100, false, 0), Level(2, 200, true, 0), Level(3, 300, true, 0)};
    runs[1].levels = {Level(1, 110, false, 0), Level(2, 220, false, 0), Level(3, 330, true, 1)};
    runs[2].levels = {Level(1, 120, false, 0), Level(2, 240, false, 0)};
    runs[2].failed = true;
    return runs;
}

TEST(SummaryTest, MilestonesCountOnlyThePlayersWhoReachedThem) {
    const Summary s = Summarize(Runs());
    EXPECT_EQ(s.players, 3u);
    EXPECT_EQ(s.failed, 1u);
    const Milestone& plane = s.milestones.at(0);
    EXPECT_EQ(plane.name, "plane unlocked");
    EXPECT_EQ(plane.reached, 2u);
    EXPECT_DOUBLE_EQ(*plane.median, 2.5);
    EXPECT_DOUBLE_EQ(*plane.p90, 2.9);
    const Milestone& gold = s.milestones.at(3);
    EXPECT_EQ(gold.name, "garage rank Gold");
    EXPECT_EQ(gold.reached, 1u);
    EXPECT_DOUBLE_EQ(*gold.median, 3);
    EXPECT_FALSE(s.milestones.at(5).median.has_value()) << "nobody reached Titanium";
}

TEST(SummaryTest, MoneyByStageTakesEveryPlayerWhoPlayedTheStage) {
    const Summary s = Summarize(Runs());
    ASSERT_EQ(s.money.size(), 3u);
    EXPECT_EQ(s.money[1].stage, 2);
    EXPECT_EQ(s.money[1].players, 3u);
    EXPECT_DOUBLE_EQ(s.money[1].median, 220);
    EXPECT_DOUBLE_EQ(s.money[1].p10, 204);
    EXPECT_DOUBLE_EQ(s.money[1].p90, 236);
    EXPECT_EQ(s.money[2].players, 2u);
}

std::string Written(void (*write)(std::ostream&, const Summary&), const Summary& s) {
    std::ostringstream out;
    write(out, s);
    return out.str();
}

TEST(WritersTest, TheSameRunsGiveTheSameBytes) {
    std::ostringstream a, b;
    WriteCsv(a, Runs());
    WriteCsv(b, Runs());
    EXPECT_EQ(a.str(), b.str());
    const std::string csv = a.str();
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "player,level,stage,vehicle,length,stars,earned,money,garage_rank,gauge,plane,tank,bike,frames");
    EXPECT_NE(csv.find("\n1,3,3,Audi,P075_Default,3,100,330,1,0,1,0,0,0\n"), std::string::npos) << csv;
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 9);

    const Summary s = Summarize(Runs());
    EXPECT_EQ(Written(WriteSummary, s), Written(WriteSummary, Summarize(Runs())));
    const std::string svg = Written(WriteSvg, s);
    EXPECT_EQ(svg, Written(WriteSvg, Summarize(Runs())));
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("<polygon"), std::string::npos) << "the 10-90 % band";
    EXPECT_NE(svg.find("plane unlocked"), std::string::npos);
    EXPECT_EQ(Written(WriteSvg, Summarize({})).find("<polygon"), std::string::npos) << "no runs, no band";
}

TEST(WritersTest, ALevelLineCarriesWhatThePlayerSaw) {
    LevelResult r = Level(4, 5300, true, 1);
    r.gauge = 34;
    const std::string line = LevelLine(r);
    for (const char* part :
         {"level   4", "stage   4", "Audi", "P075_Default", "stars 3", "$100", "$5300", "rank 1", "gauge  34"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
}

} // namespace
} // namespace Orin::Velmora
