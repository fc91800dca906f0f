// The device's local notifications: channels, scheduled reminders, and the ones already shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Enum.h"
#include "platform/core/Math.h"

namespace Platform {

/// The service's importance levels; the numbers are the service's own.
enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };
VELMORA_ENUM_NAMES(NotificationImportance, {0, "None"}, {2, "Low"}, {3, "Default"}, {4, "High"})

enum class NotificationStyle { None, BigText };
VELMORA_ENUM_NAMES(NotificationStyle, {0, "None"}, {1, "BigText"})

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDoNotDisturb = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<std::int64_t> vibrationPattern;
    /// The service's lock-screen visibility level; 0 is its default.
    int lockScreenVisibility = 0;
};

/// A notification as the game asks for it.
struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    /// Seconds from now; the service keeps the absolute time.
    double fireInSeconds = 0;
    int badgeNumber = 0;
    NotificationStyle style = NotificationStyle::None;
    std::optional<double> repeatIntervalSeconds;
    std::string group;
    std::string sortKey;
    std::string intentData;
    std::optional<Color> color;
    bool showTimestamp = false;
    bool autoCancel = false;
};

/// A notification the service holds: scheduled, or already shown.
struct PendingNotification {
    int id = 0;
    std::string channelId;
    Notification content;
    /// Milliseconds since 1970-01-01 UTC.
    std::int64_t fireTimeMs = 0;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    /// Registers the channel, or updates the one with the same id.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void CancelAllScheduled() = 0;
    /// Removes the notifications that were already shown.
    virtual void CancelAllShown() = 0;
    /// Returns the notification's id, or 0 when the service refused it (with a log line).
    virtual int Schedule(const Notification& notification, std::string_view channelId) = 0;
    /// Scheduled and not shown yet, earliest first.
    virtual std::vector<PendingNotification> Pending() const = 0;
};

} // namespace Platform
