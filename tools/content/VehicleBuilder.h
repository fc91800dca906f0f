// One vehicle of the level scene, built from primitives, and the handles later code needs to give it the
// game's components (the catalogue entry, part sets, paint).
//
// Every vehicle has the same skeleton under its root (named after its CarType member):
//
//   <Vehicle>                 the vehicle; length axis +X, nose at +X, origin on the ground at the cut
//     Head                    front section, fixed
//     HeadParts               pieces raised while stretching (Animator: Idle, Up, Down)
//     Back                    rear section, at rest where CutPos is; Animator (disabled until the
//                             stretch): Idle, recede, recede_075, recede_050
//       Middle                the stretch: its local scale X is the gap in metres between Head and Back
//                             (MIDDLE_REST when closed)
//     Parts                   placeable part models, one folder per set
//     CutPos, Recede050, Recede075, Recede100   marker points for Back's local position
//
// Body panels (the objects named Body*) are on PAINT_LAYER with a mesh collider.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/CatalogTypes.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "tools/content/SceneKit.h"

namespace Orin::Velmora::Content {

/// The stretch's scale along X when the car is closed: small enough to vanish, never zero.
inline constexpr float MIDDLE_REST = 0.001f;
/// Seconds of the recede animations and of the head parts' rise and fall.
inline constexpr float RECEDE_SECONDS = 1.6f;
inline constexpr float HEAD_LIFT_SECONDS = 0.6f;
/// Where the Hummer_H3 stands along X until a shorter stretch re-centres it.
inline constexpr float HUMMER_OFFSET_X = 0.6f;

struct PartModel {
    Platform::SceneObject* model = nullptr;
    /// Sits on the rear section: placed where it belongs when the rear is at Recede100, to be moved with the
    /// rear for the shorter lengths.
    bool ridesWithBack = false;
};

struct PartSetObjects {
    Platform::SceneObject* folder = nullptr;
    std::vector<PartModel> models;
};

struct VehicleObjects {
    CarType type = CarType::None;
    Platform::SceneObject* root = nullptr;
    Platform::SceneObject* head = nullptr;
    Platform::SceneObject* headParts = nullptr;
    Platform::SceneObject* back = nullptr;
    Platform::SceneObject* middle = nullptr;
    Platform::SceneObject* parts = nullptr;
    Platform::SceneObject* cutPos = nullptr;
    Platform::SceneObject* recede050 = nullptr;
    Platform::SceneObject* recede075 = nullptr;
    Platform::SceneObject* recede100 = nullptr;
    Platform::Animator* backAnimator = nullptr;
    Platform::Animator* headPartsAnimator = nullptr;
    std::vector<Platform::SceneObject*> bodyPanels;
    /// For each body panel (at the same index), the BoxFace bits of the faces a spray can reach on the
    /// assembled, stretched vehicle: not the underside, not a face that lies against or inside another panel.
    std::vector<std::uint8_t> panelFaces;
    std::vector<PartSetObjects> partSets;
    /// The materials the part models wear, and at the same index their see-through twins.
    std::vector<std::string> originalMaterials;
    std::vector<std::string> alphaMaterials;
};

/// Builds the vehicle under `parent`, hidden unless `shown`.
VehicleObjects BuildVehicle(SceneKit& kit, Platform::SceneObject* parent, CarType type, bool shown);

/// The body material of a vehicle ("<Vehicle>_Body") and its trim ("<Vehicle>_Trim").
std::string BodyMaterialName(CarType type);
std::string TrimMaterialName(CarType type);

} // namespace Orin::Velmora::Content
