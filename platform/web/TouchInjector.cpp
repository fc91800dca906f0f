/*
 * Turns a drawable pixel into a position on the canvas and dispatches a browser touch event there.
 * Dispatching is synchronous, so the page's listeners have run by the time Press(), Move() or
 * Release() returns.
 */
#include "platform/web/TouchInjector.h"

#include <emscripten/emscripten.h>

#include "platform/web/WebWindow.h"

namespace Platform {

namespace {
/// One finger, always the same: the game follows one pointer.
constexpr int FINGER = 1;
} // namespace

void TouchInjector::Press(Vec2 screen) { Dispatch("touchstart", screen); }
void TouchInjector::Move(Vec2 screen) { Dispatch("touchmove", screen); }
void TouchInjector::Release(Vec2 screen) { Dispatch("touchend", screen); }

void TouchInjector::Dispatch(const char* type, Vec2 screen) {
    // The inverse of the window's touch mapping: drawable pixels (bottom-left) to 0..1 of the canvas.
    const Vec2Int size = mWindow.DrawableSize();
    // Dividing by size - 1 maps the last pixel to 1: in a width of 101, x = 50 gives 0.5 and x =
    // 100 gives 1. A width of 1 would divide by zero, so it gives 0.
    const float nx = size.x > 1 ? screen.x / static_cast<float>(size.x - 1) : 0.0f;
    const float ny = size.y > 1 ? 1.0f - screen.y / static_cast<float>(size.y - 1) : 0.0f;
    // A lifted finger is missing from `touches` but stays in `changedTouches`, as the DOM defines
    // touchend; that list tells the listener which finger left.
    EM_ASM(
        {
            const canvas = Module["canvas"];
            const rect = canvas.getBoundingClientRect();
            const type = UTF8ToString($0);
            const touch = new Touch({
                identifier : $3,
                target : canvas,
                clientX : rect.left + $1 * rect.width,
                clientY : rect.top + $2 * rect.height,
                radiusX : 1,
                radiusY : 1,
                force : 1
            });
            const down = type != "touchend";
            canvas.dispatchEvent(new TouchEvent(type, {
                touches : down ? [touch] : [],
                targetTouches : down ? [touch] : [],
                changedTouches : [touch],
                bubbles : true,
                cancelable : true
            }));
        },
        type, nx, ny, FINGER);
}

} // namespace Platform
