// A button look that scales a placement uniformly to the per-state scale of its asset, over the state's
// duration. The transition runs as the look's own frame loop while it lasts; a new state arriving mid-way
// retargets the running loop from wherever the scale is.
#pragma once

#include "kit/IOrinButtonEventHandler.h"
#include "kit/OrinButton.h"
#include "kit/OrinSoButtonScale.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace Orin {

class OrinButtonSimpleScale : public Platform::Behaviour, public IOrinButtonEventHandler {
    VELMORA_COMPONENT(OrinButtonSimpleScale, Platform::Behaviour)
public:
    /// Empty: every state has scale 1 and 100 ms (First instant).
    Platform::Handle<OrinSoButtonScale> so;
    /// The object whose scale changes; empty means this one.
    Platform::Handle<Platform::SceneObject> scaleChangeTransform;
    float startScale = 1;
    float endScale = 1;
    bool transition = false;
    float duraiton = 0; // seconds
    float timeLeft = 0; // seconds

    OrinButton* Provider() const override { return mProvider.Get(); }
    void SetProvider(OrinButton* button) override { mProvider = button; }
    void OnStartEnterAnim(ButtonAnimationEvent state) override;
    void OnEventSend(ButtonAnimationEvent ev) override;
    void OnEventSend_ON_OFF(ButtonAnimationEvent) override {}

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("so", so);
        v("scaleChangeTransform", scaleChangeTransform);
    }

private:
    const OrinSoButtonScale& So() const;
    Platform::Placement& Target() const;
    void Apply(float t);

    Platform::Handle<OrinButton> mProvider;
};

} // namespace Orin
