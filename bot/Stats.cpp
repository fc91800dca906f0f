/*
 * Turns the level results of many players into statistics and writes them out. Summarize reduces
 * the runs to a Summary, using Quantile for the levels each rule in Rules() took and for the money
 * at each stage. WriteSummary and WriteSvg work from that Summary, LevelLine and WriteCsv from the
 * raw results. A player who missed a milestone enters its quantiles as infinity; Finite turns a
 * non-finite result into none, which the writers show in their own way.
 */
#include "bot/Stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>

#include "platform/core/Enum.h"

namespace Orin::Velmora {

namespace {

// Rounds to the given decimals: Fixed(12.34) gives 12.3 and Fixed(12.34, 0) gives 12.
std::string Fixed(double v, int decimals = 1) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

std::string NameOf(CarType t) { return t == CarType::None ? "None" : std::string(Platform::EnumName(t)); }
std::string NameOf(RecipeType t) { return t == RecipeType::None ? "None" : std::string(Platform::EnumName(t)); }

struct MilestoneRule {
    const char* name;
    std::function<bool(const LevelResult&)> reached;
};

// Built once, on first use. The order here is the order of the milestones in the summary and the
// chart. Ranks are thresholds: a player who goes straight from rank 0 to 2 reaches Gold and Black
// at the same level.
const std::vector<MilestoneRule>& Rules() {
    static const std::vector<MilestoneRule> rules = {
        {"plane unlocked", [](const LevelResult& r) { return r.planeUnlocked; }},
        {"tank unlocked", [](const LevelResult& r) { return r.tankUnlocked; }},
        {"bike unlocked", [](const LevelResult& r) { return r.bikeUnlocked; }},
        {"garage rank Gold", [](const LevelResult& r) { return r.garageRank >= 1; }},
        {"garage rank Black", [](const LevelResult& r) { return r.garageRank >= 2; }},
        {"garage rank Titanium", [](const LevelResult& r) { return r.garageRank >= 3; }},
    };
    return rules;
}

// Besides infinity this drops NaN, which Quantile gives when it interpolates between two infinite
// ranks (infinity minus infinity).
std::optional<double> Finite(std::optional<double> v) { return v && std::isfinite(*v) ? v : std::nullopt; }

/// A quantile of levels needed; past the end of the run when the players it stands for never got there.
std::string LevelsOrBeyond(const std::optional<double>& v, std::int32_t levels) {
    return v ? Fixed(*v) : ">" + std::to_string(levels);
}

} // namespace

// Takes the values by copy because it sorts them. With 10, 20, 30, 40 and q 0.9 the rank is 0.9 *
// 3 = 2.7, so the result lies 0.7 of the way from 30 to 40: 37.
std::optional<double> Quantile(std::vector<double> values, double q) {
    // Must come first: size() - 1 would wrap around for an empty vector.
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(at));
    // The last rank has no higher neighbour, so hi stays at lo there.
    const std::size_t hi = std::min(lo + 1, values.size() - 1);
    const double frac = at - static_cast<double>(lo);
    // On a rank exactly, so that an infinite neighbour cannot turn it into infinity times zero.
    if (frac == 0) return values[lo];
    return values[lo] + (values[hi] - values[lo]) * frac;
}

Summary Summarize(const std::vector<PlayerRun>& runs) {
    Summary s;
    s.players = runs.size();
    for (const PlayerRun& run : runs) {
        s.failed += run.failed ? 1 : 0;
        s.levels = std::max(s.levels, static_cast<std::int32_t>(run.levels.size()));
    }
    for (const MilestoneRule& rule : Rules()) {
        Milestone m;
        m.name = rule.name;
        // A player who never got there needed more levels than were played: infinitely many, as far as the
        // order goes. Leaving them out would make a milestone that few reach look early.
        std::vector<double> levels;
        for (const PlayerRun& run : runs) {
            // The first result that meets the rule counts, so this relies on results being in the
            // order played.
            const auto it = std::find_if(run.levels.begin(), run.levels.end(), rule.reached);
            if (it != run.levels.end()) {
                levels.push_back(it->level);
                ++m.reached;
            } else {
                levels.push_back(std::numeric_limits<double>::infinity());
            }
        }
        // With five players, three of them reaching it at levels 4, 6 and 9, the order is 4, 6, 9,
        // inf, inf. The median is rank 2, so 9; p90 is rank 3.6, between two infinities, so none.
        m.median = Finite(Quantile(levels, 0.5));
        m.p90 = Finite(Quantile(levels, 0.9));
        s.milestones.push_back(m);
    }
    // Sorted by stage, so s.money ends up in ascending order. WriteSvg relies on that when it
    // takes front() and back() as the ends of its axis.
    std::map<std::int32_t, std::vector<double>> byStage;
    for (const PlayerRun& run : runs)
        for (const LevelResult& r : run.levels) byStage[r.stage].push_back(r.money);
    // Each Quantile result can be dereferenced: a stage is in the map only because a value was
    // pushed for it.
    for (const auto& [stage, money] : byStage)
        s.money.push_back({stage, money.size(), *Quantile(money, 0.1), *Quantile(money, 0.5), *Quantile(money, 0.9)});
    return s;
}

