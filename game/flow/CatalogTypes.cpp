/*
 * Maps a stretch length to its unlockable item and builds the text key of a vehicle and item pair.
 */
#include "game/flow/CatalogTypes.h"

namespace Orin::Velmora {

PartType ToPartType(RecipeType recipeType) {
    switch (recipeType) {
    case RecipeType::P100_Default:
        return PartType::StretchP100;
    case RecipeType::P075_Default:
        return PartType::StretchP075;
    case RecipeType::P050_Default:
        return PartType::StretchP050;
    default:
        return PartType::None;
    }
}

// Audi with StretchP100 gives "QX_Pair_Audi_StretchP100"; renaming an enum member changes the key.
std::string CarPartPair::ToString() const {
    std::string text = "QX_Pair_";
    text += Platform::EnumName(car);
    text += "_";
    text += Platform::EnumName(part);
    return text;
}

} // namespace Orin::Velmora
