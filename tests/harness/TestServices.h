// The outside services of a test's world, installed as the app does at start-up. Header only: the harness is
// linked into every test program, and only the ones that include this link the services' rooms.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/core/World.h"
#include "platform/sdk/Services.h"
#include "platform/store/SaveStore.h"

namespace Testing {

/// Services with the stand-ins' own settings that keep their files in `dataDir`.
inline Platform::ServiceSettings Settings(std::filesystem::path dataDir) {
    Platform::ServiceSettings settings;
    settings.dataDir = std::move(dataDir);
    return settings;
}

/// Services that keep their files in `dataDir` (empty: none) and whose ads arrive in a tenth of a second and
/// leave after two, so a test waits for them in a few frames.
inline Platform::ServiceSettings QuickAdSettings(std::filesystem::path dataDir = {}, double fillRate = 1.0) {
    Platform::ServiceSettings settings = Settings(std::move(dataDir));
    settings.ads.fillRate = fillRate;
    settings.ads.loadSeconds = 0.1;
    settings.ads.onScreenSeconds = 2.0;
    return settings;
}

/// A headless player's services with their files in `dataDir`: nobody taps an ad, so ads close by themselves,
/// and the browser only logs.
inline Platform::ServiceSettings HeadlessSettings(std::filesystem::path dataDir) {
    Platform::ServiceSettings settings = Settings(std::move(dataDir));
    settings.ads.autoClose = true;
    settings.browser.openOnDesktop = false;
    return settings;
}

/// The world's save store in `saves` (empty: none) and its services made from `settings`.
inline Platform::Services& InstallServices(Platform::World& world, const std::filesystem::path& saves,
                                           Platform::ServiceSettings settings = {}) {
    if (!saves.empty()) world.SetService(std::make_unique<Platform::SaveStore>(saves));
    return Platform::Services::Install(world, std::move(settings));
}

} // namespace Testing
