// One player's headless world: the save store and the service stand-ins in the player's data folder, the
// first scene of the build loaded. Used by autoplay, the simulator, their tests and the benchmarks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/sdk/LocalAdSettings.h"

namespace Orin::Velmora {

struct PlayerWorldOptions {
    std::filesystem::path dataDir;
    std::uint64_t seed = 1;
    /// Settings file of the local ad network; when named, the defaults updated from it stand for `ads`.
    std::string adSettings;
    /// The local ad network's settings (fill, latency, failures); headless, ads always close themselves.
    Platform::LocalAdSettings ads{};
    bool echoLog = false;
};

/// The world, or null (one error line) when the build list or its first scene cannot be loaded.
std::unique_ptr<Platform::World> MakePlayerWorld(const PlayerWorldOptions& options);

/// Whether the loaded scene has a level flow to play (content still being made has none).
bool HasLevelFlow(Platform::World& world);

} // namespace Orin::Velmora
