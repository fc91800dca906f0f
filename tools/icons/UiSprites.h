// The HUD's own pictures: rounded plates, badges and small signs under "Texture/UI/", and the spray meter's
// marks under "Texture/Paint/". The UI ones are drawn white (or in their own colours where a tint would spoil
// them, like the coin) so that one picture serves every colour of the palette through the image's tint. Plates
// come in the shapes the HUD uses, so their corners are not stretched.
#pragma once

#include <string>
#include <vector>

#include "tools/icons/Canvas.h"

namespace Icons {

struct UiSprite {
    /// The resource path, e.g. "Texture/UI/plate_3x1".
    std::string path;
    std::string what;
    Canvas picture;
};

class UiSprites {
public:
    /// Every HUD picture, in a fixed order.
    static std::vector<UiSprite> All();
};

} // namespace Icons
