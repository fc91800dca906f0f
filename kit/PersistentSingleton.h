// One instance for the whole run: it makes its object a root that survives scene loads. A later
// instance of the class switches its own object off.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace Orin {

template <class T>
class PersistentSingleton : public Platform::Behaviour {
    VELMORA_BASE(PersistentSingleton, Platform::Behaviour)

public:
    static T* Inst() {
        Platform::World* world = Platform::World::Current();
        if (!world) return nullptr;
        return static_cast<T*>(Slot(*world).GetObject());
    }

protected:
    virtual void OnSingletonAwake() = 0;
    virtual void OnSingletonDestroy() {}

    void OnCreate() final {
        Platform::HandleBase& slot = Slot(GetWorld());
        if (slot.GetObject()) {
            Owner().SetActive(false);
            return;
        }
        slot = Platform::HandleBase(static_cast<T*>(this));
        Owner().SetParent(nullptr, true);
        Owner().SetKeepOnLoad(true);
        OnSingletonAwake();
    }

    // The slot is not cleared: once this instance is destroyed the handle reads empty by itself.
    void OnDestroy() final { OnSingletonDestroy(); }

private:
    static Platform::HandleBase& Slot(Platform::World& world) {
        return world.SingletonSlot(Platform::TypeSlot<PersistentSingleton<T>>());
    }
};

} // namespace Orin
