/*
 * Checks the push notification helper at two depths: a recorder shows which calls reach the
 * device's service and with what values, and LocalNotificationService shows what those calls leave
 * pending or on screen. Each test builds its own TestWorld, keeps a plain reference to its service
 * and hands ownership to the world's Services through Replace. The helper's calls name neither
 * world nor service, so the replacement has to be in place before the first of them.
 * ScheduleReminder holds the register, clear, schedule sequence that the first two tests share.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/LocalNotificationService.h"
#include "platform/sdk/Services.h"
#include "services/LocalPushNotification.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::LocalPushNotification;

namespace {

// Records what reaches the device's service, in order.
class RecordingNotifications : public NotificationService {
public:
    std::vector<std::string> calls;
    std::vector<NotificationChannel> channels;
    // The channel id is stored as an owned string, because Schedule receives only a view that may
    // not outlive the call.
    std::vector<std::pair<Notification, std::string>> scheduled;

    void RegisterChannel(const NotificationChannel& channel) override {
        calls.push_back("RegisterChannel");
        channels.push_back(channel);
    }
    void CancelAllScheduled() override { calls.push_back("CancelAllScheduled"); }
    void CancelAllShown() override { calls.push_back("CancelAllShown"); }
    // The id returned is the count after the append: 1 for the first notification, 2 for the
    // second.
    int Schedule(const Notification& notification, std::string_view channelId) override {
        calls.push_back("Schedule");
        scheduled.emplace_back(notification, std::string(channelId));
        return static_cast<int>(scheduled.size());
    }
    std::vector<PendingNotification> Pending() const override { return {}; }
};

const std::vector<std::string> PUSH_TEXTS = {"Your limo is waiting!", "New buyers are in town.",
                                             "The garage misses you."};

// What the level flow does when a vehicle is chosen at the reminder stage.
std::string ScheduleReminder(World& world) {
    // The result indexes the list directly, so this relies on Range excluding its upper bound:
    // three texts allow 0, 1 and 2. The reference stays valid because PUSH_TEXTS lives as long as
    // the program.
    const std::string& text =
        PUSH_TEXTS[static_cast<std::size_t>(world.GetRandom().Range(0, static_cast<int>(PUSH_TEXTS.size())))];
    LocalPushNotification::RegisterChannel("velmora", "Velmora", "velmora");
    // Clearing has to come before AddSchedule; the other way round it would cancel the reminder
    // just added.
    LocalPushNotification::AllClear();
    LocalPushNotification::AddSchedule("Velmora", text, 1, 85800, "velmora");
    return text;
}

} // namespace

TEST(LocalPushNotification, TheReminderReachesTheServiceAsTheDeviceExpectsIt) {
    Testing::TestWorld t;
    auto recorder = std::make_unique<RecordingNotifications>();
    // Taken before the move, which leaves the pointer empty while the object itself stays where it
    // is.
    RecordingNotifications& service = *recorder;
    Services::Of(t.world).Replace(std::move(recorder));

    const std::string text = ScheduleReminder(t.world);

    const std::vector<std::string> order = {"RegisterChannel", "CancelAllScheduled", "CancelAllShown", "Schedule"};
    // Three helper calls give four entries, since AllClear cancels the scheduled and the shown
    // separately.
    EXPECT_EQ(service.calls, order);

    ASSERT_EQ(service.channels.size(), 1u);
    const NotificationChannel& channel = service.channels[0];
    EXPECT_EQ(channel.id, "velmora");
    EXPECT_EQ(channel.name, "Velmora");
    EXPECT_EQ(channel.description, "velmora");
    // From here on the channel's values are ones the helper fills in; the caller passed only id,
    // name and description.
    EXPECT_EQ(channel.importance, NotificationImportance::High);
    EXPECT_FALSE(channel.canBypassDoNotDisturb);
    EXPECT_FALSE(channel.canShowBadge);
    EXPECT_FALSE(channel.enableLights);
    EXPECT_FALSE(channel.enableVibration);
    EXPECT_TRUE(channel.vibrationPattern.empty());
    EXPECT_EQ(channel.lockScreenVisibility, 0);

    ASSERT_EQ(service.scheduled.size(), 1u);
    const auto& [n, channelId] = service.scheduled[0];
    EXPECT_EQ(channelId, "velmora");
    EXPECT_EQ(n.title, "Velmora");
    EXPECT_EQ(n.text, text);
    EXPECT_NE(std::find(PUSH_TEXTS.begin(), PUSH_TEXTS.end(), n.text), PUSH_TEXTS.end());
    EXPECT_EQ(n.smallIcon, "icon_small");
    EXPECT_EQ(n.largeIcon, "icon_large");
    EXPECT_EQ(n.fireInSeconds, 85800.0);
    EXPECT_EQ(n.badgeNumber, 1);
    EXPECT_EQ(n.style, NotificationStyle::None);
    EXPECT_FALSE(n.repeatIntervalSeconds.has_value());
    EXPECT_TRUE(n.group.empty());
    EXPECT_TRUE(n.sortKey.empty());
    EXPECT_TRUE(n.intentData.empty());
    EXPECT_FALSE(n.color.has_value());
    EXPECT_FALSE(n.showTimestamp);
    EXPECT_FALSE(n.autoCancel);
}

TEST(LocalPushNotification, ClearingFirstKeepsAtMostOneReminderPending) {
    Testing::TestWorld t;
    const std::int64_t now = 1'700'000'000'000;
    // A frozen clock lets the fire time be compared exactly: 1'700'000'000'000 + 85'800'000 =
    // 1'700'085'800'000 ms.
    auto local = std::make_unique<LocalNotificationService>(t.world, std::filesystem::path(), [now] { return now; });
    LocalNotificationService& service = *local;
    Services::Of(t.world).Replace(std::move(local));

    // Without the clear in ScheduleReminder the pending count would grow 1, 2, 3 over the rounds.
    for (int level = 0; level < 3; ++level) {
        const std::string text = ScheduleReminder(t.world);
        const std::vector<PendingNotification> pending = service.Pending();
        ASSERT_EQ(pending.size(), 1u) << level;
        EXPECT_EQ(pending[0].content.text, text);
        EXPECT_EQ(pending[0].channelId, "velmora");
        EXPECT_EQ(pending[0].fireTimeMs, now + 85'800'000); // 23 h 50 min ahead
    }
    // Registering the same id three times leaves a single channel.
    ASSERT_EQ(service.Channels().size(), 1u);
    EXPECT_EQ(t.ErrorCount(), 0u);
}

TEST(LocalPushNotification, NoDelayShowsAtOnceAndAllClearRemovesTheShownToo) {
    Testing::TestWorld t;
    auto local = std::make_unique<LocalNotificationService>(t.world, std::filesystem::path());
    LocalNotificationService& service = *local;
    Services::Of(t.world).Replace(std::move(local));

    LocalPushNotification::RegisterChannel("velmora", "Velmora", "velmora");
    LocalPushNotification::AddSchedule("Velmora", "now", 1, 0, "velmora");
    LocalPushNotification::AddSchedule("Velmora", "tomorrow", 1, 85800, "velmora");
    // The entry with delay 0 is looked for among the shown after one step; the other stays
    // pending.
    t.Step();
    ASSERT_EQ(service.Shown().size(), 1u);
    EXPECT_EQ(service.Shown()[0].content.text, "now");
    ASSERT_EQ(service.Pending().size(), 1u);

    // Both lists hold an entry at this point, so the checks below cover both halves of AllClear.
    LocalPushNotification::AllClear();
    EXPECT_TRUE(service.Shown().empty());
    EXPECT_TRUE(service.Pending().empty());
}
