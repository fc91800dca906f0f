// The second analytics service: design events with a number, and the ad network's impression revenue.
#pragma once

#include <string_view>

namespace Platform {

class AdService;

class DesignAnalyticsService {
public:
    virtual ~DesignAnalyticsService() = default;
    virtual void Initialize() = 0;
    /// Reports every impression revenue of `ads` from now on. Subscribing again replaces the earlier
    /// subscription, so a scene that starts again does not report each impression twice.
    virtual void SubscribeToAdRevenue(AdService& ads) = 0;
    virtual void DesignEvent(std::string_view name, float value) = 0;
};

} // namespace Platform
