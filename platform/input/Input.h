// Pointer and keyboard state of one world, fed by the window or by code. Events queued between frames
// are applied at the start of the next frame, so "pressed this frame" holds for exactly one frame.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace Platform {

enum class Key : std::uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// "R" → Key::R, "Space" → Key::Space; Key::None for an unknown name.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

class Input final : public FrameSystem {
public:
    explicit Input(World& world);
    ~Input() override;

    /// The input of the current world (made on first use).
    static Input& Get();

    // Feeding (window, tests, bot). Screen points are in pixels, origin bottom-left.
    void QueuePointerMove(Vec2 position);
    void QueuePointerDown(Vec2 position);
    void QueuePointerUp(Vec2 position);
    void QueueKeyDown(Key key);
    void QueueKeyUp(Key key);

    // Reading, for the frame being run.
    Vec2 PointerPosition() const { return mPosition; }
    bool PointerHeld() const { return mHeld; }
    bool PointerPressed() const { return mPressed; }
    bool PointerReleased() const { return mReleased; }
    bool KeyHeld(Key key) const { return mKeysHeld[static_cast<std::size_t>(key)]; }
    bool KeyPressed(Key key) const { return mKeysPressed[static_cast<std::size_t>(key)]; }

    void OnInput() override;

private:
    enum class EventKind : std::uint8_t { Move, Down, Up, KeyDown, KeyUp };
    struct Event {
        EventKind kind;
        Vec2 position;
        Key key;
    };

    World& mWorld;
    std::vector<Event> mQueue;
    Vec2 mPosition{0, 0};
    bool mHeld = false;
    bool mPressed = false;
    bool mReleased = false;
    std::array<bool, static_cast<std::size_t>(Key::Count)> mKeysHeld{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> mKeysPressed{};
};

} // namespace Platform
