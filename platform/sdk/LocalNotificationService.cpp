/*
 * Keeps channels, scheduled and shown notifications in mContents, loaded once at construction and
 * saved after changes. Schedule turns a delay into an absolute time, and OnInput, run by the world
 * as a frame system, moves due entries to the shown list and sets repeating ones to their next
 * time. The scheduled list must stay sorted by fire time, because OnInput looks at its front to
 * decide whether there is work.
 */
#include "platform/sdk/LocalNotificationService.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace Platform {

namespace {

// A stable sort, so notifications due at the same millisecond keep their existing order.
void SortByFireTime(std::vector<PendingNotification>& list) {
    std::stable_sort(list.begin(), list.end(), [](const PendingNotification& a, const PendingNotification& b) {
        return a.fireTimeMs < b.fireTimeMs;
    });
}

std::int64_t SecondsToMs(double seconds) {
    // Negative, NaN or absurd delays fire at once rather than overflow.
    if (!(seconds > 0)) return 0;
    // Delays are capped at 1e12 seconds; the resulting 1e15 milliseconds fit easily in 64 bits.
    return static_cast<std::int64_t>(std::llround(std::min(seconds, 1e12) * 1000.0));
}

} // namespace

LocalNotificationService::LocalNotificationService(World& world, const std::filesystem::path& dataDir, WallClock clock)
    : mWorld(world), mStore(dataDir), mClock(std::move(clock)), mContents(mStore.Load()) {
    // The order in the file is not relied on.
    SortByFireTime(mContents.scheduled);
    mWorld.AddSystem(*this);
}

LocalNotificationService::~LocalNotificationService() { mWorld.RemoveSystem(*this); }

void LocalNotificationService::Save() { mStore.Save(mContents); }

void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
    auto it = std::find_if(mContents.channels.begin(), mContents.channels.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (it != mContents.channels.end())
        *it = channel;
    else
        mContents.channels.push_back(channel);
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
    const bool known = std::any_of(mContents.channels.begin(), mContents.channels.end(),
                                   [&](const NotificationChannel& c) { return c.id == channelId; });
    if (!known) LogError("notifications: channel \"{0}\" is not registered; scheduled on it all the same", channelId);
    PendingNotification pending;
    pending.id = mContents.nextId++;
    pending.channelId = std::string(channelId);
    pending.content = notification;
    pending.fireTimeMs = mClock() + SecondsToMs(notification.fireInSeconds);
    mContents.scheduled.push_back(std::move(pending));
    SortByFireTime(mContents.scheduled);
    Save();
    // `pending` has been moved from, so its id is worked out from the counter.
    return mContents.nextId - 1;
}

void LocalNotificationService::OnInput() {
    if (mContents.scheduled.empty()) return;
    const std::int64_t now = mClock();
    // The front is the earliest, so the usual frame ends here without touching the file.
    if (mContents.scheduled.front().fireTimeMs > now) return;
    std::vector<PendingNotification> later;
    for (PendingNotification& p : mContents.scheduled) {
        if (p.fireTimeMs > now) {
            later.push_back(std::move(p));
            continue;
        }
        LogInfo("notification: {0} — {1}", p.content.title, p.content.text);
        // A copy taken before the fire time moves on, so the shown entry keeps the time it was
        // due.
        mContents.shown.push_back(p);
        if (const auto& repeat = p.content.repeatIntervalSeconds; repeat && *repeat > 0) {
            // An interval under half a millisecond rounds to 0; at least 1 keeps the division
            // below valid.
            const std::int64_t step = std::max<std::int64_t>(1, SecondsToMs(*repeat));
            // Jumps past every missed repeat to the first time after now, so a long pause shows
            // one notification: due at 1000, step 500, now 2200 gives (1200 / 500 + 1) * 500 =
            // 1500, hence 2500.
            p.fireTimeMs += ((now - p.fireTimeMs) / step + 1) * step;
            later.push_back(std::move(p));
        }
    }
    mContents.scheduled = std::move(later);
    SortByFireTime(mContents.scheduled);
    Save();
}

} // namespace Platform
