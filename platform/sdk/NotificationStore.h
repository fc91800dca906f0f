// The file of the local notification service, notifications.json in the data folder: the channels, the
// scheduled notifications and the ones already shown (docs/services.md). `velmora` reads it to list what is
// pending. The file comes from outside, so every value is checked and held to a range, the lists and texts
// are bounded, and a file that cannot be read is moved aside under a name of its own (".broken", then
// ".broken-2", …), never overwritten in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdk/NotificationService.h"

namespace Platform {

class NotificationStore {
public:
    static constexpr const char* FILE_NAME = "notifications.json";
    static constexpr const char* BROKEN_SUFFIX = ".broken";
    static constexpr int FORMAT_VERSION = 1;

    // What a notification file may hold. The game keeps one reminder; these leave room for far more, and keep
    // the largest file the limits allow well inside the size that is read.
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t{1} << 20;
    static constexpr std::size_t MAX_CHANNELS = 16;
    static constexpr std::size_t MAX_SCHEDULED = 32;
    static constexpr std::size_t MAX_SHOWN = 16;
    /// Titles, texts, channel names and descriptions, intent data.
    static constexpr std::size_t MAX_TEXT_BYTES = 256;
    /// Ids of channels, icon names, groups and sort keys.
    static constexpr std::size_t MAX_NAME_BYTES = 64;
    static constexpr std::size_t MAX_VIBRATION_STEPS = 32;
    static constexpr std::int64_t MAX_VIBRATION_STEP_MS = 60'000;
    static constexpr int MAX_ID = 1'000'000'000;
    static constexpr int MAX_BADGE = 9999;
    /// 9999-12-31T23:59:59.999Z; fire times are held to 1970 .. then.
    static constexpr std::int64_t MAX_FIRE_TIME_MS = 253'402'300'799'999;
    /// A shorter repeat is raised to a minute, as the device's own alarms do: it would fire every frame.
    static constexpr double MIN_REPEAT_SECONDS = 60;
    static constexpr double MAX_REPEAT_SECONDS = 366.0 * 24 * 3600;
    /// Delays beyond this (about 3,000 years) are held to it.
    static constexpr double MAX_DELAY_SECONDS = 1e11;

    struct Contents {
        std::vector<NotificationChannel> channels;
        std::vector<PendingNotification> scheduled;
        std::vector<PendingNotification> shown;
        int nextId = 1;
    };

    /// `dataDir` empty: nothing is read or written.
    explicit NotificationStore(const std::filesystem::path& dataDir);

    /// Empty contents for a missing file; for a broken one too, with a log line. Values out of their range are
    /// corrected (one log line for the whole file).
    Contents Load();
    /// Written whole to a temporary file and renamed over the old one, so a crash leaves one or the other.
    /// False, writing nothing, when a broken file could not be moved aside at load (it stays as it was).
    bool Save(const Contents& contents) const;
    const std::filesystem::path& FilePath() const { return mPath; }

    /// Holds a notification's values to their ranges; the number of values changed.
    static int Clamp(Notification& notification);
    static int Clamp(NotificationChannel& channel);
    /// A fire time `seconds` after `nowMs`, within 1970 .. MAX_FIRE_TIME_MS.
    static std::int64_t FireTimeAfter(std::int64_t nowMs, double seconds);
    /// The repeat step in milliseconds, or 0 for none.
    static std::int64_t RepeatStepMs(const Notification& notification);
    /// The next free id (1 .. MAX_ID, going round), not held by a notification scheduled or shown.
    static int TakeId(Contents& contents);
    /// Keeps at most one shown entry per id and the newest MAX_SHOWN of them.
    static void AddShown(Contents& contents, PendingNotification shown);

private:
    std::filesystem::path mPath;
    bool mWritable = true;
};

} // namespace Platform
