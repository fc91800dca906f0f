/*
 * Hands a section's list of part sets to the field visitor, after the base fields.
 */
#include "game/build/SectionRecipe.h"

#include "game/build/PlaceablePartSet.h"

namespace Orin::Velmora {

VELMORA_REGISTER(SectionRecipe)

void SectionRecipe::Fields(Platform::FieldVisitor& v) {
    Behaviour::Fields(v);
    v("sets", sets);
}

} // namespace Orin::Velmora
