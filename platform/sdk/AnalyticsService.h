// The main analytics service: named events with an ordered list of typed parameters.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Platform {

/// Text, 64-bit integer or double; the type is part of what is sent.
using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

/// The service's predefined events, by the role the game gives them. Wire names are listed in
/// docs/services.md and never change.
namespace AnalyticsEvents {
inline constexpr std::string_view LEVEL_START = "level_start";
inline constexpr std::string_view LEVEL_UP = "level_up";
inline constexpr std::string_view LEVEL_END = "level_end";
inline constexpr std::string_view PURCHASE = "purchase";
inline constexpr std::string_view SELECT_CONTENT = "select_content";
inline constexpr std::string_view VIEW_PROMOTION = "view_promotion";
inline constexpr std::string_view AD_IMPRESSION = "ad_impression";
inline constexpr std::string_view SEARCH = "search";
} // namespace AnalyticsEvents

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    /// Sent at once; parameters keep their order and types. Needs no initialisation.
    virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;
};

} // namespace Platform
