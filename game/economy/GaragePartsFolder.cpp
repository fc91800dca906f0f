/*
 * Appends `others` to `list` on awake: with 3 and 2 parts, the first of `others` gets index 3.
 */
#include "game/economy/GaragePartsFolder.h"

#include "game/economy/GarageParts.h"

namespace Orin::Velmora {

VELMORA_REGISTER(GaragePartsFolder)

void GaragePartsFolder::Fields(Platform::FieldVisitor& v) {
    Behaviour::Fields(v);
    v("list", list);
    v("others", others);
}

void GaragePartsFolder::OnSingletonAwake() { list.insert(list.end(), others.begin(), others.end()); }

} // namespace Orin::Velmora
