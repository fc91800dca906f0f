/*
 * Builds HUD tweens from one pattern: take the engine of the element's world, then give it the
 * bound object, a getter, a setter, the end value and the duration. The lambdas keep a copied
 * pointer because they are used after the call has returned. TweenTextColor simply passes its text
 * on to TweenColor.
 */
#include "platform/ui/UiTweens.h"

#include "platform/tween/TweenEngine.h"

namespace Platform {

namespace {
TweenEngine& EngineOf(const Object& owner) { return TweenEngine::Of(owner.GetWorld()); }
} // namespace

Tween TweenColor(Graphic& graphic, const Color& end, float duration) {
    Graphic* g = &graphic;
    return EngineOf(graphic).To(
        &graphic, [g] { return g->color; }, [g](const Color& c) { g->color = c; }, end, duration);
}

Tween TweenAlpha(Graphic& graphic, float end, float duration) {
    Graphic* g = &graphic;
    return EngineOf(graphic).To(
        &graphic, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, end, duration);
}

// Reads the field directly but writes through SetFillAmount, so whatever the setter does beyond
// storing the number happens on each step too.
Tween TweenFillAmount(Image& image, float end, float duration) {
    Image* i = &image;
    return EngineOf(image).To(
        &image, [i] { return i->fillAmount; }, [i](float f) { i->SetFillAmount(f); }, end, duration);
}

Tween TweenTextColor(Text& text, const Color& end, float duration) { return TweenColor(text, end, duration); }

Tween TweenAnchoredPosition(RectPlacement& rect, Vec2 end, float duration) {
    RectPlacement* r = &rect;
    return EngineOf(rect.Owner())
        .To(
            &rect.Owner(), [r] { return r->AnchoredPosition(); }, [r](const Vec2& p) { r->SetAnchoredPosition(p); },
            end, duration);
}

} // namespace Platform
