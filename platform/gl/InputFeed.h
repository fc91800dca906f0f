// Turns window events into the world's input: pointer and keys into Platform::Input (screen pixels of the
// drawable, origin bottom-left), minimise / restore into the application's pause notifications, presses on
// the local ad network's ads into its close and click. One pointer at a time: the mouse, or the first finger.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Math.h"
#include "platform/gl/AdOverlay.h"
#include "platform/gl/WindowEvent.h"

namespace Platform {

class World;

class InputFeed {
public:
    explicit InputFeed(World& world);

    /// The window's size in points and its drawable's in pixels (they differ on high-density screens).
    void SetSizes(Vec2Int windowPoints, Vec2Int drawablePixels);
    Vec2Int DrawableSize() const { return mDrawable; }

    void Handle(const WindowEvent& event);
    /// Once per frame before the world steps: an ad that came up under a held pointer takes it from the game.
    void Sync();

    /// Screen pixels (origin bottom-left) of a mouse position in window points.
    Vec2 MouseToScreen(Vec2 windowPoint) const;
    /// The window point a mouse must be at for MouseToScreen to give `screen` (for injected mouse events).
    Vec2 ScreenToMouse(Vec2 screen) const;
    /// Screen pixels of a touch position given in 0..1 of the window from the top-left.
    Vec2 TouchToScreen(Vec2 normalized) const;

    bool QuitRequested() const { return mQuit; }
    bool Minimized() const { return mMinimized; }

private:
    enum class Owner : std::uint8_t { None, Game, Ad };

    void PointerDown(Vec2 screen);
    void PointerMove(Vec2 screen);
    void PointerUp(Vec2 screen);
    /// Lets go of a pointer the game holds (the window lost it).
    void ReleaseGamePointer();
    void SetPaused(bool paused);

    World& mWorld;
    Vec2Int mWindow{1, 1};
    Vec2Int mDrawable{1, 1};
    Owner mOwner = Owner::None;
    Vec2 mLast{0, 0};
    std::optional<std::int64_t> mFinger;
    AdOverlay mAds;
    bool mQuit = false;
    bool mMinimized = false;
    bool mPausedByWindow = false;
};

} // namespace Platform
