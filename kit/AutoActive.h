// Switches other objects on and off as this component is enabled and disabled.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

namespace Orin {

class AutoActive : public Platform::Behaviour {
    VELMORA_COMPONENT(AutoActive, Platform::Behaviour)
public:
    using ObjectList = std::vector<Platform::Handle<Platform::SceneObject>>;

    /// Shown / hidden when enabled.
    ObjectList activeArray;
    ObjectList inactiveArray;
    /// Shown / hidden when disabled.
    ObjectList activeArrayOnDisable;
    ObjectList inactiveArrayOnDisable;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("activeArray", activeArray);
        v("inactiveArray", inactiveArray);
        v("activeArrayOnDisable", activeArrayOnDisable);
        v("inactiveArrayOnDisable", inactiveArrayOnDisable);
    }

    void SwawpActive() { activeArray.swap(activeArrayOnDisable); }
    void SwawpInactive() { inactiveArray.swap(inactiveArrayOnDisable); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetAll(const ObjectList& list, const char* listName, bool active);
};

} // namespace Orin
