/*
 * Builds a world step by step, from data folder and save store through services to boot and first
 * scene, and hands it to the caller only if the scenes load; a separate check searches a loaded
 * world for a level flow.
 */
#include "bot/PlayerWorld.h"

#include "game/level/GameLoopManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/sdk/Services.h"
#include "platform/store/SaveStore.h"

namespace Orin::Velmora {

std::unique_ptr<Platform::World> MakePlayerWorld(const PlayerWorldOptions& options) {
    Platform::WorldOptions wo;
    wo.seed = options.seed;
    wo.echoLog = options.echoLog;
    auto world = std::make_unique<Platform::World>(wo);
    // Declared after `world`, so on an early return the scope ends before the world is destroyed.
    Platform::WorldScope scope(*world);
    // An existing folder is fine; a failure here throws instead of returning null.
    std::filesystem::create_directories(options.dataDir);
    world->SetService(std::make_unique<Platform::SaveStore>(options.dataDir));
    Platform::ServiceSettings settings;
    settings.dataDir = options.dataDir;
    // Copied before autoClose is set, so the caller's value for that field never counts.
    settings.ads = options.adSettings;
    // Nobody closes ads headless: the stand-in closes them itself.
    settings.ads.autoClose = true;
    settings.browser.openOnDesktop = false;
    Platform::Services::Install(*world, settings);
    // Rejecting an empty list here keeps the front() below valid.
    if (!world->Scenes().LoadBuildList() || world->Scenes().BuildList().empty()) return nullptr;
    world->Boot();
    if (!world->Scenes().LoadNow(world->Scenes().BuildList().front())) return nullptr;
    return world;
}

// Stops at the first root with a match; a world without roots gives false.
bool HasLevelFlow(Platform::World& world) {
    Platform::WorldScope scope(world);
    for (const auto& root : world.Roots())
        if (root->GetInChildren<GameLoopManager>(true)) return true;
    return false;
}

} // namespace Orin::Velmora
