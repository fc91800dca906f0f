// The local second analytics service: one JSON line per call, and per ad impression revenue once
// subscribed, in design-analytics.jsonl of the data folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdk/Connection.h"
#include "platform/sdk/DesignAnalyticsService.h"
#include "platform/sdk/JsonLinesFile.h"
#include "platform/sdk/WallClock.h"

namespace Platform {

struct AdInfo;

class LocalDesignAnalyticsService final : public DesignAnalyticsService {
public:
    static constexpr const char* FILE_NAME = "design-analytics.jsonl";

    explicit LocalDesignAnalyticsService(const std::filesystem::path& dataDir, WallClock clock = SystemNowMs);

    void Initialize() override;
    void SubscribeToAdRevenue(AdService& ads) override;
    void DesignEvent(std::string_view name, float value) override;

    bool IsInitialized() const { return mInitialized; }
    const std::filesystem::path& FilePath() const { return mFile.FilePath(); }

private:
    void OnRevenue(const AdInfo& info);

    JsonLinesFile mFile;
    WallClock mClock;
    std::vector<Connection> mRevenue;
    bool mInitialized = false;
};

} // namespace Platform
