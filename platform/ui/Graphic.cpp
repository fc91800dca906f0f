/*
 * By default a graphic is hit anywhere in its rect, and nowhere without one.
 */
#include "platform/ui/Graphic.h"

namespace Platform {

bool Graphic::ContainsScreenPoint(Vec2 screen) const {
    const RectPlacement* rect = Rect();
    return rect && rect->ContainsScreenPoint(screen);
}

} // namespace Platform
