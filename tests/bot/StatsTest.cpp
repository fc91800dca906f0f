// The simulator's numbers on small hand-made runs: quantiles, milestones, money by stage, and the same
// bytes for the same runs.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "bot/Stats.h"

namespace Orin::Velmora {
namespace {

// Checks the statistics and reports made from simulated play: a quantile helper, Summarize, which
// turns player runs into milestones and money by stage, and the writers that print runs or a
// summary as CSV, text and SVG. Runs() builds the same three players for the summary and writer
// tests, so changing a value there shifts expected figures in several of them. A player who never
// reaches a goal counts as slower than everyone who did, and a milestone quantile that draws on
// such a player has no value.
constexpr double INF = std::numeric_limits<double>::infinity();

struct QuantileCase {
    std::vector<double> values;
    double q;
    std::optional<double> expected;
};

class QuantileTest : public ::testing::TestWithParam<QuantileCase> {};

TEST_P(QuantileTest, InterpolatesBetweenTheClosestRanks) {
    const QuantileCase& c = GetParam();
    const std::optional<double> got = Quantile(c.values, c.q);
    // Asserting that both sides agree on having a value makes it enough to test `got` before
    // reading either one.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
        EXPECT_DOUBLE_EQ(*got, *c.expected);
    }
}

// The rank is q * (n - 1) over the sorted values: for 1 to 10 at 0.9 it is 8.1, a tenth of the way
// from 9 to 10, hence 9.1. Unsorted input gives the same result as sorted, an empty list gives no
// value, and a q of 2.0 yields the largest value just as 1.0 does.
INSTANTIATE_TEST_SUITE_P(Cases, QuantileTest,
                         ::testing::Values(QuantileCase{{}, 0.5, std::nullopt}, QuantileCase{{7}, 0.9, 7.0},
                                           QuantileCase{{3, 1, 2}, 0.5, 2.0}, QuantileCase{{1, 2, 3, 4}, 0.5, 2.5},
                                           QuantileCase{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.9, 9.1},
                                           QuantileCase{{4, 1}, 0.0, 1.0}, QuantileCase{{4, 1}, 1.0, 4.0},
                                           QuantileCase{{4, 1}, 2.0, 4.0},
                                           // Players who never got there stand as infinity; a rank next to one
                                           // must not become infinity times zero.
                                           QuantileCase{{1, INF}, 0.0, 1.0}, QuantileCase{{INF, 2, 1}, 0.5, 2.0}));

// Stage equals level here, so the money of level 2 is also the money of stage 2. Fields left unset
// keep the defaults of LevelResult, which the CSV test expects to print as 0 for gauge, tank, bike
// and frames.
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
    // Money differs per player at each level, which lets the money test tell whose values entered
    // a quantile.
    runs[1].levels = {Level(1, 110, false, 0), Level(2, 220, false, 0), Level(3, 330, true, 1)};
    runs[2].levels = {Level(1, 120, false, 0), Level(2, 240, false, 0)};
    runs[2].failed = true;
    return runs;
}

TEST(SummaryTest, MilestonesAreTakenOverEveryPlayer) {
    const Summary s = Summarize(Runs());
    EXPECT_EQ(s.players, 3u);
    EXPECT_EQ(s.failed, 1u);
    // The longest run counts, not the sum of the runs: the players have 3, 3 and 2 levels.
    EXPECT_EQ(s.levels, 3);
    // Milestones are looked up by position, so this test depends on their order: plane first, Gold
    // at 3 and Titanium at 5. The name checks catch a shift of the first two.
    const Milestone& plane = s.milestones.at(0);
    EXPECT_EQ(plane.name, "plane unlocked");
    EXPECT_EQ(plane.reached, 2u);
    EXPECT_DOUBLE_EQ(*plane.median, 3) << "the middle player of 2, 3 and never";
    // With 2, 3 and never the 0.9 rank is 1.8, between 3 and never, so no level can be given.
    EXPECT_FALSE(plane.p90.has_value()) << "the slowest tenth never got there";
    const Milestone& gold = s.milestones.at(3);
    EXPECT_EQ(gold.name, "garage rank Gold");
    EXPECT_EQ(gold.reached, 1u);
    EXPECT_FALSE(gold.median.has_value()) << "one player of three is not the median player";
    EXPECT_FALSE(s.milestones.at(5).median.has_value()) << "nobody reached Titanium";
}

struct ReachCase {
    const char* name;
    /// The level each player unlocked the plane at; 0: never.
    std::vector<int> unlockedAt;
    std::optional<double> median;
    std::optional<double> p90;
};

class MilestoneTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(MilestoneTest, PlayersWhoNeverGotThereNeedMoreLevelsThanAnyWhoDid) {
    const ReachCase& c = GetParam();
    std::vector<PlayerRun> runs(c.unlockedAt.size());
    // Everyone plays 12 levels, and the plane flag stays set from the unlocking level on. The
    // milestone therefore has to be the first level with the flag, not the last; an entry of 0
    // leaves it unset throughout.
    for (std::size_t p = 0; p < runs.size(); ++p)
        for (int level = 1; level <= 12; ++level)
            runs[p].levels.push_back(Level(level, 100, c.unlockedAt[p] != 0 && level >= c.unlockedAt[p], 0));
    const Milestone plane = Summarize(runs).milestones.at(0);
    EXPECT_EQ(plane.median, c.median);
    EXPECT_EQ(plane.p90, c.p90);
}

// With nine of ten the median rank is 4.5, between 5 and 6, while the 0.9 rank of 8.1 touches the
// player who never got there and gives nothing. With ten of eleven that rank is exactly 9, so the
// answer is 10 although the next player never arrived.
INSTANTIATE_TEST_SUITE_P(Cases, MilestoneTest,
                         ::testing::Values(ReachCase{"everyone", {2, 2, 2, 2}, 2.0, 2.0},
                                           ReachCase{"twoOfThree", {2, 3, 0}, 3.0, std::nullopt},
                                           ReachCase{"oneOfThree", {2, 0, 0}, std::nullopt, std::nullopt},
                                           ReachCase{"nineOfTen", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, 5.5, std::nullopt},
                                           ReachCase{"tenOfEleven", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}, 6.0, 10.0}),
                         [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

TEST(SummaryTest, MoneyByStageTakesEveryPlayerWhoPlayedTheStage) {
    const Summary s = Summarize(Runs());
    ASSERT_EQ(s.money.size(), 3u);
    EXPECT_EQ(s.money[1].stage, 2);
    EXPECT_EQ(s.money[1].players, 3u);
    EXPECT_DOUBLE_EQ(s.money[1].median, 220);
    // Stage 2 holds 200, 220 and 240. The 0.1 rank is 0.2, so 200 + 0.2 * 20 = 204; the 0.9 rank
    // is 1.8, so 220 + 0.8 * 20 = 236. The failed player's money counts too.
    EXPECT_DOUBLE_EQ(s.money[1].p10, 204);
    EXPECT_DOUBLE_EQ(s.money[1].p90, 236);
    // The third player stopped after level 2, so stage 3 has only two.
    EXPECT_EQ(s.money[2].players, 2u);
}

std::string Written(void (*write)(std::ostream&, const Summary&), const Summary& s) {
    std::ostringstream out;
    write(out, s);
    return out.str();
}

TEST(WritersTest, TheSameRunsGiveTheSameBytes) {
    std::ostringstream a, b;
    // Each call to Runs() builds fresh objects, so equal output cannot come from reusing the same
    // ones.
    WriteCsv(a, Runs());
    WriteCsv(b, Runs());
    EXPECT_EQ(a.str(), b.str());
    const std::string csv = a.str();
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "player,level,stage,vehicle,length,stars,earned,money,garage_rank,gauge,plane,tank,bike,frames");
    // The leading newline ties the match to the start of a row: player 1, level 3, money 330, rank
    // 1, plane unlocked.
    EXPECT_NE(csv.find("\n1,3,3,Audi,P075_Default,3,100,330,1,0,1,0,0,0\n"), std::string::npos) << csv;
    // One header and 3 + 3 + 2 level rows, each ended by a newline.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 9);

    const Summary s = Summarize(Runs());
    const std::string summary = Written(WriteSummary, s);
    EXPECT_EQ(summary, Written(WriteSummary, Summarize(Runs())));
    EXPECT_NE(summary.find("plane unlocked                   2      3.0       >3\n"), std::string::npos)
        << "a quantile past the run reads as more levels than were played\n"
        << summary;
    const std::string svg = Written(WriteSvg, s);
    EXPECT_EQ(svg, Written(WriteSvg, Summarize(Runs())));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("<polygon"), std::string::npos) << "the 10-90 % band";
    EXPECT_NE(svg.find("plane unlocked"), std::string::npos);
    EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos) << "the plane's 90th percentile lies past the run";
    // Gold is listed although one player reached it, because one of three is less than half; the
    // plane, reached by two, is not part of this list.
    EXPECT_NE(svg.find("Not reached by half the players in 3 levels: tank unlocked, bike unlocked, garage rank Gold"),
              std::string::npos);
    EXPECT_EQ(Written(WriteSvg, Summarize({})).find("<polygon"), std::string::npos) << "no runs, no band";
}

TEST(WritersTest, ALevelLineCarriesWhatThePlayerSaw) {
    // Earned stays 100 while money is 5300, so the two dollar amounts in the line can be told
    // apart.
    LevelResult r = Level(4, 5300, true, 1);
    r.gauge = 34;
    const std::string line = LevelLine(r);
    for (const char* part :
         {"level   4", "stage   4", "Audi", "P075_Default", "stars 3", "$100", "$5300", "rank 1", "gauge  34"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
}

} // namespace
} // namespace Orin::Velmora
