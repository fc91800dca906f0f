// Base of components that act on a placement chosen in scene data, or on their own when none is chosen.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Placement.h"
#include "platform/core/SceneObject.h"

namespace Orin {

class IAutoTransformHandler {
public:
    virtual ~IAutoTransformHandler() = default;
    virtual Platform::Placement& HandlingTransfrom() const = 0;
    virtual void SetHandlingTransfrom(Platform::SceneObject* object) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

/// Abstract: not registered as a scene type of its own.
class AutoTransformHandler : public Platform::Behaviour, public IAutoTransformHandler {
public:
    Platform::Handle<Platform::SceneObject> _HandlingTransfrom;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("_HandlingTransfrom", _HandlingTransfrom);
    }

    /// The configured placement, or this component's own.
    Platform::Placement& HandlingTransfrom() const override {
        const Platform::SceneObject* o = _HandlingTransfrom.Get();
        return o ? o->Place() : Place();
    }
    void SetHandlingTransfrom(Platform::SceneObject* object) override { _HandlingTransfrom = object; }
    bool Enabled() const override { return Behaviour::Enabled(); }
    void SetEnabled(bool enabled) override { Behaviour::SetEnabled(enabled); }

    /// What resetting the component in an editor does: point at its own placement.
    void Reset() { _HandlingTransfrom = &Owner(); }
};

} // namespace Orin
