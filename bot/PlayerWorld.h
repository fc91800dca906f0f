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
    /// How the local ad network behaves (read by the caller from its settings file and overrides).
    Platform::LocalAdSettings adSettings;
    bool echoLog = false;
};

/// The world, or null (one error line) when the build list or its first scene cannot be loaded.
std::unique_ptr<Platform::World> MakePlayerWorld(const PlayerWorldOptions& options);

/// Whether the loaded scene has a level flow to play (content still being made has none).
bool HasLevelFlow(Platform::World& world);

} // namespace Orin::Velmora
