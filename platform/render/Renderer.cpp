/*
 * Turns material names into slots on first use and tracks which slots are own copies. Names, slots
 * and owned flags run in parallel by index once resolved. Accessors call ResolveSlots first, and
 * replacing a slot bumps the version through Changed.
 */
#include "platform/render/Renderer.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderScene.h"

namespace Platform {

namespace {
constexpr const char* INSTANCE_SUFFIX = " (Instance)";
}

void Renderer::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    // The visitor may write the names, so comparing with a copy shows whether the slots must be
    // looked up again.
    const std::vector<std::string> before = mMaterialNames;
    v("materials", mMaterialNames);
    v("castShadows", castShadows);
    v("receiveShadows", receiveShadows);
    if (mMaterialNames != before) mResolved = false;
}

void Renderer::OnEnable() { RenderScene::Of(GetWorld()).Add(*this); }

void Renderer::OnDisable() { RenderScene::Of(GetWorld()).Remove(*this); }

void Renderer::ResolveSlots() {
    if (mResolved) return;
    mResolved = true;
    mSlots.assign(mMaterialNames.size(), nullptr);
    // A rebuild replaces all slots, so own copies made earlier are let go.
    mOwned.assign(mMaterialNames.size(), false);
    RenderScene& scene = RenderScene::Of(GetWorld());
    for (std::size_t i = 0; i < mMaterialNames.size(); ++i) {
        const std::string& name = mMaterialNames[i];
        // An empty name is a deliberately empty slot: it stays null and logs no error.
        if (name.empty()) continue;
        mSlots[i] = scene.FindMaterial(name);
        if (!mSlots[i]) {
            // A plain stand-in of the same name keeps name look-ups and property writes working.
            GetWorld().GetLog().Error(Format("{0} on '{1}': no material named '{2}' in any material library; "
                                             "using a plain white one",
                                             Type().Name(), Owner().Path(), name));
            mSlots[i] = std::make_shared<Material>(name);
        }
    }
    Changed();
}

std::size_t Renderer::MaterialCount() {
    ResolveSlots();
    return mSlots.size();
}

std::shared_ptr<Material> Renderer::SharedMaterial(std::size_t i) {
    ResolveSlots();
    return i < mSlots.size() ? mSlots[i] : nullptr;
}

const std::vector<std::shared_ptr<Material>>& Renderer::SharedMaterials() {
    ResolveSlots();
    return mSlots;
}

void Renderer::SetSharedMaterial(std::size_t i, std::shared_ptr<Material> material) {
    ResolveSlots();
    if (i >= mSlots.size()) {
        // Slots skipped over become null, unowned and unnamed: setting slot 3 of a one-slot list
        // leaves 1 and 2 empty.
        mSlots.resize(i + 1);
        mOwned.resize(i + 1);
        mMaterialNames.resize(i + 1);
    }
    // The name must be read before the pointer is moved into the slot.
    mMaterialNames[i] = material ? material->Name() : std::string();
    mSlots[i] = std::move(material);
    mOwned[i] = false;
    Changed();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    // The slots are given directly, so the names recorded below must not trigger a look-up that
    // would replace them.
    mResolved = true;
    mSlots = std::move(materials);
    mOwned.assign(mSlots.size(), false);
    mMaterialNames.clear();
    for (const auto& m : mSlots) mMaterialNames.push_back(m ? m->Name() : std::string());
    Changed();
}

std::shared_ptr<Material> Renderer::MaterialInstance(std::size_t i) {
    ResolveSlots();
    if (i >= mSlots.size()) return nullptr;
    // Clones once per slot; a null slot stays null. The name list keeps the shared name, not the
    // one with the suffix.
    if (!mOwned[i] && mSlots[i]) {
        mSlots[i] = mSlots[i]->Clone(mSlots[i]->Name() + INSTANCE_SUFFIX);
        mOwned[i] = true;
        Changed();
    }
    return mSlots[i];
}

const std::vector<std::shared_ptr<Material>>& Renderer::Materials() {
    ResolveSlots();
    // The result can be ignored, because MaterialInstance stores each copy in mSlots.
    for (std::size_t i = 0; i < mSlots.size(); ++i) MaterialInstance(i);
    return mSlots;
}

Bounds Renderer::WorldBounds() { return LocalBounds().Transformed(Place().LocalToWorld()); }

} // namespace Platform
