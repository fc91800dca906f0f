// One recolourable renderer of a vehicle: owns its own copy of the renderer's "Body" material and fades it
// linearly towards a target colour over half a second of game time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace Orin::Velmora {

class ColorChangeable : public Platform::Behaviour {
    VELMORA_COMPONENT(ColorChangeable, Platform::Behaviour)
public:
    /// The renderer's material whose name contains this is the recoloured one.
    static const std::string MATERIAL_NAME;
    static constexpr const char* SMOOTHNESS_PROPERTY = "_Glossiness";
    static constexpr const char* METALLIC_PROPERTY = "_Metallic";
    /// Below this squared RGBA distance the body already has the target colour.
    static constexpr float SAME_COLOR_EPSILON = 9.9999994e-11f;

    /// Progress of the running fade, 0..1 and beyond.
    float changeTime = 0;
    /// The running fade has recorded its start.
    bool setColorSetUpComplete = false;
    /// Game time at which the running fade started.
    float changeStartTime = 0;
    /// Body colour when the running fade started.
    Platform::Color startColor = Platform::Color::White();

    /// True when the body material is known; otherwise looks it up on this object's renderer.
    bool TryGetMaterialInstance();
    /// One step of a fade towards `color`; true while the fade still runs.
    bool SetColor(const Platform::Color& color);
    /// Records the start of a fade once.
    void SetColorSetUp();
    void SetSmoothness(float value);
    void SetMetallic(float value);

    /// The body material instance (null until looked up).
    const std::shared_ptr<Platform::Material>& BodyMaterial() const { return mMaterial; }

    void OnStart() override;
    void OnDestroy() override;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("mRenderer", mRenderer);
        v("mSmoothnessID", mSmoothnessID);
        v("mMetallicID", mMetallicID);
        v("changeTime", changeTime);
        v("setColorSetUpComplete", setColorSetUpComplete);
        v("changeStartTime", changeStartTime);
        v("startColor", startColor);
    }

private:
    void FinishFade();

    Platform::Handle<Platform::Renderer> mRenderer;
    /// The renderer's own copy, never the shared asset; released with this component.
    std::shared_ptr<Platform::Material> mMaterial;
    std::int32_t mSmoothnessID = 0;
    std::int32_t mMetallicID = 0;
};

} // namespace Orin::Velmora
