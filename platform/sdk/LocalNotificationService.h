// The local notification service: notifications kept in the data folder (NotificationStore) and "shown"
// when due — moved to the shown list with a log line (the window may draw them) — whether they came due
// while the game ran or while it was closed. What the game asks for is held to the file's limits (texts,
// badge, a repeat of at least a minute), and a notification shown again replaces its earlier showing.
#pragma once

#include <filesystem>

#include "platform/core/World.h"
#include "platform/sdk/NotificationService.h"
#include "platform/sdk/NotificationStore.h"
#include "platform/sdk/WallClock.h"

namespace Platform {

class LocalNotificationService final : public NotificationService, public FrameSystem {
public:
    /// `dataDir` empty: kept in memory only.
    LocalNotificationService(World& world, const std::filesystem::path& dataDir, WallClock clock = SystemNowMs);
    ~LocalNotificationService() override;

    void RegisterChannel(const NotificationChannel& channel) override;
    void CancelAllScheduled() override;
    void CancelAllShown() override;
    int Schedule(const Notification& notification, std::string_view channelId) override;
    std::vector<PendingNotification> Pending() const override { return mContents.scheduled; }

    const std::vector<PendingNotification>& Shown() const { return mContents.shown; }
    const std::vector<NotificationChannel>& Channels() const { return mContents.channels; }
    const std::filesystem::path& FilePath() const { return mStore.FilePath(); }

    /// Shows what has come due by the wall clock.
    void OnInput() override;

private:
    void Save();

    World& mWorld;
    NotificationStore mStore;
    WallClock mClock;
    NotificationStore::Contents mContents;
};

} // namespace Platform
