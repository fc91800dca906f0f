// Materials: a name, a shader name, a blend mode, and float / colour / texture properties and keywords by
// name, as the drawer's shaders read them. Renderers share a material until one asks for its own copy.
// A property exists once it is set (from the material library or in code); `HasProperty` answers that.
// Every change bumps the version, which the drawer compares to refresh its uniforms.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Enum.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace Platform {

/// Stored in scene files by name.
enum class BlendMode { Opaque, Transparent, Additive };
VELMORA_ENUM_NAMES(BlendMode, {0, "Opaque"}, {1, "Transparent"}, {2, "Additive"})

struct FloatProperty {
    std::string name;
    float value = 0;
    void Fields(FieldVisitor& v) {
        v("name", name);
        v("value", value);
    }
    friend bool operator==(const FloatProperty&, const FloatProperty&) = default;
};

struct ColorProperty {
    std::string name;
    Color value = Color::White();
    void Fields(FieldVisitor& v) {
        v("name", name);
        v("value", value);
    }
    friend bool operator==(const ColorProperty&, const ColorProperty&) = default;
};

struct TextureProperty {
    std::string name;
    /// Resource path the texture was loaded from (scene data), empty for textures made in code.
    std::string path;
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
    std::shared_ptr<const Texture> texture;
    void Fields(FieldVisitor& v) {
        v("name", name);
        v("path", path);
        v("offset", offset);
        v("scale", scale);
    }
    friend bool operator==(const TextureProperty&, const TextureProperty&) = default;
};

class Material {
public:
    /// The colour property behind MainColor, and the texture property behind MainTexture.
    static constexpr const char* MAIN_COLOR = "_Color";
    static constexpr const char* MAIN_TEXTURE = "_MainTex";
    static constexpr const char* DEFAULT_SHADER = "Standard";

    explicit Material(std::string name, std::string shader = DEFAULT_SHADER);

    /// A copy with every property and keyword, under `name` (the same name when empty); version 1.
    std::shared_ptr<Material> Clone(std::string name = {}) const;

    const std::string& Name() const { return mName; }
    void SetName(std::string name);
    const std::string& Shader() const { return mShader; }
    void SetShader(std::string shader);
    BlendMode Blend() const { return mBlend; }
    void SetBlend(BlendMode blend);

    /// "_Color"; white when the material has none.
    Color MainColor() const;
    void SetMainColor(const Color& c) { SetColor(MAIN_COLOR, c); }
    std::shared_ptr<const Texture> MainTexture() const { return GetTexture(MAIN_TEXTURE); }
    void SetMainTexture(std::shared_ptr<const Texture> t) { SetTexture(MAIN_TEXTURE, std::move(t)); }

    /// A float, colour or texture property of that name.
    bool HasProperty(std::string_view name) const;
    bool HasFloat(std::string_view name) const { return FindFloat(name) != nullptr; }
    bool HasColor(std::string_view name) const { return FindColor(name) != nullptr; }
    bool HasTexture(std::string_view name) const { return FindTexture(name) != nullptr; }

    /// 0 when absent.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    /// Transparent black when absent.
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    std::shared_ptr<const Texture> GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<const Texture> texture);
    /// (0, 0) and (1, 1) when absent; setting them creates the property without a texture.
    Vec2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vec2& offset);
    Vec2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vec2& scale);

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    void SetKeyword(std::string_view keyword, bool enabled);
    bool IsKeywordEnabled(std::string_view keyword) const;

    // What the drawer reads.
    const std::vector<FloatProperty>& Floats() const { return mFloats; }
    const std::vector<ColorProperty>& Colors() const { return mColors; }
    const std::vector<TextureProperty>& Textures() const { return mTextures; }
    const std::vector<std::string>& Keywords() const { return mKeywords; }
    std::uint64_t Version() const { return mVersion; }

    /// Adds a texture property as scene data describes it (its texture already loaded).
    void AddTexture(TextureProperty property);

private:
    const FloatProperty* FindFloat(std::string_view name) const;
    const ColorProperty* FindColor(std::string_view name) const;
    const TextureProperty* FindTexture(std::string_view name) const;
    TextureProperty& TextureSlot(std::string_view name);

    std::string mName;
    std::string mShader;
    BlendMode mBlend = BlendMode::Opaque;
    std::vector<FloatProperty> mFloats;
    std::vector<ColorProperty> mColors;
    std::vector<TextureProperty> mTextures;
    std::vector<std::string> mKeywords;
    std::uint64_t mVersion = 1;
};

} // namespace Platform
