// A quick "pop" of an object: it swells and springs back to its own size with an overshoot. Decoration only,
// bound in scene data to a press ("Pop") or played each time the object is shown; nothing waits for it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

namespace Orin {

class PopScale : public Platform::Behaviour {
    VELMORA_COMPONENT(PopScale, Platform::Behaviour)
public:
    /// What pops; its own object when unset.
    Platform::Handle<Platform::SceneObject> target;
    /// The peak size, as a multiple of the target's own.
    float scale = 1.2f;
    /// Seconds up to the peak, then back with an overshoot.
    float rise = 0.08f;
    float settle = 0.3f;
    /// Pop each time the object becomes live, after `delay` seconds (a row of stars one after another).
    bool popOnEnable = false;
    float delay = 0;

    void Fields(Platform::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void Pop();

private:
    Platform::SceneObject* Target();
    void Apply(float factor);

    Platform::Vec3 mRest{1, 1, 1};
    /// Seconds into the running pop; negative while it waits its delay.
    float mTime = 0;
    bool mRunning = false;
    bool mHasRest = false;
    bool mPending = false;
};

} // namespace Orin
