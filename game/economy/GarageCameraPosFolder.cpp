/*
 * Registers the component, which holds a list and no logic.
 */
#include "game/economy/GarageCameraPosFolder.h"

namespace Orin::Velmora {

VELMORA_REGISTER(GarageCameraPosFolder)

} // namespace Orin::Velmora
