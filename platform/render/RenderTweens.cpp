/*
 * Each function gives the tween engine a getter, a setter, an end value and a duration, with an
 * owner that bounds the tween's life. Material tweens capture a shared pointer, while light and
 * sprite tweens capture a raw pointer to the owner itself.
 */
#include "platform/render/RenderTweens.h"

#include "platform/tween/TweenEngine.h"

namespace Platform {

namespace {
TweenEngine& EngineOf(const Object& owner) { return TweenEngine::Of(owner.GetWorld()); }
} // namespace

Tween TweenMaterialColor(const Object& owner, std::shared_ptr<Material> material, std::string property,
                         const Color& end, float duration) {
    // Without a material there is nothing to drive: the caller gets a default Tween and the engine
    // is not touched.
    if (!material) return {};
    return EngineOf(owner).To(
        &owner, [m = material, property] { return m->GetColor(property); },
        [m = material, property](const Color& c) { m->SetColor(property, c); }, end, duration);
}

Tween TweenMaterialColor(const Object& owner, std::shared_ptr<Material> material, const Color& end, float duration) {
    return TweenMaterialColor(owner, std::move(material), Material::MAIN_COLOR, end, duration);
}

Tween TweenMaterialAlpha(const Object& owner, std::shared_ptr<Material> material, float end, float duration) {
    if (!material) return {};
    return EngineOf(owner).To(
        &owner, [m = material] { return m->MainColor().a; },
        [m = material](float a) {
            // The colour is read afresh at each write so that only alpha is replaced: (1, 0.5, 0,
            // 1) with a = 0.25 becomes (1, 0.5, 0, 0.25).
            Color c = m->MainColor();
            c.a = a;
            m->SetMainColor(c);
        },
        end, duration);
}

Tween TweenMaterialFloat(const Object& owner, std::shared_ptr<Material> material, std::string property, float end,
                         float duration) {
    if (!material) return {};
    return EngineOf(owner).To(
        &owner, [m = material, property] { return m->GetFloat(property); },
        [m = material, property](float v) { m->SetFloat(property, v); }, end, duration);
}

Tween TweenLightColor(Light& light, const Color& end, float duration) {
    // The raw pointer relies on the tween ending with its owner, which is the light itself.
    Light* l = &light;
    return EngineOf(light).To(
        &light, [l] { return l->color; }, [l](const Color& c) { l->color = c; }, end, duration);
}

Tween TweenSpriteColor(SpriteRenderer& sprite, const Color& end, float duration) {
    SpriteRenderer* s = &sprite;
    return EngineOf(sprite).To(
        &sprite, [s] { return s->color; }, [s](const Color& c) { s->color = c; }, end, duration);
}

Tween TweenSpriteAlpha(SpriteRenderer& sprite, float end, float duration) {
    // Only the alpha field is read and written, so the tint's other channels can change meanwhile.
    SpriteRenderer* s = &sprite;
    return EngineOf(sprite).To(
        &sprite, [s] { return s->color.a; }, [s](float a) { s->color.a = a; }, end, duration);
}

} // namespace Platform
