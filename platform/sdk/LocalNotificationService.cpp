/*
 * Keeps channels, scheduled and shown notifications in one contents object and hands the whole of
 * it to the store after a change. The constructor loads it and joins the world's systems; OnInput
 * then moves due entries to the shown list and puts repeating ones back. The scheduled list must
 * stay sorted by fire time, because OnInput looks at its front alone to see whether anything is
 * due.
 */
#include "platform/sdk/LocalNotificationService.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/LogText.h"

namespace Platform {

namespace {

// Stable, so notifications due at the same moment keep their order.
void SortByFireTime(std::vector<PendingNotification>& list) {
    std::stable_sort(list.begin(), list.end(), [](const PendingNotification& a, const PendingNotification& b) {
        return a.fireTimeMs < b.fireTimeMs;
    });
}

} // namespace

// mContents is loaded through mStore, so mStore must stay declared before it: members are
// initialized in declaration order.
LocalNotificationService::LocalNotificationService(World& world, const std::filesystem::path& dataDir, WallClock clock)
    : mWorld(world), mStore(dataDir), mClock(std::move(clock)), mContents(mStore.Load()) {
    SortByFireTime(mContents.scheduled);
    mWorld.AddSystem(*this);
}

// mWorld is a reference, so the world must outlive this service.
LocalNotificationService::~LocalNotificationService() { mWorld.RemoveSystem(*this); }

void LocalNotificationService::Save() { mStore.Save(mContents); }

void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
    NotificationChannel held = channel;
    if (NotificationStore::Clamp(held) > 0)
        LogError("notifications: channel \"{0}\" has values out of range; they were corrected", LogSafe(held.id));
    // The search uses the id after clamping, so registering an overlong id again finds the channel
    // stored under its cut form.
    auto it = std::find_if(mContents.channels.begin(), mContents.channels.end(),
                           [&](const NotificationChannel& c) { return c.id == held.id; });
    // Tested before the limit: an update adds no entry and works on a full list too.
    if (it != mContents.channels.end()) {
        *it = std::move(held);
    } else if (mContents.channels.size() >= NotificationStore::MAX_CHANNELS) {
        LogError("notifications: channel \"{0}\" refused: {1} channels are registered already", LogSafe(held.id),
                 NotificationStore::MAX_CHANNELS);
        return;
    } else {
        mContents.channels.push_back(std::move(held));
    }
    Save();
}

void LocalNotificationService::CancelAllScheduled() {
    if (mContents.scheduled.empty()) return;
    mContents.scheduled.clear();
    Save();
}

void LocalNotificationService::CancelAllShown() {
    if (mContents.shown.empty()) return;
    mContents.shown.clear();
    Save();
}

int LocalNotificationService::Schedule(const Notification& notification, std::string_view channelId) {
    PendingNotification pending;
    pending.channelId = std::string(channelId);
    pending.content = notification;
    if (NotificationStore::Clamp(pending.content) > 0)
        LogError("notifications: \"{0}\" has values out of range; they were corrected", LogSafe(pending.content.title));
    if (mContents.scheduled.size() >= NotificationStore::MAX_SCHEDULED) {
        LogError("notifications: \"{0}\" refused: {1} notifications are scheduled already",
                 LogSafe(pending.content.title), NotificationStore::MAX_SCHEDULED);
        return 0;
    }
    const bool known = std::any_of(mContents.channels.begin(), mContents.channels.end(),
                                   [&](const NotificationChannel& c) { return c.id == channelId; });
    if (!known)
        LogError("notifications: channel \"{0}\" is not registered; scheduled on it all the same", LogSafe(channelId));
    // Taken after the limit check, so a refused call uses up no id. Ids start at 1, which leaves 0
    // to mean refused.
    pending.id = NotificationStore::TakeId(mContents);
    pending.fireTimeMs = NotificationStore::FireTimeAfter(mClock(), pending.content.fireInSeconds);
    const int id = pending.id;
    mContents.scheduled.push_back(std::move(pending));
    SortByFireTime(mContents.scheduled);
    Save();
    return id;
}

void LocalNotificationService::OnInput() {
    if (mContents.scheduled.empty()) return;
    // Fire times are held to 1970 .. year 9999, and so is "now": the steps below cannot overflow.
    const std::int64_t now = std::clamp<std::int64_t>(mClock(), 0, NotificationStore::MAX_FIRE_TIME_MS);
    // The front is the earliest, so if it is not due nothing is, and the step ends without a file
    // write.
    if (mContents.scheduled.front().fireTimeMs > now) return;
    std::vector<PendingNotification> later;
    for (PendingNotification& p : mContents.scheduled) {
        if (p.fireTimeMs > now) {
            later.push_back(std::move(p));
            continue;
        }
        LogInfo("notification: {0} — {1}", LogSafe(p.content.title), LogSafe(p.content.text));
        // AddShown takes its entry by value, so p is still whole for the repeat below, and both
        // copies share one id.
        NotificationStore::AddShown(mContents, p);
        // Shown once however many steps were missed while the game was closed; then at the next step ahead.
        if (const std::int64_t step = NotificationStore::RepeatStepMs(p.content); step > 0) {
            // The division counts the steps already passed and the + 1 goes beyond now. Fired at
            // 1,000,000 with a step of 60,000 and now 1,150,000: 150,000 / 60,000 = 2, so next is
            // 1,000,000 + 3 * 60,000 = 1,180,000.
            const std::int64_t next = p.fireTimeMs + ((now - p.fireTimeMs) / step + 1) * step;
            // A repeat that would land past the limit ends here, as the entry is not kept.
            if (next <= NotificationStore::MAX_FIRE_TIME_MS) {
                p.fireTimeMs = next;
                later.push_back(std::move(p));
            }
        }
    }
    mContents.scheduled = std::move(later);
    SortByFireTime(mContents.scheduled);
    Save();
}

} // namespace Platform
