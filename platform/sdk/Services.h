// The outside services of one world, reached through their interfaces. The world holds one Services:
// `Services::Install(world, settings)` at start-up (the app, tests with files), or the stand-ins with
// nothing written to disk on first use (`Services::Of(world)`). A real SDK adapter replaces a stand-in with
// Replace(); the game never sees the difference.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/sdk/AdService.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/AppLifecycle.h"
#include "platform/sdk/AttributionService.h"
#include "platform/sdk/BrowserService.h"
#include "platform/sdk/DesignAnalyticsService.h"
#include "platform/sdk/DeviceIdService.h"
#include "platform/sdk/HapticsService.h"
#include "platform/sdk/LocalAdSettings.h"
#include "platform/sdk/LocalBrowserService.h"
#include "platform/sdk/NotificationService.h"
#include "platform/sdk/SocialService.h"

namespace Platform {

class World;
class LocalAdService;

struct ServiceSettings {
    /// Where the stand-ins keep their files; empty: nothing is written.
    std::filesystem::path dataDir;
    LocalAdSettings ads;
    BrowserOptions browser;
};

class Services {
public:
    /// The stand-ins with default settings and no data folder (what World::Ensure makes).
    explicit Services(World& world);
    Services(World& world, ServiceSettings settings);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    /// Makes the world's services anew from `settings`.
    static Services& Install(World& world, ServiceSettings settings);
    /// The world's services; the stand-ins without files when none were installed.
    static Services& Of(World& world);
    /// Of the current world; a check fails when there is none.
    static Services& Get();

    AdService& Ads() { return *mAds; }
    SocialService& Social() { return *mSocial; }
    AnalyticsService& Analytics() { return *mAnalytics; }
    DesignAnalyticsService& DesignAnalytics() { return *mDesign; }
    AttributionService& Attribution() { return *mAttribution; }
    NotificationService& Notifications() { return *mNotifications; }
    HapticsService& Haptics() { return *mHaptics; }
    BrowserService& Browser() { return *mBrowser; }
    DeviceIdService& DeviceId() { return *mDeviceId; }
    AppLifecycle& Lifecycle() { return mLifecycle; }

    /// The local ad network when it is the one in use (the window draws its ads), else null.
    LocalAdService* LocalAds();
    const ServiceSettings& Settings() const { return mSettings; }

    void Replace(std::unique_ptr<AdService> service) { mAds = std::move(service); }
    void Replace(std::unique_ptr<SocialService> service) { mSocial = std::move(service); }
    void Replace(std::unique_ptr<AnalyticsService> service) { mAnalytics = std::move(service); }
    void Replace(std::unique_ptr<DesignAnalyticsService> service) { mDesign = std::move(service); }
    void Replace(std::unique_ptr<AttributionService> service) { mAttribution = std::move(service); }
    void Replace(std::unique_ptr<NotificationService> service) { mNotifications = std::move(service); }
    void Replace(std::unique_ptr<HapticsService> service) { mHaptics = std::move(service); }
    void Replace(std::unique_ptr<BrowserService> service) { mBrowser = std::move(service); }
    void Replace(std::unique_ptr<DeviceIdService> service) { mDeviceId = std::move(service); }

private:
    ServiceSettings mSettings;
    AppLifecycle mLifecycle;
    std::unique_ptr<AdService> mAds;
    std::unique_ptr<SocialService> mSocial;
    std::unique_ptr<AnalyticsService> mAnalytics;
    std::unique_ptr<DesignAnalyticsService> mDesign;
    std::unique_ptr<AttributionService> mAttribution;
    std::unique_ptr<NotificationService> mNotifications;
    std::unique_ptr<HapticsService> mHaptics;
    std::unique_ptr<BrowserService> mBrowser;
    std::unique_ptr<DeviceIdService> mDeviceId;
};

} // namespace Platform
