/*
 * Flattens a material's named textures, colours, floats and keywords into one plain set of drawing
 * values.
 */
#include "platform/gl/MaterialParams.h"

#include <algorithm>
#include <string_view>

namespace Platform {

namespace {

/// The texture a body is drawn with: the main one, else one of the other names bodies are painted under.
const char* const kColourTextures[] = {Material::MAIN_TEXTURE, "_PaintTex", "_BaseMap"};

bool IsUnlitShader(std::string_view shader) {
    return shader.find("Unlit") != std::string_view::npos || shader.find("unlit") != std::string_view::npos;
}

} // namespace

MaterialParams MaterialParams::From(const Material& m) {
    MaterialParams p;
    p.color = m.MainColor();
    p.blend = m.Blend();
    p.unlit = IsUnlitShader(m.Shader());
    // The first name that has a texture wins, and offset and scale are read under that same name.
    for (const char* name : kColourTextures) {
        if (auto t = m.GetTexture(name)) {
            p.texture = std::move(t);
            p.textureOffset = m.GetTextureOffset(name);
            p.textureScale = m.GetTextureScale(name);
            break;
        }
    }
    if (m.IsKeywordEnabled(EMISSION_KEYWORD)) {
        const Color e = m.GetColor(EMISSION_COLOR);
        p.emission = {e.r, e.g, e.b};
    }
    // A material that has a rim colour but no USE_RIM value counts as switched on.
    if (m.HasColor(RIM_COLOR) && (!m.HasFloat(USE_RIM) || m.GetFloat(USE_RIM) > 0)) {
        const Color r = m.GetColor(RIM_COLOR);
        const float a = std::max(r.a, 0.0f);
        // Alpha acts as strength: (1, 0.4, 0) at 0.5 becomes (0.5, 0.2, 0). Black or zero alpha
        // leaves the rim off.
        p.rimColor = Vec3{r.r, r.g, r.b} * a;
        p.rim = p.rimColor != Vec3{0, 0, 0};
        // RIM_POWER goes before RIM_FALLOFF; with neither above zero the default power stays.
        if (m.GetFloat(RIM_POWER) > 0)
            p.rimPower = m.GetFloat(RIM_POWER);
        else if (m.GetFloat(RIM_FALLOFF) > 0)
            p.rimPower = m.GetFloat(RIM_FALLOFF);
    }
    p.glossiness = std::clamp(m.GetFloat(GLOSSINESS), 0.0f, 1.0f);
    p.metallic = std::clamp(m.GetFloat(METALLIC), 0.0f, 1.0f);
    return p;
}

} // namespace Platform
