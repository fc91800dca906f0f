/*
 * Window events are turned into bottom-left pixel positions and then routed by who owns the
 * pointer. A press picks the owner, the ad under it or else the game, and moves and the release
 * follow that choice until the owner is cleared. While a finger is held, mouse events are ignored.
 * Game input is only queued on the world's Input here, and SetSizes has to run before positions
 * mean anything, since both sizes start at 1 by 1.
 */
#include "platform/gl/InputFeed.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/sdk/Services.h"

namespace Platform {

InputFeed::InputFeed(World& world) : mWorld(world) {}

void InputFeed::SetSizes(Vec2Int windowPoints, Vec2Int drawablePixels) {
    // At least one unit per side keeps the scale's division away from zero and the last row index
    // from going negative.
    mWindow = glm::max(windowPoints, Vec2Int{1, 1});
    mDrawable = glm::max(drawablePixels, Vec2Int{1, 1});
}

Vec2 InputFeed::MouseToScreen(Vec2 windowPoint) const {
    // With a 400x300 window and an 800x600 drawable, point (100, 50) scales to pixel (200, 100)
    // and flips to (200, 499).
    const Vec2 scale = Vec2(mDrawable) / Vec2(mWindow);
    const Vec2 p = windowPoint * scale;
    // Pixel rows count up from the bottom, so the top row of the window is row height − 1.
    return {p.x, static_cast<float>(mDrawable.y - 1) - p.y};
}

Vec2 InputFeed::ScreenToMouse(Vec2 screen) const {
    const Vec2 scale = Vec2(mDrawable) / Vec2(mWindow);
    return Vec2{screen.x, static_cast<float>(mDrawable.y - 1) - screen.y} / scale;
}

Vec2 InputFeed::TouchToScreen(Vec2 normalized) const {
    const Vec2 n = glm::clamp(normalized, Vec2{0, 0}, Vec2{1, 1});
    // The far edge maps to the last pixel, not one past it: 1.0 across 800 pixels gives 799.
    const Vec2 size = Vec2(mDrawable - Vec2Int{1, 1});
    return {n.x * size.x, (1.0f - n.y) * size.y};
}

void InputFeed::Handle(const WindowEvent& e) {
    switch (e.kind) {
    case WindowEventKind::MouseDown:
        if (!mFinger) PointerDown(MouseToScreen(e.position));
        break;
    case WindowEventKind::MouseMove:
        if (!mFinger) PointerMove(MouseToScreen(e.position));
        break;
    case WindowEventKind::MouseUp:
        if (!mFinger) PointerUp(MouseToScreen(e.position));
        break;
    case WindowEventKind::TouchDown:
        // The owner test also turns away a finger that lands while the mouse holds the pointer.
        if (mFinger || mOwner != Owner::None) break; // a second finger does not move the pointer
        mFinger = e.finger;
        PointerDown(TouchToScreen(e.position));
        break;
    case WindowEventKind::TouchMove:
        if (mFinger == e.finger) PointerMove(TouchToScreen(e.position));
        break;
    case WindowEventKind::TouchUp:
        // Once ReleaseGamePointer has cleared the finger, its late lift matches nothing and no
        // second release is queued.
        if (mFinger != e.finger) break;
        PointerUp(TouchToScreen(e.position));
        mFinger.reset();
        break;
    case WindowEventKind::KeyDown:
        if (e.key != Key::None) mWorld.Ensure<Input>().QueueKeyDown(e.key);
        break;
    case WindowEventKind::KeyUp:
        if (e.key != Key::None) mWorld.Ensure<Input>().QueueKeyUp(e.key);
        break;
    case WindowEventKind::Minimized:
        mMinimized = true;
        ReleaseGamePointer();
        SetPaused(true);
        break;
    case WindowEventKind::Restored:
        mMinimized = false;
        SetPaused(false);
        break;
    case WindowEventKind::FocusLost:
        ReleaseGamePointer();
        break;
    case WindowEventKind::Resized:
        break;
    case WindowEventKind::Quit:
        mQuit = true;
        break;
    }
}

void InputFeed::Sync() {
    // A pointer owned by an ad is left alone, so the press on it can still finish.
    if (mOwner != Owner::Game) return;
    const LocalAdService* ads = Services::Of(mWorld).LocalAds();
    if (ads && ads->OnScreen()) ReleaseGamePointer();
}

void InputFeed::PointerDown(Vec2 screen) {
    mLast = screen;
    if (mOwner != Owner::None) return;
    LocalAdService* ads = Services::Of(mWorld).LocalAds();
    if (ads && AdOverlay::Covers(*ads, screen, mDrawable.x, mDrawable.y)) {
        mOwner = Owner::Ad;
        mAds.Press(*ads, screen, mDrawable.x, mDrawable.y);
        return;
    }
    mOwner = Owner::Game;
    mWorld.Ensure<Input>().QueuePointerDown(screen);
}

void InputFeed::PointerMove(Vec2 screen) {
    mLast = screen;
    // A drag that began on an ad stays hidden from the game even after it leaves the ad.
    if (mOwner == Owner::Ad) return;
    if (mOwner == Owner::None) {
        // Hovering over an ad shows nothing through it.
        const LocalAdService* ads = Services::Of(mWorld).LocalAds();
        if (ads && AdOverlay::Covers(*ads, screen, mDrawable.x, mDrawable.y)) return;
    }
    mWorld.Ensure<Input>().QueuePointerMove(screen);
}

void InputFeed::PointerUp(Vec2 screen) {
    mLast = screen;
    // After a forced release the owner is already None, so the real release then does nothing.
    const Owner owner = mOwner;
    mOwner = Owner::None;
    if (owner == Owner::Game) {
        mWorld.Ensure<Input>().QueuePointerUp(screen);
    } else if (owner == Owner::Ad) {
        if (LocalAdService* ads = Services::Of(mWorld).LocalAds()) mAds.Release(*ads, screen, mDrawable.x, mDrawable.y);
    }
}

void InputFeed::ReleaseGamePointer() {
    // The game gets its release at the last known position; an ad's press is dropped without
    // reaching mAds.Release.
    if (mOwner == Owner::Game) mWorld.Ensure<Input>().QueuePointerUp(mLast);
    if (mOwner != Owner::None) mOwner = Owner::None;
    mFinger.reset();
}

void InputFeed::SetPaused(bool paused) {
    // Only changes pass, so two minimise events in a row raise one pause.
    if (paused == mPausedByWindow) return;
    mPausedByWindow = paused;
    Services::Of(mWorld).Lifecycle().RaisePause(paused);
}

} // namespace Platform
