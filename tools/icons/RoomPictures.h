// The showroom's pictures under "Texture/Room/": the backdrop's colour ramp, the floor's tile and the soft
// spot that the vehicle's contact shadow and the stage's halo are drawn with. They are small and smooth:
// the scene stretches and repeats them.
#pragma once

#include <vector>

#include "tools/icons/UiSprites.h"

namespace Icons {

class RoomPictures {
public:
    /// Every room picture, in a fixed order.
    static std::vector<UiSprite> All();
};

} // namespace Icons
