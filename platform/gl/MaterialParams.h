// What the mesh shader takes from a material, read from its properties and keywords once per material
// version: the main colour and texture, emission (only while "_EMISSION" is on), the rim highlight (a
// "_RimColor", switched by "_UseRim" where the material has it), glossiness and metalness (the palette's
// Shine and Metal), unlit shaders and the blend.
#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace Platform {

struct MaterialParams {
    static constexpr const char* EMISSION_KEYWORD = "_EMISSION";
    static constexpr const char* EMISSION_COLOR = "_EmissionColor";
    static constexpr const char* RIM_COLOR = "_RimColor";
    static constexpr const char* USE_RIM = "_UseRim";
    static constexpr const char* RIM_POWER = "_RimPower";
    static constexpr const char* RIM_FALLOFF = "_RimFalloff";
    static constexpr const char* GLOSSINESS = "_Glossiness";
    static constexpr const char* METALLIC = "_Metallic";
    static constexpr float DEFAULT_RIM_POWER = 2.5f;

    Color color = Color::White();
    std::shared_ptr<const Texture> texture;
    Vec2 textureOffset{0, 0};
    Vec2 textureScale{1, 1};
    Vec3 emission{0, 0, 0};
    bool rim = false;
    /// Rim colour times its alpha: a flash that scales the colour past 1 brightens the rim.
    Vec3 rimColor{0, 0, 0};
    float rimPower = DEFAULT_RIM_POWER;
    float glossiness = 0;
    float metallic = 0;
    bool unlit = false;
    BlendMode blend = BlendMode::Opaque;

    static MaterialParams From(const Material& material);
    /// Drawn in the see-through pass (after the opaque one, back to front).
    bool SeeThrough() const { return blend != BlendMode::Opaque; }
};

} // namespace Platform
