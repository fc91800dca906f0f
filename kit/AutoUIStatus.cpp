/*
 * Switches statuses by index: the overloads taking a name look up the index and forward to the
 * integer ones, which check it before touching anything. Both then deactivate the current status,
 * but only activation moves the current index.
 */
#include "kit/AutoUIStatus.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Orin {

// The casts pick the integer overloads, since the bare method names would be ambiguous.
VELMORA_REGISTER_WITH(AutoUIStatus, [](auto& t) {
    t.Operation("ActivateStatus", static_cast<void (AutoUIStatus::*)(std::int32_t)>(&AutoUIStatus::ActivateStatus));
    t.Operation("DeActivateStatus", static_cast<void (AutoUIStatus::*)(std::int32_t)>(&AutoUIStatus::DeActivateStatus));
})

void AutoUIStatus::OnStart() {
    // With an empty list this ends in the log of Known.
    if (activateAtStart) ActivateStatus(0);
}

bool AutoUIStatus::Known(std::int32_t id, const char* operation) const {
    // With three statuses, ids 0 to 2 pass.
    if (id >= 0 && static_cast<std::size_t>(id) < statusList.size()) return true;
    Platform::LogError("AutoUIStatus.{0} on '{1}': there is no status {2} (the list has {3}); nothing changes",
                       operation, Owner().Path(), id, statusList.size());
    return false;
}

std::int32_t AutoUIStatus::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < statusList.size(); ++i)
        if (statusList[i].StatusName == name) return static_cast<std::int32_t>(i);
    return -1;
}

void AutoUIStatus::DeactivateCurrent() {
    // Skips both the initial -1 and an index left beyond the end if the list has become shorter.
    if (_currentStatus >= 0 && static_cast<std::size_t>(_currentStatus) < statusList.size())
        statusList[static_cast<std::size_t>(_currentStatus)].Deactivate();
}

void AutoUIStatus::ActivateStatus(std::int32_t id) {
    if (!Known(id, "ActivateStatus")) return;
    // Activating the status that is already current therefore deactivates it and activates it
    // again.
    DeactivateCurrent();
    statusList[static_cast<std::size_t>(id)].Activate();
    _currentStatus = id;
}

void AutoUIStatus::ActivateStatus(std::string_view name) {
    if (const std::int32_t id = IndexOf(name); id >= 0) ActivateStatus(id);
}

void AutoUIStatus::DeActivateStatus(std::int32_t id) {
    if (!Known(id, "DeActivateStatus")) return;
    DeactivateCurrent();
    statusList[static_cast<std::size_t>(id)].Deactivate();
}

void AutoUIStatus::DeActivateStatus(std::string_view name) {
    // An unknown name stops here without a log, unlike an index outside the list.
    if (const std::int32_t id = IndexOf(name); id >= 0) DeActivateStatus(id);
}

} // namespace Orin
