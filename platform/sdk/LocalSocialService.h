// The local social network service: initialises in the next frame.
#pragma once

#include "platform/core/World.h"
#include "platform/sdk/DeferredEvents.h"
#include "platform/sdk/SocialService.h"

namespace Platform {

// Registers itself with the world as a frame system and leaves it on destruction, so the world
// must outlive it.
class LocalSocialService final : public SocialService, public FrameSystem {
public:
    explicit LocalSocialService(World& world);
    ~LocalSocialService() override;

    bool IsInitialized() const override { return mInitialized; }
    void Initialize(std::function<void()> onComplete) override;
    // Without this call a posted initialization would never complete.
    void OnInput() override { mDeferred.Deliver(); }

private:
    World& mWorld;
    DeferredEvents mDeferred;
    bool mInitialized = false;
};

} // namespace Platform
