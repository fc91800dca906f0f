/*
 * Maps a button event to its scale and supplies one shared set of default values for looks without
 * an asset.
 */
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
    // Combined flags match no single case and land here as well.
    default:
        return 1;
    }
}

const OrinSoButtonScale& OrinSoButtonScale::Defaults() {
    // Built once on the first call and kept until program exit, so callers can hold the returned
    // reference.
    static const OrinSoButtonScale kDefaults;
    return kDefaults;
}

} // namespace Orin
