// Tween shorthands for render data on top of the generic TweenEngine::To. A material is not a scene
// object, so its tweens are bound to `owner` (usually the renderer holding it): they end when the owner
// is destroyed, and keep the material alive until then. Each one uses the tween engine of the owner's world.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

namespace Platform {

/// The colour property `property` ("_RimColor", "_EmissionColor", …) of `material`.
Tween TweenMaterialColor(const Object& owner, std::shared_ptr<Material> material, std::string property,
                         const Color& end, float duration);
/// The main colour ("_Color").
Tween TweenMaterialColor(const Object& owner, std::shared_ptr<Material> material, const Color& end, float duration);
/// The alpha of the main colour; red, green and blue stay free for other tweens or code.
Tween TweenMaterialAlpha(const Object& owner, std::shared_ptr<Material> material, float end, float duration);
Tween TweenMaterialFloat(const Object& owner, std::shared_ptr<Material> material, std::string property, float end,
                         float duration);
/// A light's colour, bound to the light.
Tween TweenLightColor(Light& light, const Color& end, float duration);
/// A world sprite's tint, bound to the sprite renderer.
Tween TweenSpriteColor(SpriteRenderer& sprite, const Color& end, float duration);
Tween TweenSpriteAlpha(SpriteRenderer& sprite, float end, float duration);

} // namespace Platform
