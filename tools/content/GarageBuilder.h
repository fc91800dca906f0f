// The showroom the vehicles stand in: floor, back walls, a stage, the main camera and the key light, the
// purchasable garage parts and the camera viewpoints of the garage screen.
//
//   Main Camera, Directional Light      roots (the key light; Fill Light and Rim Light under it)
//   Garage
//     Floor, BackWall, SideWall, Stage, StageRing
//     GarageParts/<Part>                 LooksPrev (shown until bought), Looks (hidden), PriceTag, Effect;
//                                        a recolouring part has only its PriceTag
//     CameraPositions/View0..            viewpoints, in the order the garage screen steps through them
//     CarFolder                          the vehicles stand here, on the stage
#pragma once

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "tools/content/SceneKit.h"

namespace Orin::Velmora::Content {

struct GaragePartObjects {
    Platform::SceneObject* root = nullptr;
    /// The name its price tag shows.
    std::string displayName;
    /// Null for a recolouring part, as are `looks` and `effect`.
    Platform::SceneObject* looksPrev = nullptr;
    Platform::SceneObject* looks = nullptr;
    /// Where the floating price goes; carries the part's Billboard.
    Platform::SceneObject* priceTag = nullptr;
    /// The purchase burst, hidden until shown.
    Platform::SceneObject* effect = nullptr;
    /// A recolouring part: the piece whose material changes, and the material it takes.
    Platform::SceneObject* recolourTarget = nullptr;
    std::string materialAfter;
};

struct GarageObjects {
    Platform::SceneObject* camera = nullptr;
    Platform::SceneObject* light = nullptr;
    Platform::SceneObject* garage = nullptr;
    Platform::SceneObject* carFolder = nullptr;
    /// In garage-part index order: the order fixes what the saved list of bought parts means.
    std::vector<GaragePartObjects> parts;
    std::vector<Platform::SceneObject*> viewpoints;
    /// The items standing against the back wall, which the spray view looks past.
    std::vector<Platform::SceneObject*> byBackWall;
};

GarageObjects BuildGarage(SceneKit& kit);

/// Height of the stage top, where the vehicles' wheels stand.
inline constexpr float STAGE_TOP = 0.1f;

} // namespace Orin::Velmora::Content
