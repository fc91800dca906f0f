// Per-state scale and duration of OrinButtonSimpleScale. A shared data asset: a component on an assets
// object of the scene, referenced by the looks that use it. Durations are milliseconds.
#pragma once

#include <string_view>

#include "kit/ButtonAnimationEvent.h"
#include "kit/OrinSoButtonStates.h"
#include "platform/core/Component.h"

namespace Orin {

class OrinSoButtonScale : public Platform::Component, public OrinSoButtonStates {
    VELMORA_COMPONENT(OrinSoButtonScale, Platform::Component)
public:
    float First_scale = 1;
    float Idle_scale = 1;
    float Hover_scale = 1;
    float Down_scale = 1;
    float Cancel_scale = 1;
    float Click_scale = 1;
    float Disable_scale = 1;

    /// 1 for anything that is not one of the seven states.
    float GetScale(ButtonAnimationEvent name) const;

    /// The values of an asset with every field at its default (a look with no asset uses these).
    static const OrinSoButtonScale& Defaults();

    void Fields(Platform::FieldVisitor& v) override {
        DurationFields(v);
        v("First_scale", First_scale);
        v("Idle_scale", Idle_scale);
        v("Hover_scale", Hover_scale);
        v("Down_scale", Down_scale);
        v("Cancel_scale", Cancel_scale);
        v("Click_scale", Click_scale);
        v("Disable_scale", Disable_scale);
    }
};

} // namespace Orin
