// Per-state scale and duration of OrinButtonSimpleScale. A shared data asset: a component on an assets
// object of the scene, referenced by the looks that use it. Durations are milliseconds.
#pragma once

#include <string_view>

#include "kit/ButtonAnimationEvent.h"
#include "platform/core/Component.h"

namespace Orin {

class OrinSoButtonScale : public Platform::Component {
    VELMORA_COMPONENT(OrinSoButtonScale, Platform::Component)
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

    float First_scale = 1;
    std::int32_t Idle_duration = 100;
    float Idle_scale = 1;
    std::int32_t Hover_duration = 100;
    float Hover_scale = 1;
    std::int32_t Down_duration = 100;
    float Down_scale = 1;
    std::int32_t Cancel_duration = 100;
    float Cancel_scale = 1;
    std::int32_t Click_duration = 100;
    float Click_scale = 1;
    std::int32_t Disable_duration = 100;
    float Disable_scale = 1;

    /// 1 for anything that is not one of the seven states.
    float GetScale(ButtonAnimationEvent name) const;
    /// 0 for First (always instant), 100 for anything that is not one of the seven states.
    std::int32_t GetDuration(ButtonAnimationEvent name) const;

    /// The values of an asset with every field at its default (a look with no asset uses these).
    static const OrinSoButtonScale& Defaults();

    void Fields(Platform::FieldVisitor& v) override {
        v("First_scale", First_scale);
        v("Idle_duration", Idle_duration);
        v("Idle_scale", Idle_scale);
        v("Hover_duration", Hover_duration);
        v("Hover_scale", Hover_scale);
        v("Down_duration", Down_duration);
        v("Down_scale", Down_scale);
        v("Cancel_duration", Cancel_duration);
        v("Cancel_scale", Cancel_scale);
        v("Click_duration", Click_duration);
        v("Click_scale", Click_scale);
        v("Disable_duration", Disable_duration);
        v("Disable_scale", Disable_scale);
    }
};

} // namespace Orin
