// The local main analytics service: one JSON line per event in analytics.jsonl of the data folder, with
// the parameters in order and their types kept. The latest events stay readable in memory for tests.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/JsonLinesFile.h"
#include "platform/sdk/WallClock.h"

namespace Platform {

struct LoggedEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

class LocalAnalyticsService final : public AnalyticsService {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    /// How many events stay in memory (a long autoplay must not grow without end).
    static constexpr std::size_t RECENT_EVENTS = 256;

    /// `dataDir` empty: nothing is written.
    explicit LocalAnalyticsService(const std::filesystem::path& dataDir, WallClock clock = SystemNowMs);

    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;

    /// Oldest first.
    const std::deque<LoggedEvent>& Recent() const { return mRecent; }
    const std::filesystem::path& FilePath() const { return mFile.FilePath(); }

private:
    JsonLinesFile mFile;
    WallClock mClock;
    std::deque<LoggedEvent> mRecent;
};

} // namespace Platform
