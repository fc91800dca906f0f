// Per-state tint colour and duration of OrinButtonSimpleTint. A shared data asset: a component on an assets
// object of the scene, referenced by the looks that use it. Durations are milliseconds.
#pragma once

#include <string_view>

#include "kit/ButtonAnimationEvent.h"
#include "platform/core/Component.h"

namespace Orin {

class OrinSoButtonTint : public Platform::Component {
    VELMORA_COMPONENT(OrinSoButtonTint, Platform::Component)
public:
    // The state names and First's fixed duration, for tools.
    static constexpr std::string_view First = "First";
    static constexpr std::string_view Idle = "Idle";
    static constexpr std::string_view Hover = "Hover";
    static constexpr std::string_view Down = "Down";
    static constexpr std::string_view Cancel = "Cancel";
    static constexpr std::string_view Click = "Click";
    static constexpr std::string_view Disable = "Disable";
    static constexpr std::int32_t First_duration = 0;

    Platform::Color First_color = Platform::Color::White();
    std::int32_t Idle_duration = 100;
    Platform::Color Idle_color = Platform::Color::White();
    std::int32_t Hover_duration = 100;
    Platform::Color Hover_color = Platform::Color::White();
    std::int32_t Down_duration = 100;
    Platform::Color Down_color = Platform::Color::White();
    std::int32_t Cancel_duration = 100;
    Platform::Color Cancel_color = Platform::Color::White();
    std::int32_t Click_duration = 100;
    Platform::Color Click_color = Platform::Color::White();
    std::int32_t Disable_duration = 100;
    Platform::Color Disable_color = Platform::Color::White();

    /// (0, 0, 0, 0) for anything that is not one of the seven states.
    Platform::Color GetColor(ButtonAnimationEvent name) const;
    /// 0 for First (always instant), 100 for anything that is not one of the seven states.
    std::int32_t GetDuration(ButtonAnimationEvent name) const;

    /// The values of an asset with every field at its default (a look with no asset uses these).
    static const OrinSoButtonTint& Defaults();

    void Fields(Platform::FieldVisitor& v) override {
        v("First_color", First_color);
        v("Idle_duration", Idle_duration);
        v("Idle_color", Idle_color);
        v("Hover_duration", Hover_duration);
        v("Hover_color", Hover_color);
        v("Down_duration", Down_duration);
        v("Down_color", Down_color);
        v("Cancel_duration", Cancel_duration);
        v("Cancel_color", Cancel_color);
        v("Click_duration", Click_duration);
        v("Click_color", Click_color);
        v("Disable_duration", Disable_duration);
        v("Disable_color", Disable_color);
    }
};

} // namespace Orin
