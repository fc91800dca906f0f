// Tween shorthands for HUD elements on top of the generic TweenEngine::To, each bound to the component (or,
// for rects, the object) it changes: destroying that kills the tween. Each uses the tween engine of the
// element's world and its default easing unless another is set on the returned tween.
#pragma once

#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Platform {

/// The tint of an image or text.
Tween TweenColor(Graphic& graphic, const Color& end, float duration);
/// The tint's alpha; red, green and blue stay free for other tweens or code.
Tween TweenAlpha(Graphic& graphic, float end, float duration);
Tween TweenFillAmount(Image& image, float end, float duration);
Tween TweenTextColor(Text& text, const Color& end, float duration);
/// A rect's anchored position (the pivot relative to its anchors).
Tween TweenAnchoredPosition(RectPlacement& rect, Vec2 end, float duration);

} // namespace Platform
