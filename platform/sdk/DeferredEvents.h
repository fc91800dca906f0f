// Events of a service, held back until a later frame: whatever a call causes reaches the game from the
// frame's input hook after the call's frame, never inside the call (the game's handlers rely on it).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

namespace Platform {

class World;

class DeferredEvents {
public:
    explicit DeferredEvents(World& world) : mWorld(world) {}

    /// Main thread only; stamped with the current frame.
    void Post(std::function<void()> event);
    /// Runs, in order, every event posted before the current frame. Events posted by these wait for the next.
    void Deliver();
    bool Empty() const { return mQueue.empty(); }

private:
    struct Item {
        std::uint64_t frame;
        std::function<void()> event;
    };
    World& mWorld;
    std::deque<Item> mQueue;
};

} // namespace Platform
