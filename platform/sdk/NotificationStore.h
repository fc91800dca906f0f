// The file of the local notification service, notifications.json in the data folder: the channels, the
// scheduled notifications and the ones already shown (docs/services.md). `velmora` reads it to list what is
// pending. A file that cannot be read is moved aside (".broken"), never overwritten in place.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/sdk/NotificationService.h"

namespace Platform {

class NotificationStore {
public:
    static constexpr const char* FILE_NAME = "notifications.json";
    static constexpr int FORMAT_VERSION = 1;

    struct Contents {
        std::vector<NotificationChannel> channels;
        std::vector<PendingNotification> scheduled;
        std::vector<PendingNotification> shown;
        int nextId = 1;
    };

    /// `dataDir` empty: nothing is read or written.
    explicit NotificationStore(const std::filesystem::path& dataDir);

    /// Empty contents for a missing file; for a broken one too, with a log line.
    Contents Load() const;
    /// Written whole to a temporary file and renamed over the old one, so a crash leaves one or the other.
    bool Save(const Contents& contents) const;
    const std::filesystem::path& FilePath() const { return mPath; }

private:
    std::filesystem::path mPath;
};

} // namespace Platform
