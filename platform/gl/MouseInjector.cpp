/*
 * Turns each screen pixel back into a window point before posting it, the reverse of what
 * InputFeed does on arrival, so the position survives the round trip.
 */
#include "platform/gl/MouseInjector.h"

#include "platform/gl/GameWindow.h"
#include "platform/gl/WindowEvent.h"

namespace Platform {

void MouseInjector::Press(Vec2 screen) {
    const Vec2 at = mWindow.ScreenToWindowPoint(screen);
    mWindow.Post(WindowEvent::Mouse(WindowEventKind::MouseMove, at));
    mWindow.Post(WindowEvent::Mouse(WindowEventKind::MouseDown, at));
}

void MouseInjector::Move(Vec2 screen) {
    mWindow.Post(WindowEvent::Mouse(WindowEventKind::MouseMove, mWindow.ScreenToWindowPoint(screen)));
}

void MouseInjector::Release(Vec2 screen) {
    mWindow.Post(WindowEvent::Mouse(WindowEventKind::MouseUp, mWindow.ScreenToWindowPoint(screen)));
}

} // namespace Platform
