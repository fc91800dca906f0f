// The shared materials of a scene, described in scene data and named by renderers:
//
//   {"type": "MaterialLibrary", "materials": [
//     {"name": "Body_Red", "color": [0.8, 0.1, 0.1, 1], "floats": [{"name": "_Glossiness", "value": 0.6}]},
//     {"name": "Body_Red_Alpha", "blend": "Transparent", "color": [0.8, 0.1, 0.1, 0.5]},
//     {"name": "Rim", "shader": "Rim", "colors": [{"name": "_RimColor", "value": [1, 1, 0, 1]}],
//      "keywords": ["_EMISSION"], "textures": [{"name": "_NoiseMap", "path": "Texture/Test/noise"}]}]}
//
// A material has the main colour "_Color" and exactly the properties and keywords its definition lists, so
// game code asking HasProperty("_RimColor") sees what the content declares. A renderer finds a name in any
// library of its world (RenderScene::FindMaterial). Materials are built on first use and live as long as
// something holds them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace Platform {

/// One material as scene data describes it.
struct MaterialDef {
    std::string name;
    std::string shader = Material::DEFAULT_SHADER;
    BlendMode blend = BlendMode::Opaque;
    /// The main colour ("_Color").
    Color color = Color::White();
    std::vector<FloatProperty> floats;
    std::vector<ColorProperty> colors;
    std::vector<TextureProperty> textures;
    std::vector<std::string> keywords;

    void Fields(FieldVisitor& v) {
        v("name", name);
        v("shader", shader);
        v("blend", blend);
        v("color", color);
        v("floats", floats);
        v("colors", colors);
        v("textures", textures);
        v("keywords", keywords);
    }
    friend bool operator==(const MaterialDef&, const MaterialDef&) = default;
};

class MaterialLibrary : public Component {
    VELMORA_COMPONENT(MaterialLibrary, Component)
public:
    std::vector<MaterialDef> materials;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

    /// The shared material of that name, or null.
    std::shared_ptr<Material> Find(std::string_view name);
    /// Adds a material made in code (replaces one of the same name).
    void Add(std::shared_ptr<Material> material);

private:
    void Build();

    bool mBuilt = false;
    std::vector<std::shared_ptr<Material>> mMaterials; // built from `materials`
    std::vector<std::shared_ptr<Material>> mAdded;     // made in code; found first
};

} // namespace Platform
