// One instance per scene in a per-world, per-class slot read through Inst(). Every game controller
// derives from it. The slot is claimed when the component is created (its object first active) and
// emptied when that instance is destroyed, so the next scene's instance takes it over.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace Orin {

template <class T>
class SceneSingleton : public Platform::Behaviour {
    VELMORA_BASE(SceneSingleton, Platform::Behaviour)

public:
    /// The instance holding the slot in the current world, or null.
    static T* Inst() {
        Platform::World* world = Platform::World::Current();
        if (!world) return nullptr;
        return static_cast<T*>(Slot(*world).GetObject());
    }
    static T* Ins() { return Inst(); }

protected:
    /// Creation-time initialisation of the instance that claimed the slot.
    virtual void OnSingletonAwake() = 0;
    virtual void OnSingletonDestroy() {}

    void OnCreate() final {
        Platform::HandleBase& slot = Slot(GetWorld());
        // A duplicate stays in the scene, inert: it neither registers nor runs its awake hook.
        if (slot.GetObject()) return;
        slot = Platform::HandleBase(static_cast<T*>(this));
        OnSingletonAwake();
    }

    void OnDestroy() final {
        OnSingletonDestroy();
        // Only the holder empties the slot; a destroyed duplicate must not orphan the live instance.
        Platform::HandleBase& slot = Slot(GetWorld());
        if (slot.GetObject() == this) slot.Reset();
    }

private:
    static Platform::HandleBase& Slot(Platform::World& world) {
        return world.SingletonSlot(Platform::TypeSlot<SceneSingleton<T>>());
    }
};

} // namespace Orin
