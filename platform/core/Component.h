// Components: the pieces of behaviour and data attached to scene objects.
//
// Lifecycle, called by the world (a hook sees what the line says exists):
//   OnCreate   once, when the object is first active in the hierarchy (scene references are resolved; other
//              objects of the same scene may not have run OnCreate yet)
//   OnEnable   each time the component becomes live (object active in the hierarchy and component enabled)
//   OnStart    once, at the start of the first frame in which the component is live (every object of the
//              scene has run OnCreate)
//   OnUpdate / OnLateUpdate   every frame while live — only for classes that override them
//   OnDisable  each time the component stops being live (also before it is destroyed)
//   OnDestroy  once, when destroyed at the end of the frame (only when OnCreate ran)
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Fields.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeInfo.h"

namespace Platform {

class Placement;
class SceneObject;

class Component : public Object {
public:
    using VelmoraSelf = Component;
    /// The root of every component type's chain of bases (abstract: never made from scene data).
    static const TypeInfo& StaticType();
    static const TypeInfo* const VelmoraType;
    virtual const TypeInfo& Type() const = 0;
    /// Scene-data fields; derived classes call their base first.
    virtual void Fields(FieldVisitor& visitor);

    SceneObject& Owner() const { return *mOwner; }
    Placement& Place() const;
    const std::string& Name() const;

    /// Enabled flag; only behaviours can be switched off, plain components are always enabled.
    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object active in the hierarchy: receiving frame hooks.
    bool IsLive() const { return mLive; }

    /// Runs `routine` with this component as host: at once up to its first wait, then from the world's frame.
    /// It stops when the host's object is deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    /// A frame-based task: like a routine, but cancelled only when this component is destroyed.
    RoutineId StartTask(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// Calls the registered operation `name` of this component after `seconds` of game time.
    void Invoke(std::string_view name, float seconds);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Hooks (see the table at the top).
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    /// Behaviours pass true: only they have a switchable enabled flag.
    explicit Component(bool switchable = false) : mSwitchable(switchable) {}

private:
    friend class World;
    friend class SceneObject;
    friend class RoutineScheduler;
    SceneObject* mOwner = nullptr;
    bool mSwitchable;
    bool mEnabled = true;
    bool mCreated = false;
    bool mStarted = false;
    bool mLive = false;
    bool mStartQueued = false;
    std::int32_t mTickIndex = -1;
    std::int32_t mLateTickIndex = -1;
    std::uint32_t mRoutineCount = 0;
};

/// A component with an enabled flag: the base of game controllers and widgets.
class Behaviour : public Component {
public:
    using Super = Component;
    using VelmoraSelf = Behaviour;
    static const TypeInfo& StaticType();
    static const TypeInfo* const VelmoraType;
    Behaviour() : Component(true) {}
    void Fields(FieldVisitor& visitor) override;
};

} // namespace Platform
