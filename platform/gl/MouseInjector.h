// Mouse input made in code that takes the path of a real mouse: each press, move and release is posted to
// the system's event queue as the window's own mouse event, so the next frame reads it like any other
// (InputFeed: the ads' claim on the pointer, the flip to bottom-left pixels, then the world's input). For
// the bot in the window and for window tests.
#pragma once

#include "platform/core/Math.h"

namespace Platform {

class GameWindow;

class MouseInjector {
public:
    explicit MouseInjector(GameWindow& window) : mWindow(window) {}

    // Points are screen pixels of the drawable, origin bottom-left (what Input reports).
    /// Moves there first: a real mouse arrives at a button before it presses it.
    void Press(Vec2 screen);
    void Move(Vec2 screen);
    void Release(Vec2 screen);

private:
    GameWindow& mWindow;
};

} // namespace Platform
