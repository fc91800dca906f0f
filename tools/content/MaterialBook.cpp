#include "tools/content/MaterialBook.h"

#include <algorithm>
#include <stdexcept>

namespace Orin::Velmora::Content {

using namespace Platform;

namespace {

/// The highlight the placement code switches on (through "_UseRim") while a part is being dragged.
constexpr Color PART_RIM{0.35f, 0.85f, 1.0f, 1.0f};
/// Ghosts glow in one cyan on every body colour, so that a dark part on a dark body and a pale part on a pale
/// body both read as "a part goes here"; the part's own colour only shades the tint.
constexpr Color GHOST_TINT{0.4f, 0.88f, 1.0f, 1.0f};
constexpr float GHOST_TINT_SHARE = 0.7f;
constexpr Color GHOST_GLOW{0.12f, 0.4f, 0.5f, 1.0f};
constexpr Color GHOST_RIM{0.7f, 1.0f, 1.0f, 1.0f};
/// Ghosts start this see-through; the target's pulse animates the alpha from here.
constexpr float GHOST_ALPHA = 0.6f;

void SetFloat(MaterialDef& def, const char* name, float value) {
    for (auto& f : def.floats)
        if (f.name == name) {
            f.value = value;
            return;
        }
    def.floats.push_back({name, value});
}

void SetColor(MaterialDef& def, const char* name, const Color& value) {
    for (auto& c : def.colors)
        if (c.name == name) {
            c.value = value;
            return;
        }
    def.colors.push_back({name, value});
}

} // namespace

MaterialBook::MaterialBook() {
    MaterialDef glass;
    glass.name = GLASS;
    glass.blend = BlendMode::Transparent;
    glass.color = {0.1f, 0.14f, 0.2f, 0.78f};
    glass.floats = {{GLOSSINESS, 0.95f}};
    Define(std::move(glass));
    DefineOpaque(TYRE, {0.07f, 0.07f, 0.08f, 1}, 0.15f);
    DefineOpaque(CHROME, {0.86f, 0.88f, 0.92f, 1}, 0.97f, 1.0f);
    DefineOpaque(BLACK_PLASTIC, {0.1f, 0.1f, 0.11f, 1}, 0.35f);
    DefineOpaque(LEATHER, {0.36f, 0.2f, 0.11f, 1}, 0.4f);
    DefineGlow(HEAD_LIGHT, {1.0f, 0.98f, 0.9f, 1}, {0.95f, 0.92f, 0.8f, 1});
    DefineGlow(TAIL_LIGHT, {0.78f, 0.04f, 0.04f, 1}, {0.85f, 0.05f, 0.04f, 1});
    DefineGlow(SIREN_RED, {0.95f, 0.08f, 0.08f, 1}, {1.0f, 0.1f, 0.08f, 1});
    DefineGlow(SIREN_BLUE, {0.1f, 0.25f, 1.0f, 1}, {0.1f, 0.3f, 1.0f, 1});
}

void MaterialBook::Define(MaterialDef def) {
    if (Defines(def.name)) throw std::runtime_error("material '" + def.name + "' is defined twice");
    // Material look-ups by the placement code match names by containment ("Chrome" inside "Chrome (Instance)"),
    // so no name may sit inside another one.
    for (const Entry& e : mEntries)
        if (e.def.name.find(def.name) != std::string::npos || def.name.find(e.def.name) != std::string::npos)
            throw std::runtime_error("material '" + def.name + "' and '" + e.def.name +
                                     "': one name contains the other");
    mEntries.push_back({std::move(def)});
}

void MaterialBook::DefineOpaque(std::string name, const Color& color, float glossiness, float metallic) {
    MaterialDef def;
    def.name = std::move(name);
    def.color = color;
    def.floats = {{GLOSSINESS, glossiness}};
    if (metallic > 0) def.floats.push_back({METALLIC, metallic});
    Define(std::move(def));
}

void MaterialBook::DefineGlow(std::string name, const Color& color, const Color& emission) {
    MaterialDef def;
    def.name = std::move(name);
    def.color = color;
    def.floats = {{GLOSSINESS, 0.6f}};
    def.colors = {{EMISSION_COLOR, emission}};
    def.keywords = {EMISSION_KEYWORD};
    Define(std::move(def));
}

bool MaterialBook::Defines(std::string_view name) const {
    return std::any_of(mEntries.begin(), mEntries.end(), [&](const Entry& e) { return e.def.name == name; });
}

MaterialBook::Entry& MaterialBook::Find(std::string_view name) {
    for (Entry& e : mEntries)
        if (e.def.name == name) return e;
    throw std::runtime_error("no material named '" + std::string(name) + "' is defined");
}

const std::string& MaterialBook::Use(std::string_view name) {
    Entry& e = Find(name);
    e.used = true;
    return e.def.name;
}

std::string MaterialBook::UseForPart(std::string_view name) {
    Entry& e = Find(name);
    e.used = true;
    e.worn = true;
    return e.def.name + GHOST_SUFFIX;
}

MaterialDef MaterialBook::PartLook(MaterialDef def) {
    // The flash tweens "_RimColor" and "_EmissionColor" from these values and back; "_UseRim" starts off.
    SetColor(def, RIM_COLOR, PART_RIM);
    SetFloat(def, USE_RIM, 0.0f);
    if (std::find(def.keywords.begin(), def.keywords.end(), EMISSION_KEYWORD) == def.keywords.end())
        SetColor(def, EMISSION_COLOR, Color::Black());
    return def;
}

MaterialDef MaterialBook::GhostOf(const MaterialDef& def) {
    MaterialDef ghost;
    ghost.name = def.name + GHOST_SUFFIX;
    ghost.shader = def.shader;
    ghost.blend = BlendMode::Transparent;
    ghost.color = Lerp(def.color, GHOST_TINT, GHOST_TINT_SHARE);
    ghost.color.a = GHOST_ALPHA;
    ghost.keywords = {EMISSION_KEYWORD};
    ghost.floats = {{GLOSSINESS, 0.5f}, {USE_RIM, 1.0f}, {RIM_POWER, 1.2f}};
    ghost.colors = {{RIM_COLOR, GHOST_RIM}, {EMISSION_COLOR, GHOST_GLOW}};
    return ghost;
}

std::vector<MaterialDef> MaterialBook::UsedDefinitions() const {
    std::vector<MaterialDef> out;
    for (const Entry& e : mEntries) {
        if (!e.used) continue;
        if (!e.worn) {
            out.push_back(e.def);
            continue;
        }
        out.push_back(PartLook(e.def));
        out.push_back(GhostOf(e.def));
    }
    return out;
}

} // namespace Orin::Velmora::Content
