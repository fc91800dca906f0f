// A notifications.json of hostile bytes in a scratch folder, loaded by the local notification service. Whatever
// the bytes: one error line at most for the file, every value held to its range, a file that is not kept moved
// aside byte for byte, and what the service writes back loads again without a complaint. Then one frame far in
// the future shows everything due, which must not overflow a fire time or grow the shown list.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzSupport.h"
#include "platform/core/World.h"
#include "platform/sdk/LocalNotificationService.h"
#include "platform/sdk/NotificationStore.h"

namespace {

namespace fs = std::filesystem;
using Platform::NotificationStore;

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    Fuzz::Broken("notifications fuzz", what, detail);
}

// Reads through stream buffer iterators, which skip no whitespace, and in binary mode, so the
// result can be compared byte for byte. A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Checks one notification against the store's limits; `list` only tells the failure message
// whether it was a scheduled or a shown one.
void CheckInRange(const Platform::PendingNotification& p, const char* list) {
    const Platform::Notification& n = p.content;
    if (p.id < 1 || p.id > NotificationStore::MAX_ID) Broken("an id out of range", list);
    if (p.fireTimeMs < 0 || p.fireTimeMs > NotificationStore::MAX_FIRE_TIME_MS)
        Broken("a fire time out of range", list);
    // A channel id must not be empty, while the names and texts below are held only to a longest
    // size, counted in bytes rather than characters.
    if (p.channelId.empty() || p.channelId.size() > NotificationStore::MAX_NAME_BYTES) Broken("a channel id", list);
    for (const std::string* text : {&n.title, &n.text, &n.intentData})
        if (text->size() > NotificationStore::MAX_TEXT_BYTES) Broken("a text too long", list);
    for (const std::string* name : {&n.smallIcon, &n.largeIcon, &n.group, &n.sortKey})
        if (name->size() > NotificationStore::MAX_NAME_BYTES) Broken("a name too long", list);
    if (n.badgeNumber < 0 || n.badgeNumber > NotificationStore::MAX_BADGE) Broken("a badge out of range", list);
    // Written as a negated range test so that NaN fails it too: both comparisons are false for
    // NaN, and the negation reports it. No repeat at all is accepted.
    if (n.repeatIntervalSeconds && !(*n.repeatIntervalSeconds >= NotificationStore::MIN_REPEAT_SECONDS &&
                                     *n.repeatIntervalSeconds <= NotificationStore::MAX_REPEAT_SECONDS))
        Broken("a repeat out of range", list);
    // The same negated form catches a NaN colour component; a notification without a colour
    // passes.
    if (n.color)
        for (float c : {n.color->r, n.color->g, n.color->b, n.color->a})
            if (!(c >= 0 && c <= 1)) Broken("a colour out of range", list);
}

void CheckInRange(const NotificationStore::Contents& contents) {
    if (contents.channels.size() > NotificationStore::MAX_CHANNELS) Broken("too many channels", "");
    if (contents.scheduled.size() > NotificationStore::MAX_SCHEDULED) Broken("too many scheduled", "");
    if (contents.shown.size() > NotificationStore::MAX_SHOWN) Broken("too many shown", "");
    // Ids must be unique among the scheduled notifications only; the shown ones are held to their
    // ranges but may repeat an id. insert().second is false when the id was already in the set.
    std::set<int> ids;
    for (const auto& p : contents.scheduled) {
        CheckInRange(p, "scheduled");
        if (!ids.insert(p.id).second) Broken("two scheduled notifications share an id", std::to_string(p.id));
    }
    for (const auto& p : contents.shown) CheckInRange(p, "shown");
    std::set<std::string> channelIds;
    for (const auto& c : contents.channels) {
        if (c.id.empty() || !channelIds.insert(c.id).second) Broken("a channel id empty or twice", c.id);
        if (c.vibrationPattern.size() > NotificationStore::MAX_VIBRATION_STEPS) Broken("a long vibration", c.id);
        for (std::int64_t ms : c.vibrationPattern)
            if (ms < 0 || ms > NotificationStore::MAX_VIBRATION_STEP_MS) Broken("a vibration step out of range", c.id);
        if (c.lockScreenVisibility < -1 || c.lockScreenVisibility > 1) Broken("a visibility out of range", c.id);
        // The accepted levels have a gap: 1 lies between 0 and 4 but is refused, so a plain range
        // test would not do.
        const int level = static_cast<int>(c.importance);
        if (level != 0 && level != 2 && level != 3 && level != 4) Broken("an importance that is no level", c.id);
    }
    if (contents.nextId < 1 || contents.nextId > NotificationStore::MAX_ID) Broken("the next id out of range", "");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::MakeScratch("notify");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Platform::World& world = Fuzz::QuietWorld();
    Fuzz::InputScope scope;
    Platform::Log& log = scope.Log();
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const fs::path file = Fuzz::FreshFile(NotificationStore::FILE_NAME, input);
    const fs::path& folder = Fuzz::Scratch();
    std::error_code error;

    // Declared outside the block and captured by reference, so assigning to it moves the service's
    // clock, and it outlives the service that reads it.
    std::int64_t nowMs = 1'800'000'000'000;
    {
        Platform::LocalNotificationService service(world, folder, [&] { return nowMs; });
        // Zero lines is fine for a file that was kept; one is the most a bad file may cause.
        if (log.ErrorCount() > 1) Broken("more than one error line for one file", std::to_string(log.ErrorCount()));
        // The copy exists only when the file was not kept, hence the exists test before its bytes
        // are compared with the input.
        const fs::path aside = folder / (std::string(NotificationStore::FILE_NAME) + NotificationStore::BROKEN_SUFFIX);
        if (fs::exists(aside, error) && ReadAll(aside) != input) Broken("the copy moved aside is not the file", "");
        // The 1 merely fills nextId, so this check tells nothing about that field; the contents
        // loaded at the end put it to the test.
        NotificationStore::Contents held{service.Channels(), service.Pending(), service.Shown(), 1};
        CheckInRange(held);

        Platform::Notification reminder;
        reminder.title = "Velmora";
        reminder.fireInSeconds = 60;
        // 0.001 seconds is one millisecond, exactly the gap between the two clock values set
        // below.
        reminder.repeatIntervalSeconds = 0.001;
        service.Schedule(reminder, "velmora");
        // Everything comes due at once, twice over.
        nowMs = NotificationStore::MAX_FIRE_TIME_MS - 1;
        world.Step();
        // The clock now stands at the largest fire time allowed, so a repeat interval added to it
        // would pass the limit unless the service holds it back.
        nowMs = NotificationStore::MAX_FIRE_TIME_MS;
        world.Step();
        if (service.Shown().size() > NotificationStore::MAX_SHOWN) Broken("the shown list grew past its bound", "");
    }
    // What the service wrote loads as it is.
    log.ClearLines();
    // The block above has ended, so the service is gone and this load sees only what it left on
    // disk. The log was cleared first because a complaint about the hostile input would otherwise
    // count against the rewritten file.
    const NotificationStore::Contents again = NotificationStore(folder).Load();
    if (log.ErrorCount() != 0) Broken("the file written back is not loaded cleanly", "");
    CheckInRange(again);
    return 0;
}
