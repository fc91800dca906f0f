#include "platform/render/MaterialLibrary.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/AssetSource.h"
#include "platform/render/RenderScene.h"

namespace Platform {

VELMORA_REGISTER(MaterialLibrary)

void MaterialLibrary::Fields(FieldVisitor& v) {
    Component::Fields(v);
    const std::vector<MaterialDef> before = materials;
    v("materials", materials);
    // New definitions (a load or a copy) are built afresh on the next look-up; reading them keeps the
    // materials renderers already hold.
    if (materials != before) mBuilt = false;
    // A load or a copy fills the fields before any object of the scene is created: known from here on,
    // the library is found by renderers created earlier in the same scene.
    if (Id()) RenderScene::Of(GetWorld()).AddLibrary(*this);
}

void MaterialLibrary::OnCreate() { RenderScene::Of(GetWorld()).AddLibrary(*this); }

void MaterialLibrary::OnDestroy() { RenderScene::Of(GetWorld()).RemoveLibrary(*this); }

void MaterialLibrary::Build() {
    if (mBuilt) return;
    mBuilt = true;
    mMaterials.clear();
    for (const MaterialDef& def : materials) {
        if (def.name.empty()) {
            GetWorld().GetLog().Error(
                Format("MaterialLibrary on '{0}': a material without a name is skipped", Owner().Path()));
            continue;
        }
        auto m = std::make_shared<Material>(def.name, def.shader);
        m->SetBlend(def.blend);
        m->SetMainColor(def.color);
        for (const FloatProperty& f : def.floats) m->SetFloat(f.name, f.value);
        for (const ColorProperty& c : def.colors) m->SetColor(c.name, c.value);
        for (TextureProperty t : def.textures) {
            if (!t.path.empty()) t.texture = AssetSource::Of(GetWorld()).LoadTexture(t.path);
            m->AddTexture(std::move(t));
        }
        for (const std::string& k : def.keywords) m->EnableKeyword(k);
        mMaterials.push_back(std::move(m));
    }
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) {
    for (const auto& m : mAdded)
        if (m->Name() == name) return m;
    Build();
    for (const auto& m : mMaterials)
        if (m->Name() == name) return m;
    return nullptr;
}

void MaterialLibrary::Add(std::shared_ptr<Material> material) {
    if (!material) return;
    std::erase_if(mAdded, [&](const auto& m) { return m->Name() == material->Name(); });
    mAdded.push_back(std::move(material));
}

} // namespace Platform
