// The pictures of the placeable part sets under "Texture/Sets/<Kind>": one pictogram per kind of part (mirrors,
// fog lights, hubcaps …), drawn in the item icons' look so that the selector's buttons read as one set while
// every button of a placement section shows what it places.
#pragma once

#include <string>
#include <vector>

#include "tools/icons/Canvas.h"

namespace Icons {

struct SetIcon {
    /// The kind as the vehicles' part folders are named, e.g. "Mirrors".
    std::string kind;
    std::string what;
    Canvas picture;
};

class SetIcons {
public:
    /// Every kind's picture, in a fixed order.
    static std::vector<SetIcon> All();
};

} // namespace Icons
