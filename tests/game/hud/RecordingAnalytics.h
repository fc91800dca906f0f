// A stand-in for the analytics service that keeps the name of every event sent, oldest first.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/AnalyticsService.h"

namespace HudTest {

class RecordingAnalytics final : public Platform::AnalyticsService {
public:
    explicit RecordingAnalytics(std::vector<std::string>& names) : mNames(names) {}
    void LogEvent(std::string_view name, std::span<const Platform::AnalyticsParameter>) override {
        mNames.emplace_back(name);
    }

private:
    std::vector<std::string>& mNames;
};

} // namespace HudTest
