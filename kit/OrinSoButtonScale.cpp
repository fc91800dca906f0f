#include "kit/OrinSoButtonScale.h"

namespace Orin {

VELMORA_REGISTER(OrinSoButtonScale)

float OrinSoButtonScale::GetScale(ButtonAnimationEvent name) const {
    switch (name) {
    case ButtonAnimationEvent::First:
        return First_scale;
    case ButtonAnimationEvent::Idle:
        return Idle_scale;
    case ButtonAnimationEvent::Hover:
        return Hover_scale;
    case ButtonAnimationEvent::Down:
        return Down_scale;
    case ButtonAnimationEvent::Cancel:
        return Cancel_scale;
    case ButtonAnimationEvent::Click:
        return Click_scale;
    case ButtonAnimationEvent::Disable:
        return Disable_scale;
    default:
        return 1;
    }
}

std::int32_t OrinSoButtonScale::GetDuration(ButtonAnimationEvent name) const {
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

const OrinSoButtonScale& OrinSoButtonScale::Defaults() {
    static const OrinSoButtonScale kDefaults;
    return kDefaults;
}

} // namespace Orin
