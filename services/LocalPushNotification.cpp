/*
 * Registers notification channels, and schedules and clears local notifications, through the
 * current world's notification service. The calls fetch that service anew and, outside a running
 * world, log an error and do nothing else. Android ties a notification to a channel, so
 * RegisterChannel should run before AddSchedule uses the same channel id.
 */
#include "services/LocalPushNotification.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/Services.h"

namespace Orin {

using namespace Platform;

namespace {

/// The current world's notification service; null (with a line saying what was dropped) outside a world.
NotificationService* Service(const char* what) {
    World* world = World::Current();
    if (!world) {
        LogError("LocalPushNotification: {0} outside a running world is ignored", what);
        return nullptr;
    }
    return &Services::Of(*world).Notifications();
}

} // namespace

// Android fixes a channel's lights and vibration once it exists, so changing those values here
// does not affect devices that already have this channel id.
void LocalPushNotification::RegisterChannel(const std::string& channelId, const std::string& title,
                                            const std::string& description) {
    NotificationService* service = Service("RegisterChannel");
    if (!service) return;
    NotificationChannel channel;
    channel.id = channelId;
    channel.name = title;
    channel.description = description;
    channel.importance = NotificationImportance::High;
    channel.canBypassDoNotDisturb = false;
    channel.canShowBadge = false;
    channel.enableLights = false;
    channel.enableVibration = false;
    channel.vibrationPattern.clear();
    channel.lockScreenVisibility = 0;
    service->RegisterChannel(channel);
}

// Two calls are needed: one drops notifications still waiting for their time, the other removes
// those already on display.
void LocalPushNotification::AllClear() {
    NotificationService* service = Service("AllClear");
    if (!service) return;
    service->CancelAllScheduled();
    service->CancelAllShown();
}

// elapsedTime is a delay in seconds, not a point in time: 3600 fires one hour from now.
void LocalPushNotification::AddSchedule(const std::string& title, const std::string& message, std::int32_t badgeCount,
                                        std::int32_t elapsedTime, const std::string& channelId) {
    SetAndroidNotification(title, message, badgeCount, elapsedTime, channelId);
}

void LocalPushNotification::SetAndroidNotification(const std::string& title, const std::string& message,
                                                   std::int32_t badgeCount, std::int32_t elapsedTime,
                                                   const std::string& channelId) {
    // Names the public call, so the error line shows what the caller used.
    NotificationService* service = Service("AddSchedule");
    if (!service) return;
    Notification notification;
    notification.title = title;
    notification.text = message;
    notification.smallIcon = "icon_small";
    notification.largeIcon = "icon_large";
    // The service counts from its own "now" (the device clock), which is the local time now plus this.
    notification.fireInSeconds = static_cast<double>(elapsedTime);
    notification.badgeNumber = badgeCount;
    notification.style = NotificationStyle::None;
    // With no interval set, the notification fires once.
    notification.repeatIntervalSeconds.reset();
    notification.group.clear();
    notification.sortKey.clear();
    notification.intentData.clear();
    notification.color.reset();
    notification.showTimestamp = false;
    // On Android, a tap then leaves the notification in place until it is dismissed or cancelled,
    // for example by AllClear.
    notification.autoCancel = false;
    service->Schedule(notification, channelId);
}

} // namespace Orin
