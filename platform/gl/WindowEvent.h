// What the window hears from the operating system, in our own words: the system's events are translated
// into these at the door, so that what follows (input, pause, ads) is plain code that tests can drive.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace Platform {

enum class WindowEventKind : std::uint8_t {
    MouseDown,
    MouseMove,
    MouseUp,
    TouchDown,
    TouchMove,
    TouchUp,
    KeyDown,
    KeyUp,
    /// Minimised, or sent to the background by the system.
    Minimized,
    Restored,
    FocusLost,
    Resized,
    Quit,
};

struct WindowEvent {
    WindowEventKind kind = WindowEventKind::Quit;
    /// Mouse: window points from the top-left corner. Touch: 0..1 of the window from the top-left.
    Vec2 position{0, 0};
    Key key = Key::None;
    std::int64_t finger = 0;

    static WindowEvent Mouse(WindowEventKind kind, Vec2 windowPoint) { return {kind, windowPoint, Key::None, 0}; }
    static WindowEvent Touch(WindowEventKind kind, Vec2 normalized, std::int64_t finger) {
        return {kind, normalized, Key::None, finger};
    }
    static WindowEvent KeyEvent(WindowEventKind kind, Key key) { return {kind, {0, 0}, key, 0}; }
    static WindowEvent Of(WindowEventKind kind) { return {kind, {0, 0}, Key::None, 0}; }
};

} // namespace Platform
