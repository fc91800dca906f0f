/*
 * Checks the local notification service together with the file it keeps its state in. A test opens
 * a service on a scratch folder, schedules through it, moves a hand-set clock and steps the world,
 * which is when due notifications go from pending to shown. Restarts are played by opening another
 * service on the same folder, and NotificationStore reads the file directly to see what was really
 * saved. The remaining tests write the file by hand, or put something else under its name, before
 * the service is opened, and check that values are held to their limits and that complaints stay
 * at one line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/sdk/LocalNotificationService.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

/// The game's reminder, as the level flow schedules it.
Notification Reminder(double seconds) {
    // The title matters to the tests: they look for it in the log line written when a notification
    // is shown.
    Notification n;
    n.title = "Velmora";
    n.text = "Your garage misses you";
    n.smallIcon = "icon_small";
    n.largeIcon = "icon_large";
    n.badgeNumber = 1;
    n.fireInSeconds = seconds;
    return n;
}

// Its id is the channel name the tests schedule on; a channel that was never registered costs an
// error line.
NotificationChannel GameChannel() {
    NotificationChannel c;
    c.id = "velmora";
    c.name = "Velmora";
    c.description = "velmora";
    c.importance = NotificationImportance::High;
    return c;
}

// The world and the folder are members, so they outlive the services that the test bodies hold as
// locals.
struct NotificationFixture : ::testing::Test {
    Testing::TestWorld t;
    Testing::ScratchDir dir;
    // Milliseconds, as are the fire times; reminders are given in seconds, so the expected values
    // are nowMs plus seconds times 1000.
    std::int64_t nowMs = 1700000000000;

    // The clock handed over reads the member at each call, so a test moves time for a service
    // already open by changing nowMs.
    std::unique_ptr<LocalNotificationService> Open() {
        return std::make_unique<LocalNotificationService>(t.world, dir.Path(), [this] { return nowMs; });
    }
};

TEST_F(NotificationFixture, TheFileKeepsEveryFieldAcrossARestart) {
    Notification full = Reminder(85800);
    full.style = NotificationStyle::BigText;
    full.repeatIntervalSeconds = 3600;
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
        // The inner block destroys this service before the next one is opened, so the checks after
        // it can only be met from the file.
        auto service = Open();
        service->RegisterChannel(channel);
        EXPECT_EQ(service->Schedule(Reminder(60), "velmora"), 1);
        EXPECT_EQ(service->Schedule(full, "velmora"), 2);
    }
    nowMs += 5000; // the clock moves on; the fire times must not
    auto service = Open();
    const std::vector<PendingNotification> pending = service->Pending();
    ASSERT_EQ(pending.size(), 2u);
    // The fire time is fixed when scheduling: 1700000000000 plus 60 s gives 1700000060000,
    // whatever the clock says at the restart.
    EXPECT_EQ(pending[0].fireTimeMs, 1700000000000 + 60'000);
    const PendingNotification& p = pending[1];
    EXPECT_EQ(p.id, 2);
    EXPECT_EQ(p.channelId, "velmora");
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
    // Compared exactly, so the colour may not lose precision on its way through the text of the
    // file.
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
    // Nothing was asked to save: the file must already hold the new entry while the service is
    // still open.
    EXPECT_EQ(NotificationStore(dir.Path()).Load().scheduled.size(), 3u);
}

TEST_F(NotificationFixture, ClearingLeavesNothingScheduledOrShown) {
    auto service = Open();
    service->RegisterChannel(GameChannel());
    service->RegisterChannel(GameChannel()); // an update, not a second channel
    EXPECT_EQ(service->Channels().size(), 1u);
    // A delay of 0 is due at the current time, but showing waits for the next step of the world.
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
    // Read from the file and not from the service, since lists emptied only in memory would come
    // back on the next start. Channels are not part of what is cleared.
    const NotificationStore::Contents onDisk = NotificationStore(dir.Path()).Load();
    EXPECT_TRUE(onDisk.scheduled.empty());
    EXPECT_TRUE(onDisk.shown.empty());
    EXPECT_EQ(onDisk.channels.size(), 1u);
}

TEST_F(NotificationFixture, WhatCameDueWhileTheGameWasClosedIsShownOnTheNextStart) {
    // The unnamed service is gone at the end of this statement, which stands for the game being
    // closed.
    Open()->Schedule(Reminder(3600), "velmora");
    // Exactly the 3600 s of the delay, so a notification whose fire time equals the clock must
    // count as due.
    nowMs += 3600'000;
    auto service = Open();
    // Opening only loads: the overdue entry stays pending until the step below shows it.
    EXPECT_EQ(service->Pending().size(), 1u);
    t.Step();
    EXPECT_TRUE(service->Pending().empty());
    EXPECT_EQ(service->Shown().size(), 1u);
}

TEST_F(NotificationFixture, AnUnregisteredChannelIsLoggedButKept) {
    auto service = Open();
    service->Schedule(Reminder(10), "nobody");
    // The missing channel is reported but does not cost the player the notification, which is
    // still pending.
    EXPECT_EQ(t.ErrorCount(), 1u);
    EXPECT_TRUE(t.Logged("nobody"));
    EXPECT_EQ(service->Pending().size(), 1u);
}

TEST_F(NotificationFixture, EveryBrokenFileIsKeptUnderItsOwnName) {
    const std::string name = NotificationStore::FILE_NAME;
    // Three ways to be unusable: JSON that is cut off, valid JSON that is not an object, and an
    // object with a version that is not accepted.
    const std::vector<std::string> texts = {"{\"version\": 1, \"scheduled\": [", "[]", "{\"version\": 99}"};
    for (const std::string& text : texts) {
        // From the second round on this overwrites the good file saved by the round before, so
        // each text is met by a service of its own.
        std::ofstream(dir.Path() / name) << text;
        // Lets each round count its own error lines from zero.
        t.Logs().ClearLines();
        auto service = Open();
        EXPECT_TRUE(service->Pending().empty()) << text;
        EXPECT_EQ(t.ErrorCount(), 1u) << text;
        EXPECT_TRUE(t.Logged(name)) << text;
        // The service works on with a fresh file.
        EXPECT_EQ(service->Schedule(Reminder(60), "velmora"), 1) << text;
    }
    // The contents are compared byte for byte, and the order shows that a later copy takes the
    // next number and does not replace an earlier one.
    EXPECT_EQ(dir.Read(name + ".broken"), texts[0]);
    EXPECT_EQ(dir.Read(name + ".broken-2"), texts[1]);
    EXPECT_EQ(dir.Read(name + ".broken-3"), texts[2]);
}

TEST_F(NotificationFixture, ABrokenFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    const std::string name = NotificationStore::FILE_NAME;
    const std::string text = "{\"version\": 1, \"scheduled\": [";
    std::ofstream(dir.Path() / name) << text;
    // Every name a copy could take is taken already.
    std::ofstream(dir.Path() / (name + ".broken")) << "";
    // Together with the plain .broken name this fills 1000 names. If the search for a free name
    // went further than that, the file would be moved aside and the test would fail.
    for (int n = 2; n <= 1000; ++n) std::ofstream(dir.Path() / (name + ".broken-" + std::to_string(n))) << "";
    auto service = Open();
    EXPECT_EQ(t.ErrorCount(), 1u);
    EXPECT_TRUE(t.Logged("cannot be moved aside"));
    // Id 1 shows that nothing was taken over from the unreadable file.
    EXPECT_EQ(service->Schedule(Reminder(0), "velmora"), 1) << "the service still works, in memory";
    t.Step();
    EXPECT_EQ(service->Shown().size(), 1u);
    // Checked after a schedule and a showing, both of which would normally save: the old text must
    // survive them unchanged.
    EXPECT_EQ(dir.Read(name), text);
}

/// A folder entry that is not a regular file under the file's name: `make` puts it there.
struct OddFile {
    // Used as the test name suffix, so letters, digits and underscores only.
    const char* name;
    void (*make)(const std::filesystem::path& file);
};

// Takes WithParamInterface and not TestWithParam, because the fixture already derives from Test
// and a second Test base would not work.
class NotificationOddFiles : public NotificationFixture, public ::testing::WithParamInterface<OddFile> {};

TEST_P(NotificationOddFiles, AreMovedAsideWithoutBeingOpened) {
    const std::filesystem::path file = dir.Path() / NotificationStore::FILE_NAME;
    GetParam().make(file);
    auto service = Open(); // a FIFO read or written here would hang the test
    EXPECT_TRUE(service->Pending().empty());
    EXPECT_EQ(t.ErrorCount(), 1u);
    std::error_code error;
    // This overload reports failure through the error code and does not throw. It follows links,
    // so the moved link to the device counts as existing.
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".broken", error));
    service->RegisterChannel(GameChannel());
    EXPECT_EQ(service->Schedule(Reminder(60), "velmora"), 1);
    // Shows that the name is free again: the service wrote a regular file there, and a separate
    // store can load it.
    EXPECT_EQ(NotificationStore(dir.Path()).Load().scheduled.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotificationOddFiles,
    ::testing::Values(OddFile{"fifo", [](const std::filesystem::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
                      OddFile{"folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }},
                      OddFile{"link_to_a_device",
                              [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); }},
                      OddFile{"larger_than_the_limit",
                              [](const std::filesystem::path& f) {
                                  // The stream closes when the lambda ends, before the service is
                                  // opened.
                                  std::ofstream out(f);
                                  out << "{\"version\": 1, \"scheduled\": [], \"pad\": \"";
                                  // The padding alone has the size of the limit, so the text
                                  // around it takes the file over. It is valid JSON with an
                                  // accepted version, which leaves size as the only reason to move
                                  // it aside.
                                  out << std::string(NotificationStore::MAX_FILE_BYTES, 'x') << "\"}";
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotificationFixture, AFifoUnderTheTemporaryNameDoesNotStopTheSave) {
    // The temporary name is the file's own name with .tmp added; a save that opened the FIFO for
    // writing would wait for a reader.
    const std::filesystem::path temp = dir.Path() / (std::string(NotificationStore::FILE_NAME) + ".tmp");
    ASSERT_EQ(mkfifo(temp.c_str(), 0600), 0);
    auto service = Open();
    EXPECT_EQ(service->Schedule(Reminder(60), "velmora"), 1);
    EXPECT_EQ(NotificationStore(dir.Path()).Load().scheduled.size(), 1u);
}

/// One entry of "scheduled" with `fields` laid over a valid reminder, and what loading must make of it.
struct HostileEntry {
    const char* name;
    // Raw JSON members, put at the end of the entry. A key given here may already stand earlier in
    // it, and the checks expect the later value to win.
    std::string fields;
    // Gets the entry as loaded, before the test schedules anything or moves the clock.
    void (*check)(const PendingNotification& loaded);
};

class NotificationHostileEntries : public NotificationFixture, public ::testing::WithParamInterface<HostileEntry> {};

TEST_P(NotificationHostileEntries, AreHeldToTheirRangesWithOneLine) {
    std::ofstream(dir.Path() / NotificationStore::FILE_NAME)
        << R"({"version": 1, "nextId": 2, "channels": [{"id": "velmora", "name": "Velmora"}], "scheduled": [{)"
        << R"("id": 1, "channel": "velmora", "fireTimeMs": 1800000000000, "title": "Velmora", "text": "t", )"
        << GetParam().fields << "}]}";
    auto service = Open();
    // The entry must be corrected and kept, not dropped, and the line below needs an element to
    // read.
    ASSERT_EQ(service->Pending().size(), 1u);
    // A copy, because the list changes when the test schedules and steps below.
    const PendingNotification p = service->Pending()[0];
    // One line per file, however the value was wrong.
    EXPECT_EQ(t.ErrorCount(), 1u);
    EXPECT_TRUE(t.Logged("corrected"));
    GetParam().check(p);
    // Whatever the file held, every value is in range: the next id, the fire time, the steps of a repeat.
    EXPECT_GE(p.id, 1);
    EXPECT_LE(p.id, NotificationStore::MAX_ID);
    EXPECT_GE(p.fireTimeMs, 0);
    EXPECT_LE(p.fireTimeMs, NotificationStore::MAX_FIRE_TIME_MS);
    const int next = service->Schedule(Reminder(60), "velmora");
    EXPECT_GE(next, 1);
    EXPECT_LE(next, NotificationStore::MAX_ID);
    // The file says nextId 2, and an entry whose own id cannot be used is given 2 as well, so the
    // counter has to move past it.
    EXPECT_NE(next, p.id);
    // Makes both the loaded entry and the new one due. With a repeat set, the huge jump must still
    // leave at most one showing for each.
    nowMs = NotificationStore::MAX_FIRE_TIME_MS;
    t.Step();
    EXPECT_LE(service->Shown().size(), 2u);
    // What was written back loads without a complaint.
    t.Logs().ClearLines();
    // The corrected values must have been saved; if the file still held the bad ones, this load
    // would complain again.
    NotificationStore(dir.Path()).Load();
    EXPECT_EQ(t.ErrorCount(), 0u);
}

// Numbers beyond a limit go to the nearest bound: a fire time of -9223372036854775808 becomes 0
// and 1e300 becomes the maximum. Where no bound makes sense a neutral value is used: a negative
// repeat means no repeat, an unknown style becomes None and a title of the wrong kind becomes
// empty. Ids are not clamped: 2147483647, -4 and a text all become 2, the next free one.
INSTANTIATE_TEST_SUITE_P(
    Fields, NotificationHostileEntries,
    ::testing::Values(
        HostileEntry{"fire_time_int64_min", R"("fireTimeMs": -9223372036854775808)",
                     [](const PendingNotification& p) { EXPECT_EQ(p.fireTimeMs, 0); }},
        HostileEntry{
            "fire_time_beyond_64_bits", R"("fireTimeMs": 18446744073709551615)",
            [](const PendingNotification& p) { EXPECT_EQ(p.fireTimeMs, NotificationStore::MAX_FIRE_TIME_MS); }},
        HostileEntry{
            "fire_time_huge_real", R"("fireTimeMs": 1e300)",
            [](const PendingNotification& p) { EXPECT_EQ(p.fireTimeMs, NotificationStore::MAX_FIRE_TIME_MS); }},
        HostileEntry{"id_int32_max", R"("id": 2147483647)", [](const PendingNotification& p) { EXPECT_EQ(p.id, 2); }},
        HostileEntry{"id_negative", R"("id": -4)", [](const PendingNotification& p) { EXPECT_EQ(p.id, 2); }},
        HostileEntry{"id_a_text", R"("id": "two")", [](const PendingNotification& p) { EXPECT_EQ(p.id, 2); }},
        HostileEntry{"badge_negative", R"("badgeNumber": -5)",
                     [](const PendingNotification& p) { EXPECT_EQ(p.content.badgeNumber, 0); }},
        HostileEntry{
            "badge_huge", R"("badgeNumber": 1e30)",
            [](const PendingNotification& p) { EXPECT_EQ(p.content.badgeNumber, NotificationStore::MAX_BADGE); }},
        HostileEntry{"repeat_one_millisecond", R"("repeatIntervalSeconds": 0.001)",
                     [](const PendingNotification& p) {
                         // A repeat that is too short is raised to the minimum, unlike a negative
                         // one, which is removed.
                         EXPECT_EQ(p.content.repeatIntervalSeconds, NotificationStore::MIN_REPEAT_SECONDS);
                     }},
        HostileEntry{"repeat_negative", R"("repeatIntervalSeconds": -1)",
                     [](const PendingNotification& p) { EXPECT_FALSE(p.content.repeatIntervalSeconds); }},
        HostileEntry{"repeat_huge", R"("repeatIntervalSeconds": 1e300)",
                     [](const PendingNotification& p) {
                         EXPECT_EQ(p.content.repeatIntervalSeconds, NotificationStore::MAX_REPEAT_SECONDS);
                     }},
        HostileEntry{"colour_beyond_a_float", R"("color": [1e300, -1, 0.5, 1])",
                     [](const PendingNotification& p) {
                         // Clamped channel by channel: 1e300 becomes 1, -1 becomes 0, and the two
                         // good values stay.
                         EXPECT_EQ(p.content.color, (Color{1, 0, 0.5f, 1}));
                     }},
        HostileEntry{"style_unknown", R"("style": "Fancy")",
                     [](const PendingNotification& p) { EXPECT_EQ(p.content.style, NotificationStyle::None); }},
        HostileEntry{"title_of_the_wrong_kind", R"("title": 5)",
                     [](const PendingNotification& p) { EXPECT_EQ(p.content.title, ""); }},
        HostileEntry{
            "text_too_long", R"("text": ")" + std::string(3000, 'x') + R"(")",
            [](const PendingNotification& p) { EXPECT_EQ(p.content.text.size(), NotificationStore::MAX_TEXT_BYTES); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotificationFixture, HostileChannelsAndListsAreBounded) {
    // nextId is out of range too, so new ids for the entries below cannot simply count on from it.
    std::string file = R"({"version": 1, "nextId": 2147483647, "channels": [)";
    for (std::size_t i = 0; i < 2 * NotificationStore::MAX_CHANNELS; ++i)
        file += R"({"id": "c)" + std::to_string(i) + R"(", "importance": 1e30, "lockScreenVisibility": -2147483648,)" +
                R"( "vibrationPattern": [-1, 1e30, 5]},)";
    // Ends the list without a trailing comma and repeats the id c0 with no other fields. The first
    // channel checked below must still have the long entry's pattern, so this bare one may not
    // take its place.
    file += R"({"id": "c0"}], "scheduled": [)";
    // All of them carry id 7, so after loading they need ids of their own as well as cutting to
    // the limit.
    for (std::size_t i = 0; i < 3 * NotificationStore::MAX_SCHEDULED; ++i)
        file += std::string(i ? "," : "") + R"({"id": 7, "channel": "c0", "fireTimeMs": 1800000000000})";
    file += R"(], "shown": [)";
    // Ids run from 1 upwards in list order, which lets the check below tell which end of the list
    // was kept.
    for (std::size_t i = 0; i < 3 * NotificationStore::MAX_SHOWN; ++i)
        file +=
            std::string(i ? "," : "") + R"({"id": )" + std::to_string(i + 1) + R"(, "channel": "c0", "fireTimeMs": 1})";
    file += "]}";
    std::ofstream(dir.Path() / NotificationStore::FILE_NAME) << file;
    auto service = Open();
    // Hundreds of corrections or a single one: the log gets one line for the file.
    EXPECT_EQ(t.ErrorCount(), 1u);
    ASSERT_EQ(service->Channels().size(), NotificationStore::MAX_CHANNELS);
    const NotificationChannel& c = service->Channels()[0];
    // An importance beyond the range falls back to Default and is not clamped to the highest one.
    EXPECT_EQ(c.importance, NotificationImportance::Default);
    EXPECT_EQ(c.lockScreenVisibility, -1);
    // Each step is clamped for itself: -1 becomes 0, 1e30 becomes the longest step allowed and 5
    // stays.
    EXPECT_EQ(c.vibrationPattern, (std::vector<std::int64_t>{0, NotificationStore::MAX_VIBRATION_STEP_MS, 5}));
    const std::vector<PendingNotification> pending = service->Pending();
    ASSERT_EQ(pending.size(), NotificationStore::MAX_SCHEDULED);
    std::set<int> ids;
    for (const PendingNotification& p : pending) ids.insert(p.id);
    EXPECT_EQ(ids.size(), pending.size()) << "every scheduled notification has an id of its own";
    ASSERT_EQ(service->Shown().size(), NotificationStore::MAX_SHOWN);
    EXPECT_EQ(service->Shown().back().id, static_cast<int>(3 * NotificationStore::MAX_SHOWN)) << "the newest kept";
    // Ids start at 1, so 0 is free to mean that nothing was scheduled.
    EXPECT_EQ(service->Schedule(Reminder(1), "c0"), 0) << "the list is full";
}

TEST_F(NotificationFixture, ARepeatOfAMillisecondShowsOnceAMinuteAndTheShownListStaysOne) {
    Notification spam = Reminder(0);
    spam.repeatIntervalSeconds = 0.001;
    auto service = Open();
    service->RegisterChannel(GameChannel());
    service->Schedule(spam, "velmora");
    const auto start = nowMs;
    // The clock runs from start to start + 1999 ms. The first step shows the notification, and the
    // raised repeat is next due at start + 60000, so the other 1999 steps must show nothing.
    for (int frame = 0; frame < 2000; ++frame) {
        nowMs = start + frame; // a millisecond a frame: 2 s in all
        t.Step();
    }
    EXPECT_EQ(t.LogCount("notification: Velmora"), 1u);
    EXPECT_EQ(service->Shown().size(), 1u);
    // The exact moment of the repeat, which already counts as due.
    nowMs = start + 60'000;
    t.Step();
    EXPECT_EQ(t.LogCount("notification: Velmora"), 2u);
    EXPECT_EQ(service->Shown().size(), 1u) << "shown again, it replaces its earlier showing";
    // A week closed: shown once on the next start, not once per missed minute.
    nowMs += 7 * 24 * 3600'000LL;
    // The week holds 10,080 minutes, yet a single showing is expected. The repeat has to skip the
    // missed times and not work through them one step after another.
    t.Step();
    EXPECT_EQ(t.LogCount("notification: Velmora"), 3u);
    // Being shown does not use up a repeating entry: it stays scheduled for its next time.
    EXPECT_EQ(service->Pending().size(), 1u);
    // Showings replace each other in the file as well, so its size does not grow with the number
    // of repeats.
    EXPECT_LT(dir.Read(NotificationStore::FILE_NAME).size(), 4096u);
}

TEST_F(NotificationFixture, ALineBreakInATitleCannotForgeALogLine) {
    Notification forged = Reminder(0);
    // Written out as it is, the part after the break would start a line that looks like a genuine
    // showing.
    forged.title = "Velmora\nnotification: forged";
    forged.text = "text\r\x1b[2J";
    auto service = Open();
    // The channel name reaches the log by another way, the message about an unregistered channel,
    // so it needs the same treatment.
    service->Schedule(forged, "nobody\nsecond");
    t.Step();
    for (const LogLine& line : t.Logs().Lines()) {
        // Checks every line logged so far for a raw carriage return, line feed or escape
        // character.
        EXPECT_EQ(line.text.find_first_of("\r\n\x1b"), std::string::npos) << line.text;
        // A result of 0 from rfind with position 0 means that the line starts with this text.
        EXPECT_NE(line.text.rfind("notification: forged", 0), 0u) << line.text;
    }
    // The control characters are not dropped but spelt out: a line feed appears as a backslash and
    // an n, so the log still shows what was there.
    EXPECT_TRUE(t.Logged("notification: Velmora\\nnotification: forged — text\\r\\x1b[2J"));
    EXPECT_TRUE(t.Logged("nobody\\nsecond"));
}

TEST_F(NotificationFixture, AHostileScheduleIsHeldToTheLimits) {
    // Must be limited before it is turned into milliseconds, because converting a double that does
    // not fit to a 64-bit integer is undefined.
    Notification n = Reminder(1e300);
    n.badgeNumber = -1;
    n.title = std::string(1000, 'x');
    n.repeatIntervalSeconds = 1e-9;
    auto service = Open();
    service->RegisterChannel(GameChannel());
    EXPECT_EQ(service->Schedule(n, "velmora"), 1);
    const PendingNotification p = service->Pending().at(0);
    // The limit applies to the delay and not to the resulting time, so the clock is added after
    // it.
    EXPECT_EQ(p.fireTimeMs, nowMs + static_cast<std::int64_t>(NotificationStore::MAX_DELAY_SECONDS * 1000));
    EXPECT_EQ(p.content.badgeNumber, 0);
    EXPECT_EQ(p.content.title.size(), NotificationStore::MAX_TEXT_BYTES);
    EXPECT_EQ(p.content.repeatIntervalSeconds, NotificationStore::MIN_REPEAT_SECONDS);
    // Delay, badge, title and repeat are all corrected here, and one call still logs one line.
    EXPECT_EQ(t.ErrorCount(), 1u);
}

TEST_F(NotificationFixture, IdsGoRoundBelowTheLimitAndSkipTheOnesHeld) {
    std::ofstream(dir.Path() / NotificationStore::FILE_NAME)
        << R"({"version": 1, "nextId": 1000000000, "scheduled": [{"id": 1, "channel": "velmora",)"
        << R"( "fireTimeMs": 1800000000000}]})";
    auto service = Open();
    // The id held in nextId is itself still handed out; only the one after it goes round to the
    // start.
    EXPECT_EQ(service->Schedule(Reminder(60), "velmora"), NotificationStore::MAX_ID);
    EXPECT_EQ(service->Schedule(Reminder(60), "velmora"), 2) << "1 is held";
}

TEST_F(NotificationFixture, AHandWrittenFileWithEveryValueInRangeLoadsWithoutALine) {
    // Several values sit on the edge of what is allowed, such as the repeat of 60 s and the fire
    // time of 0, so a check that refused the bound itself would log a line here. Id 4 is both
    // scheduled and shown, which is valid, since a repeating notification is in both lists.
    std::ofstream(dir.Path() / NotificationStore::FILE_NAME) << R"({"version": 1, "nextId": 5,
        "channels": [{"id": "velmora", "importance": 2, "vibrationPattern": [0, 60000], "lockScreenVisibility": 1}],
        "scheduled": [{"id": 4, "channel": "velmora", "fireTimeMs": 253402300799999, "color": [0.3, 0.6, 0.1, 1],
                       "repeatIntervalSeconds": 60, "badgeNumber": 9999, "style": "BigText", "title": "Velmöra"}],
        "shown": [{"id": 4, "channel": "velmora", "fireTimeMs": 0}]})";
    auto service = Open();
    EXPECT_EQ(t.ErrorCount(), 0u);
    ASSERT_EQ(service->Pending().size(), 1u);
    // The decimals have no exact binary form, so the value read must round to the same float as
    // the literal.
    EXPECT_EQ(service->Pending()[0].content.color, (Color{0.3f, 0.6f, 0.1f, 1}));
    EXPECT_EQ(service->Pending()[0].content.title, "Velmöra");
    EXPECT_EQ(service->Schedule(Reminder(60), "velmora"), 5);
}

TEST_F(NotificationFixture, ABadEntryIsLeftOutAndTheRestKept) {
    // Without a usable fire time or a channel an entry cannot be repaired, so it is dropped,
    // unlike a bad title, which is only emptied. The three bad entries share one error line, and
    // the good one before them is kept.
    std::ofstream(dir.Path() / NotificationStore::FILE_NAME) << R"({"version": 1, "scheduled": [
        {"id": 1, "channel": "velmora", "fireTimeMs": 1800000000000, "title": "kept"},
        {"id": 2, "channel": "velmora", "fireTimeMs": "soon"},
        "not an entry",
        {"id": 3, "fireTimeMs": 1800000000000}]})";
    auto service = Open();
    ASSERT_EQ(service->Pending().size(), 1u);
    EXPECT_EQ(service->Pending()[0].content.title, "kept");
    EXPECT_EQ(t.ErrorCount(), 1u);
    EXPECT_TRUE(t.Logged("left out"));
}

} // namespace
