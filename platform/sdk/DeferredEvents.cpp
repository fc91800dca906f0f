#include "platform/sdk/DeferredEvents.h"

#include "platform/core/World.h"

namespace Platform {

void DeferredEvents::Post(std::function<void()> event) {
    mQueue.push_back({mWorld.GetClock().frameCount, std::move(event)});
}

void DeferredEvents::Deliver() {
    // Between frames the counter still holds the last frame's number, so a post made there is delivered by
    // the very next frame; a post made during frame N waits for N + 1.
    const std::uint64_t now = mWorld.GetClock().frameCount;
    while (!mQueue.empty() && mQueue.front().frame < now) {
        std::function<void()> event = std::move(mQueue.front().event);
        mQueue.pop_front();
        event();
    }
}

} // namespace Platform
