/*
 * Extends the tint's colour indices past the graphics, so that the inherited transition covers
 * world sprites too.
 */
#include "kit/OrinButtonSimpleTint_Sprites.h"

namespace Orin {

VELMORA_REGISTER(OrinButtonSimpleTint_Sprites)

bool OrinButtonSimpleTint_Sprites::ReadColor(std::size_t i, Platform::Color& out) const {
    if (i < graphics.size()) return OrinButtonSimpleTint::ReadColor(i, out);
    // With 2 graphics, index 3 is sprite 1; callers keep `i` below `ColorCount()`.
    const Platform::SpriteRenderer* s = sprites[i - graphics.size()].Get();
    if (!s) return false;
    out = s->color;
    return true;
}

void OrinButtonSimpleTint_Sprites::WriteColor(std::size_t i, const Platform::Color& c) {
    if (i < graphics.size()) {
        OrinButtonSimpleTint::WriteColor(i, c);
    } else if (Platform::SpriteRenderer* s = sprites[i - graphics.size()].Get()) {
        s->color = c;
    }
}

} // namespace Orin
