// Per-state tint colour and duration of OrinButtonSimpleTint. A shared data asset: a component on an assets
// object of the scene, referenced by the looks that use it. Durations are milliseconds.
#pragma once

#include <string_view>

#include "kit/ButtonAnimationEvent.h"
#include "kit/OrinSoButtonStates.h"
#include "platform/core/Component.h"

namespace Orin {

class OrinSoButtonTint : public Platform::Component, public OrinSoButtonStates {
    VELMORA_COMPONENT(OrinSoButtonTint, Platform::Component)
public:
    Platform::Color First_color = Platform::Color::White();
    Platform::Color Idle_color = Platform::Color::White();
    Platform::Color Hover_color = Platform::Color::White();
    Platform::Color Down_color = Platform::Color::White();
    Platform::Color Cancel_color = Platform::Color::White();
    Platform::Color Click_color = Platform::Color::White();
    Platform::Color Disable_color = Platform::Color::White();

    /// (0, 0, 0, 0) for anything that is not one of the seven states.
    Platform::Color GetColor(ButtonAnimationEvent name) const;

    /// The values of an asset with every field at its default (a look with no asset uses these).
    static const OrinSoButtonTint& Defaults();

    void Fields(Platform::FieldVisitor& v) override {
        DurationFields(v);
        v("First_color", First_color);
        v("Idle_color", Idle_color);
        v("Hover_color", Hover_color);
        v("Down_color", Down_color);
        v("Cancel_color", Cancel_color);
        v("Click_color", Click_color);
        v("Disable_color", Disable_color);
    }
};

} // namespace Orin
