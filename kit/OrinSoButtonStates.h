// What the per-state button assets share: the state names, the per-state durations in milliseconds and
// their look-up. Each asset adds its own value per state (a scale, a colour).
#pragma once

#include <cstdint>
#include <string_view>

#include "kit/ButtonAnimationEvent.h"
#include "platform/core/Fields.h"

namespace Orin {

class OrinSoButtonStates {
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

    std::int32_t Idle_duration = 100;
    std::int32_t Hover_duration = 100;
    std::int32_t Down_duration = 100;
    std::int32_t Cancel_duration = 100;
    std::int32_t Click_duration = 100;
    std::int32_t Disable_duration = 100;

    /// 0 for First (always instant), 100 for anything that is not one of the seven states.
    std::int32_t GetDuration(ButtonAnimationEvent name) const {
        switch (name) {
        case ButtonAnimationEvent::First:
            return First_duration;
        case ButtonAnimationEvent::Idle:
            return Idle_duration;
        case ButtonAnimationEvent::Hover:
            return Hover_duration;
        case ButtonAnimationEvent::Down:
            return Down_duration;
        case ButtonAnimationEvent::Cancel:
            return Cancel_duration;
        case ButtonAnimationEvent::Click:
            return Click_duration;
        case ButtonAnimationEvent::Disable:
            return Disable_duration;
        default:
            return 100;
        }
    }

protected:
    void DurationFields(Platform::FieldVisitor& v) {
        v("Idle_duration", Idle_duration);
        v("Hover_duration", Hover_duration);
        v("Down_duration", Down_duration);
        v("Cancel_duration", Cancel_duration);
        v("Click_duration", Click_duration);
        v("Disable_duration", Disable_duration);
    }
};

} // namespace Orin