std::string LevelLine(const LevelResult& r) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer,
                  "level %3d  stage %3d  %-17s %-12s stars %d  earned $%-7d money $%-8d rank %d  gauge %3d", r.level,
                  r.stage, NameOf(r.vehicle).c_str(), NameOf(r.length).c_str(), r.stars, r.earned, r.money,
                  r.garageRank, r.gauge);
    return buffer;
}

void WriteCsv(std::ostream& out, const std::vector<PlayerRun>& runs) {
    // The column names must stay in the order of the values below. A run without levels adds no
    // row.
    out << "player,level,stage,vehicle,length,stars,earned,money,garage_rank,gauge,plane,tank,bike,frames\n";
    for (const PlayerRun& run : runs)
        for (const LevelResult& r : run.levels)
            out << run.player << ',' << r.level << ',' << r.stage << ',' << NameOf(r.vehicle) << ',' << NameOf(r.length)
                << ',' << r.stars << ',' << r.earned << ',' << r.money << ',' << r.garageRank << ',' << r.gauge << ','
                << (r.planeUnlocked ? 1 : 0) << ',' << (r.tankUnlocked ? 1 : 0) << ',' << (r.bikeUnlocked ? 1 : 0)
                << ',' << r.frames << '\n';
}

void WriteSummary(std::ostream& out, const Summary& s) {
    out << "players " << s.players << ", levels " << s.levels << ", gave up " << s.failed << "\n\n";
    out << "levels to reach            players   median      p90\n";
    for (const Milestone& m : s.milestones) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "%-26s %7zu %8s %8s\n", m.name.c_str(), m.reached,
                      LevelsOrBeyond(m.median, s.levels).c_str(), LevelsOrBeyond(m.p90, s.levels).c_str());
        out << buffer;
    }
    out << "\nmoney after the level, by stage\nstage  players        p10     median        p90\n";
    for (const StageMoney& m : s.money) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "%5d %8zu %10s %10s %10s\n", m.stage, m.players, Fixed(m.p10, 0).c_str(),
                      Fixed(m.median, 0).c_str(), Fixed(m.p90, 0).c_str());
        out << buffer;
    }
}

