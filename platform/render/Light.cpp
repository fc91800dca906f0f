/*
 * Passes a light's settings to the field visitor and keeps the light listed in its world's
 * RenderScene from OnEnable until OnDisable.
 */
#include "platform/render/Light.h"

#include "platform/core/World.h"
#include "platform/render/RenderScene.h"

namespace Platform {

VELMORA_REGISTER(Light)

void Light::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("kind", kind);
    v("color", color);
    v("intensity", intensity);
    v("range", range);
    v("castShadows", castShadows);
}

void Light::OnEnable() { RenderScene::Of(GetWorld()).Add(*this); }

void Light::OnDisable() { RenderScene::Of(GetWorld()).Remove(*this); }

} // namespace Platform
