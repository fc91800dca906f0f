/*
 * Builds the local implementation of each outside service for a world and finds the set again
 * through that world. Install puts in a set made from given settings, Of makes a default one if
 * needed, and Get applies Of to the current world.
 */
#include "platform/sdk/Services.h"

#include "platform/core/Check.h"
#include "platform/core/World.h"
#include "platform/sdk/LocalAdService.h"
#include "platform/sdk/LocalAnalyticsService.h"
#include "platform/sdk/LocalAttributionService.h"
#include "platform/sdk/LocalDesignAnalyticsService.h"
#include "platform/sdk/LocalDeviceIdService.h"
#include "platform/sdk/LocalHapticsService.h"
#include "platform/sdk/LocalNotificationService.h"
#include "platform/sdk/LocalSocialService.h"

namespace Platform {

Services::Services(World& world) : Services(world, ServiceSettings{}) {}

// The settings are moved into mSettings, the first member declared, and the services read them
// from there; the parameter is empty-handed by then, so keep that order.
Services::Services(World& world, ServiceSettings settings)
    : mSettings(std::move(settings)), mAds(std::make_unique<LocalAdService>(world, mSettings.ads)),
      mSocial(std::make_unique<LocalSocialService>(world)),
      mAnalytics(std::make_unique<LocalAnalyticsService>(mSettings.dataDir)),
      mDesign(std::make_unique<LocalDesignAnalyticsService>(mSettings.dataDir)),
      mAttribution(std::make_unique<LocalAttributionService>(mSettings.dataDir)),
      mNotifications(std::make_unique<LocalNotificationService>(world, mSettings.dataDir)),
      mHaptics(std::make_unique<LocalHapticsService>()),
      mBrowser(std::make_unique<LocalBrowserService>(mSettings.browser)),
      mDeviceId(std::make_unique<LocalDeviceIdService>(mSettings.dataDir)) {}

// Members go in reverse order, so the design analytics drops its ad connections before the ad
// service is destroyed.
Services::~Services() = default;

Services& Services::Install(World& world, ServiceSettings settings) {
    return world.SetService(std::make_unique<Services>(world, std::move(settings)));
}

Services& Services::Of(World& world) { return world.Ensure<Services>(); }

Services& Services::Get() {
    World* world = World::Current();
    VELMORA_CHECK(world != nullptr, "services asked for with no current world");
    return Of(*world);
}

// The cast is made on each call, so the answer follows Replace(); a pointer kept from before a
// replacement would dangle.
LocalAdService* Services::LocalAds() { return dynamic_cast<LocalAdService*>(mAds.get()); }

} // namespace Platform
