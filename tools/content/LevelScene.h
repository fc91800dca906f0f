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

struct LevelObjects {
    /// Holds the MaterialLibrary, filled from the book when the scene is written.
    Platform::SceneObject* materials = nullptr;
    GarageObjects garage;
    /// In CarType order.
    std::vector<VehicleObjects> vehicles;

    /// The roots in the order they are written: materials first, so that they exist when renderers ask.
    std::vector<const Platform::SceneObject*> Roots() const;
};

/// Builds everything in the kit's world.
LevelObjects BuildLevelScene(SceneKit& kit);

/// The scene file of `level` (WriteSceneJson, then ShortenFloats). The library gets every material of `book`
/// used by then, so pieces added after BuildLevelScene find theirs too.
bool WriteLevelScene(const LevelObjects& level, const MaterialBook& book, std::string& out, std::string* error);

/// Rewrites every floating-point number of a JSON text rounded to four decimals, in the shortest form of its
/// single-precision value, with short arrays and objects kept on one line.
std::string ShortenFloats(std::string_view json);

} // namespace Orin::Velmora::Content
