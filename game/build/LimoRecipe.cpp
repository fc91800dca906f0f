/*
 * Passes a recipe's length type and its section list to the field visitor.
 */
#include "game/build/LimoRecipe.h"

namespace Orin::Velmora {

VELMORA_REGISTER(LimoRecipe)

void LimoRecipe::Fields(Platform::FieldVisitor& v) {
    Behaviour::Fields(v);
    v("mRecipeType", mRecipeType);
    v("sectionRecipes", sectionRecipes);
}

} // namespace Orin::Velmora
