/*
 * Completes initialization through a deferred event, which OnInput delivers, so the callback never
 * runs inside Initialize itself.
 */
#include "platform/sdk/LocalSocialService.h"

namespace Platform {

LocalSocialService::LocalSocialService(World& world) : mWorld(world), mDeferred(world) { mWorld.AddSystem(*this); }

LocalSocialService::~LocalSocialService() { mWorld.RemoveSystem(*this); }

void LocalSocialService::Initialize(std::function<void()> onComplete) {
    mDeferred.Post([this, done = std::move(onComplete)] {
        // Set first, so the callback already sees the service initialized.
        mInitialized = true;
        if (done) done();
    });
}

} // namespace Platform
