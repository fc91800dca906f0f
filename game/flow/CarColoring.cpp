/*
 * Registers the colour choice component and binds its three fields to their scene data names.
 */
#include "game/flow/CarColoring.h"

namespace Orin::Velmora {

VELMORA_REGISTER(CarColoring)

void CarColoring::Fields(Platform::FieldVisitor& v) {
    Behaviour::Fields(v);
    v("albedoColor", albedoColor);
    v("iconColor", iconColor);
    v("RewardUnlockPart", RewardUnlockPart);
}

} // namespace Orin::Velmora
