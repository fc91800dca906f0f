// The device services the page has: links open in a new tab (secure addresses only) and the haptics go to
// the Vibration API where the browser has one (elsewhere they do nothing, as on a device without a motor).
#pragma once

#include <string_view>

#include "platform/sdk/BrowserService.h"
#include "platform/sdk/HapticsService.h"

namespace Platform {

class World;

class WebBrowserService final : public BrowserService {
public:
    /// Whether `url` may be opened: https, a host, nothing that could break out of the address.
    static bool Acceptable(std::string_view url);
    bool OpenUrl(std::string_view url) override;
};

class WebHapticsService final : public HapticsService {
public:
    void PlayConstant(float amplitude, float frequency, float durationSeconds) override;
};

/// Puts both into `world`'s services in place of the desktop stand-ins.
void InstallWebServices(World& world);

} // namespace Platform
