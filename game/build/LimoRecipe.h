// One stretch length of one vehicle: its placement sections, in play order.
#pragma once

#include <vector>

#include "game/build/SectionRecipe.h"
#include "game/flow/CatalogTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Orin::Velmora {

class LimoRecipe : public Platform::Behaviour {
    VELMORA_COMPONENT(LimoRecipe, Platform::Behaviour)
public:
    using RecipeType = Orin::Velmora::RecipeType;

    /// One per placement section; the placement controller reads entries 0, 1 and 2.
    std::vector<Platform::Handle<SectionRecipe>> sectionRecipes;

    RecipeType type() const { return mRecipeType; }

    /// The stretch item of a length: `StretchP100` for `P100_Default` … `StretchP050` for `P050_Default`,
    /// `None` for anything else.
    static PartType ToPartType(RecipeType recipeType) { return Orin::Velmora::ToPartType(recipeType); }

    void Fields(Platform::FieldVisitor& v) override;

private:
    RecipeType mRecipeType = RecipeType::None;
};

} // namespace Orin::Velmora
