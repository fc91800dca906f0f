/*
 * Without a current world, callers share one constant set built on first use.
 */
#include "kit/KitSettings.h"

namespace Orin {

const KitSettings& KitSettings::Templates() {
    if (Platform::World* world = Platform::World::Current()) return Of(*world);
    static const KitSettings kDefaults;
    return kDefaults;
}

} // namespace Orin
