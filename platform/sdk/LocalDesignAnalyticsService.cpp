/*
 * Turns each call, and each paid ad impression, into one JSON object appended to the log file.
 * Calls from outside and the revenue listener all end in WriteLine, which stamps the time and the
 * call name before the fields. Only the initialized flag and the held ad connections are state,
 * and events sent before Initialize are still written, with an extra log line.
 */
#include "platform/sdk/LocalDesignAnalyticsService.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/sdk/AdService.h"
#include "platform/sdk/KeyFingerprint.h"

namespace Platform {

namespace {

using Json = nlohmann::ordered_json;

// The JSON type keeps insertion order, so a line starts with time and call. A field with one of
// those two names would overwrite it.
void WriteLine(JsonLinesFile& file, const WallClock& clock, std::string_view call,
               const Json& fields = Json::object()) {
    Json line;
    line["time"] = UtcTimeText(clock());
    line["call"] = std::string(call);
    for (const auto& [key, value] : fields.items()) line[key] = value;
    // An indent of -1 keeps the object on one line. The replace handler writes invalid UTF-8 as
    // U+FFFD, where the default handler would throw.
    file.Append(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

/// The float as the double of its shortest text, so that 0.1f is written as 0.1 and not as 0.100000001.
double Widened(float value) {
    if (!std::isfinite(value)) return value;
    const std::string text = FloatText(value);
    // The plain conversion stays as the result if from_chars cannot parse the text.
    double widened = value;
    std::from_chars(text.data(), text.data() + text.size(), widened);
    return widened;
}

} // namespace

LocalDesignAnalyticsService::LocalDesignAnalyticsService(const std::filesystem::path& dataDir, WallClock clock)
    : mFile(dataDir, FILE_NAME), mClock(std::move(clock)) {}

void LocalDesignAnalyticsService::Initialize() {
    mInitialized = true;
    WriteLine(mFile, mClock, "initialize");
}

void LocalDesignAnalyticsService::SubscribeToAdRevenue(AdService& ads) {
    // Only the connections of the latest call are held, so a second call does not pile them up.
    mRevenue.clear();
    AdEvents& events = ads.Events();
    // The listener captures this and must not run after the object is gone; the connections are
    // members for that reason.
    auto listener = [this](const AdInfo& info) { OnRevenue(info); };
    mRevenue.push_back(events.interstitial.revenuePaid.Connect(listener));
    mRevenue.push_back(events.rewarded.revenuePaid.Connect(listener));
    mRevenue.push_back(events.banner.revenuePaid.Connect(listener));
    WriteLine(mFile, mClock, "subscribe_ad_revenue");
}

void LocalDesignAnalyticsService::DesignEvent(std::string_view name, float value) {
    if (!mInitialized) LogInfo("design analytics: event \"{0}\" sent before Initialize", LogSafe(name));
    Json fields;
    fields["event"] = std::string(name);
    fields["value"] = Widened(value);
    WriteLine(mFile, mClock, "design_event", fields);
}

void LocalDesignAnalyticsService::OnRevenue(const AdInfo& info) {
    Json fields;
    fields["format"] = std::string(EnumName(info.format));
    // The ad unit is the publisher's identifier: the file keeps only its fingerprint.
    fields["adUnitFingerprint"] = KeyFingerprint(info.adUnitId);
    fields["network"] = info.networkName;
    fields["revenue"] = info.revenue;
    WriteLine(mFile, mClock, "ad_revenue", fields);
}

} // namespace Platform
