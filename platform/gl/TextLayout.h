// Lays a HUD label out in its rect: UTF-8 decoded, lines broken at newlines and wrapped at spaces to the
// rect's width (a word longer than the width overflows), each line aligned, the block placed by the
// alignment's row. Coordinates are the rect's own units from its bottom-left corner, y up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gl/FontAtlas.h"
#include "platform/ui/Text.h"

namespace Platform {

class TextLayout {
public:
    struct Quad {
        Vec2 min{0, 0};
        Vec2 max{0, 0};
        Vec2 uvMin{0, 0};
        Vec2 uvMax{0, 0};
    };

    /// `fontSize` is the em in rect units; sizes below 1 lay nothing out.
    static std::vector<Quad> Lay(const FontAtlas& font, std::string_view utf8, float fontSize, Vec2 rectSize,
                                 TextAlignment alignment);
    /// The size at which the widest line of `utf8` (broken at newlines only) fits `width`: `fontSize` when it
    /// fits already.
    static float FittedSize(const FontAtlas& font, std::string_view utf8, float fontSize, float width);
    /// Code points of `utf8`; a broken sequence becomes U+FFFD.
    static std::u32string Decode(std::string_view utf8);
};

} // namespace Platform
