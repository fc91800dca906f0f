// The level scene as a whole: the material library, the showroom and the eleven vehicles, written as one
// scene file. Later builders add the game's components to the objects returned here before writing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "tools/content/GarageBuilder.h"
#include "tools/content/MaterialBook.h"
#include "tools/content/VehicleBuilder.h"

namespace Orin::Velmora::Content {

inline constexpr const char* LEVEL_SCENE_NAME = "Level_00001";
/// The vehicle shown in the file as written; every other one is hidden (the game shows the chosen one).
inline constexpr CarType SHOWN_VEHICLE = CarType::Cadillac_Escalade;

/// The game's controllers, one empty object each under the root "Systems", made before any builder runs so
/// that every builder can bind to (or reference) any controller's object. Each builder adds the components
/// of the objects it owns.
struct SystemObjects {
    Platform::SceneObject* root = nullptr;
    // Level flow and scene flow (BuildFlow).
    Platform::SceneObject* gameLoop = nullptr;
    Platform::SceneObject* user = nullptr;
    Platform::SceneObject* sceneFlow = nullptr;
    Platform::SceneObject* capture = nullptr;
    // Services (BuildFlow).
    Platform::SceneObject* ads = nullptr;
    Platform::SceneObject* adMediation = nullptr;
    Platform::SceneObject* analytics = nullptr;
    Platform::SceneObject* designEvents = nullptr;
    Platform::SceneObject* attribution = nullptr;
    Platform::SceneObject* push = nullptr;
    // Build phases (BuildPhases).
    Platform::SceneObject* chooseCar = nullptr;
    Platform::SceneObject* moveRear = nullptr;
    Platform::SceneObject* placeParts = nullptr;
    // Colour step (BuildPaint).
    Platform::SceneObject* colorChange = nullptr;
    Platform::SceneObject* sprayMode = nullptr;
    // Sale and garage (BuildEconomy).
    Platform::SceneObject* selling = nullptr;
    Platform::SceneObject* garageUpgrade = nullptr;
};

/// The HUD canvas (root "Canvas", portrait 1080 × 1920 reference) and one full-screen holder per screen, in
/// drawing order (later ones draw over earlier ones). Owners as for SystemObjects.
struct HudObjects {
    /// Gets its Canvas in BuildHud.
    Platform::SceneObject* canvas = nullptr;
    /// InGameUIManager and the always-there widgets: money, stage, steps, selector, buttons (BuildHud).
    Platform::SceneObject* hud = nullptr;
    /// The tutorial hand (BuildPhases).
    Platform::SceneObject* tutorial = nullptr;
    /// The palette's sliders and done button (BuildPaint).
    Platform::SceneObject* colorPanel = nullptr;
    /// The spray meter (BuildPaint).
    Platform::SceneObject* sprayPanel = nullptr;
    /// The offer panel (BuildEconomy).
    Platform::SceneObject* resultPanel = nullptr;
    /// The garage screens (BuildEconomy).
    Platform::SceneObject* garagePanel = nullptr;
    /// The clear and game-over screens (BuildHud).
    Platform::SceneObject* endScreens = nullptr;
    /// The unlock gauge (BuildEconomy).
    Platform::SceneObject* gaugeScreen = nullptr;
    /// The scene-change fade (BuildFlow).
    Platform::SceneObject* overlay = nullptr;
};

struct LevelObjects {
    /// Holds the MaterialLibrary, filled from the book when the scene is written.
    Platform::SceneObject* materials = nullptr;
    GarageObjects garage;
    /// In CarType order.
    std::vector<VehicleObjects> vehicles;
    SystemObjects systems;
    HudObjects hud;
    /// Further roots a builder made (the cutter, the spray tool, ...), written after the ones above.
    std::vector<Platform::SceneObject*> extraRoots;

    /// The roots in the order they are written: materials first, so that they exist when renderers ask.
    std::vector<const Platform::SceneObject*> Roots() const;
};

/// Builds everything in the kit's world: showroom and vehicles, the empty holders above, then the builders in
/// the order catalogue, build phases, paint, economy, HUD, flow (later ones may read what earlier ones added).
LevelObjects BuildLevelScene(SceneKit& kit);

/// The scene file of `level` (WriteSceneJson, then ShortenFloats). The library gets every material of `book`
/// used by then, so pieces added after BuildLevelScene find theirs too.
bool WriteLevelScene(const LevelObjects& level, const MaterialBook& book, std::string& out, std::string* error);

/// Rewrites every floating-point number of a JSON text rounded to four decimals, in the shortest form of its
/// single-precision value, with short arrays and objects kept on one line.
std::string ShortenFloats(std::string_view json);

} // namespace Orin::Velmora::Content
