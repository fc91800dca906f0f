/*
 * Each pending delay is a record holding the seconds left and the routine waiting for them.
 * Enabling starts routines for paused records, and disabling stops them and books the time used. A
 * routine that runs out drops its own record, then hides or destroys the object.
 */
#include "kit/AutoDestroyObject.h"

#include <algorithm>

#include "kit/EX_SceneObject.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace Orin {

VELMORA_REGISTER_WITH(AutoDestroyObject,
                      [](auto& t) { t.Operation("AutoDestroySec", &AutoDestroyObject::SetAutoDestroySec); })

void AutoDestroyObject::SetAutoDestroySec(float seconds) {
    autoDestroy_sec = seconds;
    Add(seconds);
    // When not live, the new record stays paused until the next OnEnable.
    if (IsLive()) Resume(mCountdowns.back());
}

void AutoDestroyObject::OnCreate() {
    // Started by the OnEnable that follows (or by a later one, when created disabled).
    if (autoDestroy_sec > 0) Add(autoDestroy_sec);
}

void AutoDestroyObject::OnEnable() {
    for (Countdown& c : mCountdowns)
        if (c.routine == 0) Resume(c);
}

void AutoDestroyObject::OnDisable() {
    const double now = GetWorld().GetClock().time;
    for (Countdown& c : mCountdowns) {
        if (c.routine == 0) continue;
        // A deactivated object has had its routines stopped already; a disabled component has not.
        StopRoutine(c.routine);
        c.routine = 0;
        // With 5 seconds left, resumed at time 10 and disabled at 12, 3 remain.
        c.remaining = std::max(0.0f, c.remaining - static_cast<float>(now - c.resumedAt));
    }
}

void AutoDestroyObject::Add(float seconds) { mCountdowns.push_back({mNextId++, seconds}); }

void AutoDestroyObject::Resume(Countdown& countdown) {
    countdown.resumedAt = GetWorld().GetClock().time;
    // The routine gets the id, not a reference, because adding or erasing records can move them
    // within the vector while it waits.
    const std::uint64_t id = countdown.id;
    const float seconds = countdown.remaining;
    countdown.routine = StartRoutine(Co_Countdown(id, seconds));
}

Platform::Routine AutoDestroyObject::Co_Countdown(std::uint64_t id, float seconds) {
    co_await Platform::WaitSeconds{seconds};
    // Erased first, so that an OnDisable set off by the hiding or destroying finds no record of
    // this routine and does not stop it.
    std::erase_if(mCountdowns, [id](const Countdown& c) { return c.id == id; });
    if (JustInactive) {
        EX_SceneObject::SetActiveSelf(*this, false);
    } else {
        EX_SceneObject::DestroyInstance(*this);
    }
}

} // namespace Orin
