// Calendar time of the device, as milliseconds since 1970-01-01 UTC. The services that stamp files or fire
// at a time of day take a WallClock, so that tests can set the hour.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Platform {

using WallClock = std::function<std::int64_t()>;

/// The system's clock.
std::int64_t SystemNowMs();
/// "2024-05-01T12:34:56.789Z".
std::string UtcTimeText(std::int64_t unixMs);

} // namespace Platform
