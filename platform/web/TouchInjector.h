// A finger made in code that takes the path of a real one: each press, move and release is dispatched to
// the page's canvas as a DOM touch event, so the browser hands it to the window's listener like any other
// (then InputFeed: the ads' claim on the pointer, the flip to bottom-left pixels, the world's input). For the
// bot in the page.
#pragma once

#include "platform/core/Math.h"

namespace Platform {

class WebWindow;

class TouchInjector {
public:
    explicit TouchInjector(WebWindow& window) : mWindow(window) {}

    // Points are screen pixels of the drawable, origin bottom-left (what Input reports).
    void Press(Vec2 screen);
    void Move(Vec2 screen);
    void Release(Vec2 screen);

private:
    void Dispatch(const char* type, Vec2 screen);

    WebWindow& mWindow;
};

} // namespace Platform
