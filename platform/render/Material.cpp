/*
 * Stores a material's properties in one small list per kind and looks them up by name with a
 * linear search. Setters change an existing entry or append a new one, so a name occurs at most
 * once in each list, though a float and a colour may share it. Changes go through methods that
 * raise mVersion, the only signal a reader such as the drawer has that something differs.
 */
#include "platform/render/Material.h"

#include <algorithm>

namespace Platform {

namespace {
template <class P>
const P* FindIn(const std::vector<P>& list, std::string_view name) {
    for (const P& p : list)
        if (p.name == name) return &p;
    return nullptr;
}
} // namespace

Material::Material(std::string name, std::string shader) : mName(std::move(name)), mShader(std::move(shader)) {}

std::shared_ptr<Material> Material::Clone(std::string name) const {
    // The copy constructor duplicates the lists, but texture entries hold shared pointers, so both
    // materials show the same Texture objects.
    auto copy = std::make_shared<Material>(*this);
    if (!name.empty()) copy->mName = std::move(name);
    copy->mVersion = 1;
    return copy;
}

void Material::SetName(std::string name) {
    mName = std::move(name);
    ++mVersion;
}

void Material::SetShader(std::string shader) {
    mShader = std::move(shader);
    ++mVersion;
}

void Material::SetBlend(BlendMode blend) {
    mBlend = blend;
    ++mVersion;
}

Color Material::MainColor() const {
    const ColorProperty* p = FindColor(MAIN_COLOR);
    // The fallback is white here, while GetColor gives transparent black for the same missing
    // property.
    return p ? p->value : Color::White();
}

bool Material::HasProperty(std::string_view name) const { return HasFloat(name) || HasColor(name) || HasTexture(name); }

const FloatProperty* Material::FindFloat(std::string_view name) const { return FindIn(mFloats, name); }
const ColorProperty* Material::FindColor(std::string_view name) const { return FindIn(mColors, name); }
const TextureProperty* Material::FindTexture(std::string_view name) const { return FindIn(mTextures, name); }

float Material::GetFloat(std::string_view name) const {
    const FloatProperty* p = FindFloat(name);
    return p ? p->value : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
    // The version rises even when the new value equals the old one.
    ++mVersion;
    // Casting const away is sound because this method is non-const and the entry lives in its own
    // list.
    if (auto* p = const_cast<FloatProperty*>(FindFloat(name))) {
        p->value = value;
    } else {
        mFloats.push_back({std::string(name), value});
    }
}

Color Material::GetColor(std::string_view name) const {
    const ColorProperty* p = FindColor(name);
    return p ? p->value : Color::Clear();
}

void Material::SetColor(std::string_view name, const Color& value) {
    ++mVersion;
    if (auto* p = const_cast<ColorProperty*>(FindColor(name))) {
        p->value = value;
    } else {
        mColors.push_back({std::string(name), value});
    }
}

// Finds or creates the entry and counts the change before the caller writes it, so callers must
// not raise the version again. The reference points into mTextures and is good only until another
// entry is appended.
TextureProperty& Material::TextureSlot(std::string_view name) {
    ++mVersion;
    if (auto* p = const_cast<TextureProperty*>(FindTexture(name))) return *p;
    mTextures.push_back({});
    mTextures.back().name = std::string(name);
    return mTextures.back();
}

std::shared_ptr<const Texture> Material::GetTexture(std::string_view name) const {
    const TextureProperty* p = FindTexture(name);
    return p ? p->texture : nullptr;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<const Texture> texture) {
    TextureProperty& p = TextureSlot(name);
    p.texture = std::move(texture);
    // The old path no longer describes this texture; offset and scale are kept.
    p.path.clear();
}

Vec2 Material::GetTextureOffset(std::string_view name) const {
    const TextureProperty* p = FindTexture(name);
    return p ? p->offset : Vec2{0, 0};
}

void Material::SetTextureOffset(std::string_view name, const Vec2& offset) { TextureSlot(name).offset = offset; }

Vec2 Material::GetTextureScale(std::string_view name) const {
    const TextureProperty* p = FindTexture(name);
    return p ? p->scale : Vec2{1, 1};
}

void Material::SetTextureScale(std::string_view name, const Vec2& scale) { TextureSlot(name).scale = scale; }

// Replaces the whole entry, including path, offset and scale, unlike SetTexture. The std::move is
// only a cast, so property.name is still intact when the slot is looked up.
void Material::AddTexture(TextureProperty property) { TextureSlot(property.name) = std::move(property); }

void Material::EnableKeyword(std::string_view keyword) { SetKeyword(keyword, true); }
void Material::DisableKeyword(std::string_view keyword) { SetKeyword(keyword, false); }

void Material::SetKeyword(std::string_view keyword, bool enabled) {
    auto it = std::find(mKeywords.begin(), mKeywords.end(), keyword);
    // Already in the requested state: returning here avoids duplicate keywords, erasing end() and
    // a needless version bump.
    if (enabled == (it != mKeywords.end())) return;
    if (enabled) {
        mKeywords.emplace_back(keyword);
    } else {
        mKeywords.erase(it);
    }
    ++mVersion;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(mKeywords.begin(), mKeywords.end(), keyword) != mKeywords.end();
}

} // namespace Platform