void WriteSvg(std::ostream& out, const Summary& s) {
    constexpr double W = 800, H = 480, LEFT = 70, RIGHT = 20, TOP = 30, BOTTOM = 60;
    // Starting at 1 keeps y() from dividing by zero when nobody has money.
    double maxMoney = 1;
    std::int32_t firstStage = 1, lastStage = 2;
    if (!s.money.empty()) {
        firstStage = s.money.front().stage;
        // At least one stage wide, or x() would divide by zero for a single stage.
        lastStage = std::max(s.money.back().stage, firstStage + 1);
        for (const StageMoney& m : s.money) maxMoney = std::max(maxMoney, m.p90);
    }
    const auto x = [&](double stage) {
        return LEFT + (stage - firstStage) / static_cast<double>(lastStage - firstStage) * (W - LEFT - RIGHT);
    };
    // SVG's y axis points down, so money is taken off the bottom line: 0 lands at 420 and maxMoney
    // at 30.
    const auto y = [&](double money) { return H - BOTTOM - money / maxMoney * (H - TOP - BOTTOM); };

    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H << "\" viewBox=\"0 0 " << W
        << ' ' << H << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    out << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    out << "<text x=\"" << LEFT << "\" y=\"18\" font-size=\"14\">Money by stage: median and 10-90 % band</text>\n";
    out << "<line x1=\"" << LEFT << "\" y1=\"" << H - BOTTOM << "\" x2=\"" << W - RIGHT << "\" y2=\"" << H - BOTTOM
        << "\" stroke=\"black\"/>\n";
    out << "<line x1=\"" << LEFT << "\" y1=\"" << TOP << "\" x2=\"" << LEFT << "\" y2=\"" << H - BOTTOM
        << "\" stroke=\"black\"/>\n";
    out << "<text x=\"" << LEFT - 6 << "\" y=\"" << TOP + 4 << "\" text-anchor=\"end\">$" << Fixed(maxMoney, 0)
        << "</text>\n";
    out << "<text x=\"" << LEFT - 6 << "\" y=\"" << H - BOTTOM << "\" text-anchor=\"end\">$0</text>\n";
    out << "<text x=\"" << (W + LEFT) / 2 << "\" y=\"" << H - 20 << "\" text-anchor=\"middle\">stage</text>\n";
    if (!s.money.empty()) {
        // The band is one closed outline: along the 90th percentile from left to right, then back
        // along the 10th. Walking the second edge forwards too would make the outline cross
        // itself.
        out << "<polygon fill=\"#9ec5ea\" fill-opacity=\"0.6\" points=\"";
        for (const StageMoney& m : s.money) out << Fixed(x(m.stage)) << ',' << Fixed(y(m.p90)) << ' ';
        for (auto it = s.money.rbegin(); it != s.money.rend(); ++it)
            out << Fixed(x(it->stage)) << ',' << Fixed(y(it->p10)) << ' ';
        out << "\"/>\n<polyline fill=\"none\" stroke=\"#1f5fa8\" stroke-width=\"2\" points=\"";
        for (const StageMoney& m : s.money) out << Fixed(x(m.stage)) << ',' << Fixed(y(m.median)) << ' ';
        out << "\"/>\n";
        out << "<text x=\"" << LEFT << "\" y=\"" << H - BOTTOM + 16 << "\">" << firstStage << "</text>\n";
        out << "<text x=\"" << W - RIGHT << "\" y=\"" << H - BOTTOM + 16 << "\" text-anchor=\"end\">" << lastStage
            << "</text>\n";
    }
    // Milestones: a marker at the median level, its line to the 90th percentile. The level of a
    // player's first run is its stage, near enough for a chart.
    // A 90th percentile past the run runs dashed to the right edge. Labels near that edge go left of the marker.
    int row = 0;
    for (const Milestone& m : s.milestones) {
        if (!m.median) continue;
        // Level 1 falls on firstStage, hence the minus 1: with stages 1 to 30 a median of 10 lands
        // at 70 + 9 / 29 * 710, about 290.3.
        const double mx = x(firstStage + *m.median - 1);
        const double px = m.p90 ? x(firstStage + *m.p90 - 1) : W - RIGHT;
        // The row advances only for milestones that are drawn, so the lines sit at 46, 62, 78 and
        // so on without gaps.
        const double my = TOP + 16 + 16 * row++;
        out << "<line x1=\"" << Fixed(mx) << "\" y1=\"" << my << "\" x2=\"" << Fixed(px) << "\" y2=\"" << my
            << "\" stroke=\"#c0392b\" stroke-width=\"2\"" << (m.p90 ? "" : " stroke-dasharray=\"4 3\"") << "/>\n";
        out << "<circle cx=\"" << Fixed(mx) << "\" cy=\"" << my << "\" r=\"4\" fill=\"#c0392b\"/>\n";
        const bool leftOfMarker = px > W - RIGHT - 150;
        out << "<text x=\"" << Fixed(leftOfMarker ? mx - 8 : px + 6) << "\" y=\"" << my + 4 << "\""
            << (leftOfMarker ? " text-anchor=\"end\"" : "") << ">" << m.name << "</text>\n";
    }
    // Names the milestones the loop above skipped, so that they still show on the chart.
    std::string missing;
    for (const Milestone& m : s.milestones)
        if (!m.median) missing += (missing.empty() ? "" : ", ") + m.name;
    if (!missing.empty())
        out << "<text x=\"" << LEFT << "\" y=\"" << H - 6 << "\">Not reached by half the players in " << s.levels
            << " levels: " << missing << "</text>\n";
    out << "</svg>\n";
}

} // namespace Orin::Velmora
