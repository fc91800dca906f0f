// Every material the level scene may use, defined once. Builders name materials through Use, which refuses
// names that are not defined; only the materials actually used reach the scene's material library, in the
// order they were defined. A material worn by a placeable part also gets its see-through twin
// "<name>_Ghost" (the target ghost) and the rim and emission properties the placement flash animates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/MaterialLibrary.h"

namespace Orin::Velmora::Content {

class MaterialBook {
public:
    static constexpr const char* GHOST_SUFFIX = "_Ghost";

    // Shared by every vehicle.
    static constexpr const char* GLASS = "Glass";
    static constexpr const char* TYRE = "Tyre";
    static constexpr const char* CHROME = "Chrome";
    static constexpr const char* BLACK_PLASTIC = "BlackPlastic";
    static constexpr const char* LEATHER = "Leather";
    static constexpr const char* HEAD_LIGHT = "HeadLight";
    static constexpr const char* TAIL_LIGHT = "TailLight";
    static constexpr const char* SIREN_RED = "SirenRed";
    static constexpr const char* SIREN_BLUE = "SirenBlue";

    // Shader properties the drawer and the placement code read.
    static constexpr const char* GLOSSINESS = "_Glossiness";
    static constexpr const char* METALLIC = "_Metallic";
    static constexpr const char* EMISSION_KEYWORD = "_EMISSION";
    static constexpr const char* EMISSION_COLOR = "_EmissionColor";
    static constexpr const char* RIM_COLOR = "_RimColor";
    static constexpr const char* USE_RIM = "_UseRim";
    static constexpr const char* RIM_POWER = "_RimPower";

    /// Defines the shared vehicle materials; vehicles and the garage add their own.
    MaterialBook();

    /// Refuses (throws) a second definition of a name.
    void Define(Platform::MaterialDef def);
    /// `metallic` 1 reflects the studio in the colour (chrome, gold); 0, the default, is paint or plastic.
    void DefineOpaque(std::string name, const Platform::Color& color, float glossiness, float metallic = 0);
    /// Lit from inside: the colour plus an emission that the drawer adds while "_EMISSION" is on.
    void DefineGlow(std::string name, const Platform::Color& color, const Platform::Color& emission);
    bool Defines(std::string_view name) const;

    /// The name, once checked; throws for a name that is not defined.
    const std::string& Use(std::string_view name);
    /// As Use, for a material on a placeable part: returns the name of its see-through twin.
    std::string UseForPart(std::string_view name);

    /// The used materials (each part material followed by its twin), ready for a MaterialLibrary.
    std::vector<Platform::MaterialDef> UsedDefinitions() const;

private:
    struct Entry {
        Platform::MaterialDef def;
        bool used = false;
        bool worn = false; // by a placeable part
    };
    Entry& Find(std::string_view name);
    static Platform::MaterialDef PartLook(Platform::MaterialDef def);
    static Platform::MaterialDef GhostOf(const Platform::MaterialDef& def);

    std::vector<Entry> mEntries;
};

} // namespace Orin::Velmora::Content
