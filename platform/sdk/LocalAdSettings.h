// How the local ad network behaves: read from a small JSON file (docs/services.md), then overridable one
// value at a time ("fillRate=0.5", from the command line). A file that cannot be used at all is refused; a bad
// value in it is logged with where it came from and leaves the default in place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace Platform {

struct LocalAdSettings {
    /// Share of loads that get an ad, 0..1.
    double fillRate = 1.0;
    /// Seconds from a load request to its loaded or failed event.
    double loadSeconds = 0.5;
    /// Share of shows that fail to display, 0..1.
    double displayFailureRate = 0.0;
    /// Share of rewarded videos the headless viewer closes before the reward, 0..1.
    double earlyCloseRate = 0.0;
    /// Seconds an interstitial or video stays on screen before it can pay out or close by itself.
    double onScreenSeconds = 5.0;
    /// Seeds the network's own draws; unset: derived from the world's seed.
    std::optional<std::uint64_t> seed;
    /// Headless: close an ad when its time is up. A window leaves it to the player's close button.
    bool autoClose = true;

    /// Defaults updated from `file`. Nothing, after one error line naming the file, when it is missing, not a
    /// regular file (a FIFO or a device would hang the read), too large or not a JSON object: whoever named
    /// the file asked for its settings, and the defaults would pass for them.
    static std::optional<LocalAdSettings> Load(const std::filesystem::path& file);
    /// Applies "name=value" (a key of the file); false, with a log line, when it cannot.
    bool ApplyOverride(std::string_view assignment);
};

} // namespace Platform
