/*
 * Runs the local notification service on a store file in a temporary folder, with a clock that the
 * tests move by hand. Destroying one service and opening another over the same folder plays a
 * restart of the game, so whatever the second one reports must have come from the file. A
 * notification that is due goes from Pending to Shown when the world steps. Some tests write the
 * file themselves first, to see how unusable files and entries are treated.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/sdk/LocalNotificationService.h"
#include "tests/harness/TestWorld.h"
#include "tests/platform/sdk/TempDir.h"

using namespace Platform;

namespace {

/// The game's reminder, as the level flow schedules it.
Notification Reminder(double seconds) {
    Notification n;
    n.title = "Velmora";
    n.text = "Your garage misses you";
    n.smallIcon = "icon_small";
    n.largeIcon = "icon_large";
    n.badgeNumber = 1;
    // Counted from the service's clock when it is scheduled: 60 at 1700000000000 gives a fire time
    // of 1700000060000.
    n.fireInSeconds = seconds;
    return n;
}

NotificationChannel GameChannel() {
    NotificationChannel c;
    c.id = "velmora";
    c.name = "Velmora";
    c.description = "velmora";
    c.importance = NotificationImportance::High;
    return c;
}

struct NotificationFixture : ::testing::Test {
    Testing::TestWorld t;
    Testing::TempDir dir;
    std::int64_t nowMs = 1700000000000;

    std::unique_ptr<LocalNotificationService> Open() {
        // The callback reads nowMs through the fixture on every call, so a test can advance the
        // time while a service is open. The service must not outlive the fixture.
        return std::make_unique<LocalNotificationService>(t.world, dir.Path(), [this] { return nowMs; });
    }
};

TEST_F(NotificationFixture, TheFileKeepsEveryFieldAcrossARestart) {
    Notification full = Reminder(85800);
    full.style = NotificationStyle::BigText;
    full.repeatIntervalSeconds = 3600;
    // Group and sort key get different texts, so swapping them in the file would show.
    full.group = "g";
    full.sortKey = "s";
    full.intentData = "open=garage";
    full.color = Color{0.25f, 0.5f, 0.75f, 1};
    full.showTimestamp = true;
    full.autoCancel = true;
    NotificationChannel channel = GameChannel();
    channel.canShowBadge = true;
    channel.vibrationPattern = {0, 250, 100};
    channel.lockScreenVisibility = -1;
    {
        // The block destroys this service before the second one opens, so the two never share the
        // file.
        auto service = Open();
        service->RegisterChannel(channel);
        EXPECT_EQ(service->Schedule(Reminder(60), "velmora"), 1);
        EXPECT_EQ(service->Schedule(full, "velmora"), 2);
    }
    nowMs += 5000; // the clock moves on; the fire times must not
    auto service = Open();
    const std::vector<PendingNotification> pending = service->Pending();
    // An ASSERT, because the indexing below needs both entries.
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].fireTimeMs, 1700000000000 + 60'000);
    const PendingNotification& p = pending[1];
    EXPECT_EQ(p.id, 2);
    EXPECT_EQ(p.channelId, "velmora");
    // 85800 seconds are 85'800'000 ms. The 5000 ms the clock moved are not in the sum, which shows
    // that the file holds an absolute time and not a remaining delay.
    EXPECT_EQ(p.fireTimeMs, 1700000000000 + 85'800'000);
    EXPECT_EQ(p.content.title, "Velmora");
    EXPECT_EQ(p.content.text, full.text);
    EXPECT_EQ(p.content.smallIcon, "icon_small");
    EXPECT_EQ(p.content.largeIcon, "icon_large");
    EXPECT_EQ(p.content.badgeNumber, 1);
    EXPECT_EQ(p.content.style, NotificationStyle::BigText);
    EXPECT_EQ(p.content.repeatIntervalSeconds, 3600);
    EXPECT_EQ(p.content.group, "g");
    EXPECT_EQ(p.content.sortKey, "s");
    EXPECT_EQ(p.content.intentData, "open=garage");
    EXPECT_EQ(p.content.color, full.color);
    EXPECT_TRUE(p.content.showTimestamp);
    EXPECT_TRUE(p.content.autoCancel);
    ASSERT_EQ(service->Channels().size(), 1u);
    const NotificationChannel& c = service->Channels()[0];
    EXPECT_EQ(c.importance, NotificationImportance::High);
    EXPECT_TRUE(c.canShowBadge);
    EXPECT_EQ(c.vibrationPattern, channel.vibrationPattern);
    EXPECT_EQ(c.lockScreenVisibility, -1);
    // Ids go on from where they were.
    EXPECT_EQ(service->Schedule(Reminder(1), "velmora"), 3);
    // A separate store reads the file while the service is still open, so the third notification
    // must have been written by Schedule and not at shutdown.
    EXPECT_EQ(NotificationStore(dir.Path()).Load().scheduled.size(), 3u);
}

TEST_F(NotificationFixture, ClearingLeavesNothingScheduledOrShown) {
    auto service = Open();
    service->RegisterChannel(GameChannel());
    service->RegisterChannel(GameChannel()); // an update, not a second channel
    EXPECT_EQ(service->Channels().size(), 1u);
    // Zero seconds makes it due at once, but it is the step below that shows it.
    service->Schedule(Reminder(0), "velmora");
    service->Schedule(Reminder(85800), "velmora");
    t.Step();
    EXPECT_EQ(service->Shown().size(), 1u) << "a notification due now is shown at once";
    EXPECT_EQ(service->Pending().size(), 1u);
    EXPECT_TRUE(t.Logged("notification: Velmora"));

    service->CancelAllScheduled();
    service->CancelAllShown();
    EXPECT_TRUE(service->Pending().empty());
    EXPECT_TRUE(service->Shown().empty());
    // Read from disk with the service still open: both cancels must already have reached the file.
    // The registered channel is not part of what they clear.
    const NotificationStore::Contents onDisk = NotificationStore(dir.Path()).Load();
    EXPECT_TRUE(onDisk.scheduled.empty());
    EXPECT_TRUE(onDisk.shown.empty());
    EXPECT_EQ(onDisk.channels.size(), 1u);
}

TEST_F(NotificationFixture, WhatCameDueWhileTheGameWasClosedIsShownOnTheNextStart) {
    // The temporary service lives only for this statement, as if the game were closed right after
    // scheduling.
    Open()->Schedule(Reminder(3600), "velmora");
    // 3600 seconds are 3'600'000 ms, so the clock lands exactly on the fire time: a notification
    // counts as due at that very millisecond, not after it.
    nowMs += 3600'000;
    auto service = Open();
    EXPECT_EQ(service->Pending().size(), 1u);
    t.Step();
    EXPECT_TRUE(service->Pending().empty());
    EXPECT_EQ(service->Shown().size(), 1u);
}

TEST_F(NotificationFixture, AnUnregisteredChannelIsLoggedButKept) {
    auto service = Open();
    service->Schedule(Reminder(10), "nobody");
    EXPECT_EQ(t.ErrorCount(), 1u);
    EXPECT_TRUE(t.Logged("nobody"));
    EXPECT_EQ(service->Pending().size(), 1u);
}

TEST_F(NotificationFixture, ABrokenFileIsMovedAsideAndTheServiceStartsEmpty) {
    // Three ways to be unusable: JSON cut off in the middle, a root that is no object, and a
    // version the store does not know.
    for (const char* text : {"{\"version\": 1, \"scheduled\": [", "[]", "{\"version\": 99}"}) {
        std::ofstream(dir.Path() / NotificationStore::FILE_NAME) << text;
        t.Logs().ClearLines();
        auto service = Open();
        EXPECT_TRUE(service->Pending().empty()) << text;
        EXPECT_EQ(t.ErrorCount(), 1u) << text;
        EXPECT_TRUE(t.Logged(NotificationStore::FILE_NAME)) << text;
        // The name is the same in every round, so the newest broken file has to take the place of
        // the previous one.
        EXPECT_EQ(dir.Read(std::string(NotificationStore::FILE_NAME) + ".broken"), text);
    }
}

TEST_F(NotificationFixture, ABadEntryIsSkippedAndTheRestKept) {
    // The fire times lie far beyond the fixture's clock, so the entry that is kept stays pending.
    // The second entry has a text as its id and the third a number as its title; each costs one
    // error line, which makes the 2 below.
    std::ofstream(dir.Path() / NotificationStore::FILE_NAME) << R"({"version": 1, "scheduled": [
        {"id": 1, "channel": "velmora", "fireTimeMs": 1800000000000, "title": "kept"},
        {"id": "two", "channel": "velmora", "fireTimeMs": 1800000000000},
        {"id": 3, "channel": "velmora", "fireTimeMs": 1800000000000, "title": 5}]})";
    auto service = Open();
    ASSERT_EQ(service->Pending().size(), 1u);
    EXPECT_EQ(service->Pending()[0].content.title, "kept");
    EXPECT_EQ(t.ErrorCount(), 2u);
}

} // namespace
