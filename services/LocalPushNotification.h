// The game's reminder notifications over the device's local notification service: one channel, and
// notifications scheduled on it some seconds ahead. The level flow decides when and what.
#pragma once

#include <cstdint>
#include <string>

namespace Orin {

class LocalPushNotification {
public:
    LocalPushNotification() = delete;

    /// Registers (or updates) the channel: high importance, no badge, lights or vibration.
    static void RegisterChannel(const std::string& channelId, const std::string& title, const std::string& description);
    /// Cancels every scheduled notification of the game, then removes the ones already shown.
    static void AllClear();
    /// Schedules a notification `elapsedTime` seconds from now on `channelId`.
    static void AddSchedule(const std::string& title, const std::string& message, std::int32_t badgeCount,
                            std::int32_t elapsedTime, const std::string& channelId);

private:
    static void SetAndroidNotification(const std::string& title, const std::string& message, std::int32_t badgeCount,
                                       std::int32_t elapsedTime, const std::string& channelId);
};

} // namespace Orin
