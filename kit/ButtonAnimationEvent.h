// One bit per button state or event. A 32-bit flags value: look components hold masks of them.
#pragma once

#include <cstdint>

#include "platform/core/Enum.h"

namespace Orin {

enum class ButtonAnimationEvent : std::int32_t {
    First = 2,     // the look before anything else; applied instantly before every entrance
    Idle = 4,      // at rest, interactive
    Hover = 8,     // pointer over the button
    Down = 16,     // pressed
    Cancel = 32,   // a drag began on the button
    Click = 64,    // released after a press
    Disable = 128, // not interactive
    ON = 256,      // toggle or radio switched on
    OFF = 512,     // toggle or radio switched off
};
VELMORA_ENUM_NAMES(ButtonAnimationEvent, {2, "First"}, {4, "Idle"}, {8, "Hover"}, {16, "Down"}, {32, "Cancel"},
                   {64, "Click"}, {128, "Disable"}, {256, "ON"}, {512, "OFF"})

constexpr ButtonAnimationEvent operator|(ButtonAnimationEvent a, ButtonAnimationEvent b) {
    return static_cast<ButtonAnimationEvent>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr ButtonAnimationEvent operator&(ButtonAnimationEvent a, ButtonAnimationEvent b) {
    return static_cast<ButtonAnimationEvent>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr ButtonAnimationEvent operator~(ButtonAnimationEvent a) {
    return static_cast<ButtonAnimationEvent>(~static_cast<std::int32_t>(a));
}
/// True when `ev` has no bit outside `mask`.
constexpr bool IsWithin(ButtonAnimationEvent ev, ButtonAnimationEvent mask) {
    return (static_cast<std::int32_t>(ev) & ~static_cast<std::int32_t>(mask)) == 0;
}

} // namespace Orin
