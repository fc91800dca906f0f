/*
 * Writes each event as a JSON object on its own line, then keeps a copy in a bounded in-memory
 * queue. The ordered JSON type keeps time, event and params in the order they are added.
 */
#include "platform/sdk/LocalAnalyticsService.h"

#include <nlohmann/json.hpp>

namespace Platform {

LocalAnalyticsService::LocalAnalyticsService(const std::filesystem::path& dataDir, WallClock clock)
    : mFile(dataDir, FILE_NAME), mClock(std::move(clock)) {}

void LocalAnalyticsService::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    // Created as an array so that an event without parameters writes [] and not null; being a
    // list, it also keeps two parameters with the same name apart.
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const AnalyticsParameter& p : parameters) {
        nlohmann::ordered_json entry;
        entry["name"] = p.name;
        if (const auto* text = std::get_if<std::string>(&p.value)) {
            entry["type"] = "text";
            entry["value"] = *text;
        } else if (const auto* integer = std::get_if<std::int64_t>(&p.value)) {
            entry["type"] = "int";
            entry["value"] = *integer;
        } else {
            entry["type"] = "double";
            entry["value"] = std::get<double>(p.value); // NaN and infinities are written as null
        }
        params.push_back(std::move(entry));
    }
    nlohmann::ordered_json line;
    line["time"] = UtcTimeText(mClock());
    line["event"] = std::string(name);
    line["params"] = std::move(params);
    // Text that is not UTF-8 is written with replacement characters rather than refused.
    mFile.Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));

    mRecent.push_back({std::string(name), {parameters.begin(), parameters.end()}});
    // Trimming after each push caps the queue at 256: the 257th event drops the first.
    if (mRecent.size() > RECENT_EVENTS) mRecent.pop_front();
}

} // namespace Platform
