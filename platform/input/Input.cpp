/*
 * Queues pointer and key events and folds them into per-frame state. The Queue methods only
 * append; OnInput, reached through the world's systems, replays the queue in order and is where
 * held, pressed and released change. Readers therefore see one steady state between two OnInput
 * calls, however many events arrive meanwhile.
 */
#include "platform/input/Input.h"

namespace Platform {

namespace {
// Indexed by the numeric value of Key, so the order must match the enum; the assert below catches
// a differing count but not two swapped names.
constexpr std::string_view kKeyNames[] = {
    "None", "A",  "B",  "C",  "D",  "E",  "F",  "G",     "H",      "I",      "J",         "K",   "L",    "M",     "N",
    "O",    "P",  "Q",  "R",  "S",  "T",  "U",  "V",     "W",      "X",      "Y",         "Z",   "0",    "1",     "2",
    "3",    "4",  "5",  "6",  "7",  "8",  "9",  "Space", "Return", "Escape", "Backspace", "Tab", "Left", "Right", "Up",
    "Down", "F1", "F2", "F3", "F4", "F5", "F6", "F7",    "F8",     "F9",     "F10",       "F11", "F12"};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));
} // namespace

Key KeyFromName(std::string_view name) {
    for (std::size_t i = 1; i < std::size(kKeyNames); ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    // Lower-case letters are accepted too, by offset from Key::A: "c" is 2 past it, giving Key::C.
    // This needs A to Z to stay consecutive in the enum.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
    return Key::None;
}

std::string_view KeyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "None";
}

Input::Input(World& world) : mWorld(world) { mWorld.AddSystem(*this); }
Input::~Input() { mWorld.RemoveSystem(*this); }

Input& Input::Get() {
    World* world = World::Current();
    VELMORA_CHECK(world != nullptr, "input read with no current world");
    return world->Ensure<Input>();
}

void Input::QueuePointerMove(Vec2 position) { mQueue.push_back({EventKind::Move, position, Key::None}); }
void Input::QueuePointerDown(Vec2 position) { mQueue.push_back({EventKind::Down, position, Key::None}); }
void Input::QueuePointerUp(Vec2 position) { mQueue.push_back({EventKind::Up, position, Key::None}); }
void Input::QueueKeyDown(Key key) { mQueue.push_back({EventKind::KeyDown, {}, key}); }
void Input::QueueKeyUp(Key key) { mQueue.push_back({EventKind::KeyUp, {}, key}); }

void Input::OnInput() {
    // Edges last one frame, so they are cleared before the replay, while the held flags carry
    // over.
    mPressed = false;
    mReleased = false;
    mKeysPressed.fill(false);
    for (const Event& e : mQueue) {
        const auto k = static_cast<std::size_t>(e.key);
        switch (e.kind) {
        case EventKind::Move:
            mPosition = e.position;
            break;
        case EventKind::Down:
            mPosition = e.position;
            // A second Down while held is no new press. Down and Up in one batch set both pressed
            // and released and leave held false, so a quick tap is still seen.
            if (!mHeld) mPressed = true;
            mHeld = true;
            break;
        case EventKind::Up:
            mPosition = e.position;
            if (mHeld) mReleased = true;
            mHeld = false;
            break;
        case EventKind::KeyDown:
            // Repeated KeyDown events for a key already held do not count as new presses.
            if (!mKeysHeld[k]) mKeysPressed[k] = true;
            mKeysHeld[k] = true;
            break;
        case EventKind::KeyUp:
            mKeysHeld[k] = false;
            break;
        }
    }
    mQueue.clear();
}

} // namespace Platform
