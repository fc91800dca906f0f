/*
 * Fades the body material of one renderer a step at a time. The caller repeats SetColor with the
 * target until it returns false; the first step records start colour and time, later steps compute
 * from those, and FinishFade clears the record for the next fade. Nothing is painted until
 * TryGetMaterialInstance has found the material.
 */
#include "game/paint/ColorChangeable.h"

#include <algorithm>

#include "game/paint/ColorChangeableManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Orin::Velmora {

VELMORA_REGISTER(ColorChangeable)

const std::string ColorChangeable::MATERIAL_NAME = "Body";

void ColorChangeable::OnStart() {
    TryGetMaterialInstance();
    if (ColorChangeableManager* palette = ColorChangeableManager::Inst()) palette->RegisterColorChangeable(this);
    mSmoothnessID = Platform::Animator::StringToHash(SMOOTHNESS_PROPERTY);
    mMetallicID = Platform::Animator::StringToHash(METALLIC_PROPERTY);
}

void ColorChangeable::OnDestroy() { mMaterial.reset(); }

bool ColorChangeable::TryGetMaterialInstance() {
    if (mMaterial) return true;
    if (!mRenderer) mRenderer = Owner().Get<Platform::Renderer>();
    Platform::Renderer* renderer = mRenderer.Get();
    if (!renderer) return false;
    // The first slot with a matching name wins. The shared material serves only to read the name,
    // and the instance is requested just for that slot, so painting does not touch other users of
    // the asset.
    for (std::size_t i = 0; i < renderer->MaterialCount(); ++i) {
        const std::shared_ptr<Platform::Material> shared = renderer->SharedMaterial(i);
        if (!shared || shared->Name().find(MATERIAL_NAME) == std::string::npos) continue;
        mMaterial = renderer->MaterialInstance(i);
        Platform::LogInfo("material Set: // name::{0}", mMaterial->Name());
        return true;
    }
    return false;
}

void ColorChangeable::SetColorSetUp() {
    if (setColorSetUpComplete || !mMaterial) return;
    startColor = mMaterial->MainColor();
    changeStartTime = Platform::Time::Now();
    setColorSetUpComplete = true;
}

void ColorChangeable::FinishFade() {
    changeTime = 0;
    setColorSetUpComplete = false;
}

// False means no further step is needed: the fade is over, the start already matched the target,
// or there is no material.
bool ColorChangeable::SetColor(const Platform::Color& color) {
    if (!mMaterial) return false;
    SetColorSetUp();
    const float dr = startColor.r - color.r, dg = startColor.g - color.g, db = startColor.b - color.b,
                da = startColor.a - color.a;
    if (dr * dr + dg * dg + db * db + da * da < SAME_COLOR_EPSILON) {
        FinishFade();
        return false;
    }
    // Doubling the elapsed time gives the half-second fade: 0.25 seconds in, changeTime is 0.5 and
    // the colour is halfway. The clamp stops a late frame from overshooting the target.
    changeTime = (Platform::Time::Now() - changeStartTime) * 2.0f;
    const float t = std::clamp(changeTime, 0.0f, 1.0f);
    mMaterial->SetMainColor({startColor.r + (color.r - startColor.r) * t, startColor.g + (color.g - startColor.g) * t,
                             startColor.b + (color.b - startColor.b) * t, startColor.a + (color.a - startColor.a) * t});
    if (changeTime >= 1.0f) {
        FinishFade();
        return false;
    }
    return true;
}

// Values outside 0..1 are clamped, so 1.4 is stored as 1; before the material is found the call
// has no effect.
void ColorChangeable::SetSmoothness(float value) {
    if (mMaterial) mMaterial->SetFloat(SMOOTHNESS_PROPERTY, std::clamp(value, 0.0f, 1.0f));
}

void ColorChangeable::SetMetallic(float value) {
    if (mMaterial) mMaterial->SetFloat(METALLIC_PROPERTY, std::clamp(value, 0.0f, 1.0f));
}

} // namespace Orin::Velmora
