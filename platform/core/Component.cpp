/*
 * Gives Component and Behaviour their type records and forwards routine and timed-call requests to
 * the world. Field visits and direct calls both change the enabled flag through SetEnabled, which
 * has the world refresh the component's live state unless its object is still staged. Place, Name
 * and StartRoutine go through the owner, so the component must be attached to an object before
 * they are called.
 */
#include "platform/core/Component.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace Platform {

const TypeInfo& Component::StaticType() {
    static const TypeInfo info("Component", nullptr, false, false, nullptr);
    return info;
}

const TypeInfo& Behaviour::StaticType() {
    static const TypeInfo info("Behaviour", nullptr, false, false, &Component::StaticType());
    return info;
}

// Each record is a local static built on first use, and Behaviour's pulls in Component's, so the
// initialisation order of these pointers does not matter.
const TypeInfo* const Component::VelmoraType = &Component::StaticType();
const TypeInfo* const Behaviour::VelmoraType = &Behaviour::StaticType();

void Component::Fields(FieldVisitor&) {}

void Behaviour::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    // The enabled flag is scene data of every behaviour.
    bool enabled = Enabled();
    visitor("enabled", enabled);
    if (enabled != Enabled()) SetEnabled(enabled);
}

Placement& Component::Place() const { return mOwner->Place(); }
const std::string& Component::Name() const { return mOwner->Name(); }

void Component::SetEnabled(bool enabled) {
    if (!mSwitchable || mEnabled == enabled) return;
    mEnabled = enabled;
    // While the object is staged, as during Instantiate, only the flag is stored.
    if (mOwner && !mOwner->mStaged) GetWorld().RefreshLive(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!mOwner->ActiveInHierarchy()) {
        GetWorld().GetLog().Error(Format("A routine could not start: '{0}' is inactive", mOwner->Path()));
        return 0;
    }
    return GetWorld().Routines().Start(*this, std::move(routine), false);
}

// Unlike StartRoutine, this does not require an active object.
RoutineId Component::StartTask(Routine routine) { return GetWorld().Routines().Start(*this, std::move(routine), true); }
void Component::StopRoutine(RoutineId id) { GetWorld().Routines().Stop(id); }
void Component::StopAllRoutines() { GetWorld().Routines().StopAllOf(*this, false); }

void Component::Invoke(std::string_view name, float seconds) { GetWorld().Invoke(*this, name, seconds); }
void Component::CancelInvoke(std::string_view name) { GetWorld().CancelInvoke(*this, name); }
void Component::CancelInvoke() { GetWorld().CancelInvoke(*this, {}); }
bool Component::IsInvoking(std::string_view name) const { return GetWorld().IsInvoking(*this, name); }

} // namespace Platform
