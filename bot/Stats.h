// The simulator's numbers: quantiles, the per-player level table (CSV), the summary (levels to each unlock
// and garage rank, money by stage) and its chart (SVG). Everything is written in a fixed order with fixed
// formatting, so the same runs give the same bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bot/LevelResult.h"

namespace Orin::Velmora {

struct PlayerRun {
    std::size_t player = 0;
    std::vector<LevelResult> levels;
    bool failed = false;
    std::string failReason;
    /// Save points that wrote the player's profile, and those that could not.
    int savesWritten = 0;
    int savesFailed = 0;
};

/// The `q` quantile (0..1) by linear interpolation between the closest ranks; none for no values.
std::optional<double> Quantile(std::vector<double> values, double q);

struct Milestone {
    std::string name;
    /// Players who reached it.
    std::size_t reached = 0;
    /// Levels needed, over every player; none when more than half (a tenth for `p90`) never got there.
    std::optional<double> median;
    std::optional<double> p90;
};

struct StageMoney {
    std::int32_t stage = 0;
    std::size_t players = 0;
    double p10 = 0;
    double median = 0;
    double p90 = 0;
};

struct Summary {
    std::size_t players = 0;
    std::size_t failed = 0;
    /// The most levels a player played.
    std::int32_t levels = 0;
    std::vector<Milestone> milestones;
    std::vector<StageMoney> money;
};

Summary Summarize(const std::vector<PlayerRun>& runs);

/// One line per level: "stage 3  Audi  P075_Default  ★★★  earned $1200  money $5300  rank 1  gauge 50".
std::string LevelLine(const LevelResult& r);
void WriteCsv(std::ostream& out, const std::vector<PlayerRun>& runs);
void WriteSummary(std::ostream& out, const Summary& summary);
void WriteSvg(std::ostream& out, const Summary& summary);

} // namespace Orin::Velmora
