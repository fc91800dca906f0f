// The garage items as modelled pieces: each look (before and after its purchase) is a few meshes, one per
// material, in the item's own frame: the origin on the floor under the item, +Y up, the front facing −Z for
// the items against the back wall and +X for those against the side wall.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace Orin::Velmora::Content {

/// The items' materials, defined by the garage builder.
namespace garage_ink {
inline constexpr const char* METAL = "Metal";
inline constexpr const char* OLD_METAL = "Galvanised";
inline constexpr const char* TOOL_CHEST = "ToolChest";
inline constexpr const char* TOOL_CHEST_DARK = "Maroon";
inline constexpr const char* NEON_PINK = "NeonPink";
inline constexpr const char* NEON_CYAN = "NeonCyan";
inline constexpr const char* NEON_OFF = "NeonOff";
inline constexpr const char* LAMP_GLOW = "LampGlow";
inline constexpr const char* SOFA = "Sofa";
inline constexpr const char* SOFA_CUSHION = "Cushion";
inline constexpr const char* OLD_PLASTIC = "OldPlastic";
inline constexpr const char* LIFT_YELLOW = "LiftYellow";
inline constexpr const char* PEGBOARD = "Pegboard";
inline constexpr const char* WOOD = "Wood";
inline constexpr const char* DARK_WOOD = "Walnut";
inline constexpr const char* VELVET = "Velvet";
inline constexpr const char* TROPHY_GOLD = "TrophyGold";
inline constexpr const char* BRONZE = "Bronze";
} // namespace garage_ink

/// One mesh of a look with its material, placed at `at` (turned by `euler`, degrees) in the item's frame.
struct ModelPiece {
    std::string name;
    std::string material;
    Platform::Mesh::Data mesh;
    Platform::Vec3 at{0, 0, 0};
    Platform::Vec3 euler{0, 0, 0};
};
using Model = std::vector<ModelPiece>;

namespace garage_model {
// Against the back wall, facing −Z.
Model OldCabinet();
Model ToolChest();
Model TyrePile();
Model TyreRack();
/// Centred on the sign's middle, `height` above the floor.
Model WoodenSign(float height);
Model NeonSign(float height);
Model TrophyCrate();
Model TrophyCabinet();
// Standing free.
Model FloorJack();
Model CarLift();
/// The stand only; the lamp's light goes at `SPOTLIGHT_HEAD`.
Model StudioSpotlights();
inline constexpr Platform::Vec3 SPOTLIGHT_HEAD{0.2f, 3.3f, 0};
Model WorkLamp();
Model HosePile();
Model Compressor();
// Against the side wall, facing +X.
Model PlasticChair();
Model Sofa();
Model NailBatten();
Model Pegboard();
} // namespace garage_model

} // namespace Orin::Velmora::Content
