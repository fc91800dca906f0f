/*
 * Looks up the tint stored for a button state and supplies one shared, all-default instance for
 * looks that have no asset.
 */
#include "kit/OrinSoButtonTint.h"

namespace Orin {

VELMORA_REGISTER(OrinSoButtonTint)

Platform::Color OrinSoButtonTint::GetColor(ButtonAnimationEvent name) const {
    switch (name) {
    case ButtonAnimationEvent::First:
        return First_color;
    case ButtonAnimationEvent::Idle:
        return Idle_color;
    case ButtonAnimationEvent::Hover:
        return Hover_color;
    case ButtonAnimationEvent::Down:
        return Down_color;
    case ButtonAnimationEvent::Cancel:
        return Cancel_color;
    case ButtonAnimationEvent::Click:
        return Click_color;
    case ButtonAnimationEvent::Disable:
        return Disable_color;
    default:
        // Transparent black, distinct from the white that an unset field holds.
        return Platform::Color::Clear();
    }
}

const OrinSoButtonTint& OrinSoButtonTint::Defaults() {
    // Built on the first call, then shared by later callers.
    static const OrinSoButtonTint kDefaults;
    return kDefaults;
}

} // namespace Orin
