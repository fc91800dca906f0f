/*
 * Keeps a mesh description and the mesh it resolves to, looked up in the world's MeshLibrary on
 * the first GetMesh after a change. Setting a mesh directly works backwards, deriving the
 * description from the library. LocalBounds goes through GetMesh, so asking for bounds can trigger
 * the lookup.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshLibrary.h"

namespace Platform {

VELMORA_REGISTER(MeshRenderer)

void MeshRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    const MeshDesc before = mDesc;
    v("mesh", mDesc);
    if (!(mDesc == before)) mResolved = false;
}

std::shared_ptr<const Mesh> MeshRenderer::GetMesh() {
    if (!mResolved) {
        // Set before the lookup, so a failure is logged once, not on every call.
        mResolved = true;
        std::string why;
        mMesh = MeshLibrary::Of(GetWorld()).Get(mDesc, &why);
        // Drawn as nothing: the rest of the object (colliders, children) still works.
        if (!mMesh && !why.empty())
            GetWorld().GetLog().Error(Format("MeshRenderer on '{0}': {1} (field 'mesh')", Owner().Path(), why));
        Changed();
    }
    return mMesh;
}

void MeshRenderer::SetMesh(const MeshDesc& desc) {
    mDesc = desc;
    mResolved = false;
    Changed();
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    mDesc = {};
    if (mesh) {
        mDesc.name = MeshLibrary::Of(GetWorld()).NameOf(*mesh);
        // A registered name wins over an asset path, as in MeshLibrary::Get.
        if (mDesc.name.empty()) mDesc.asset = MeshLibrary::Of(GetWorld()).AssetOf(*mesh);
    }
    mMesh = std::move(mesh);
    mResolved = true;
    Changed();
}

Bounds MeshRenderer::LocalBounds() {
    const auto mesh = GetMesh();
    return mesh ? mesh->LocalBounds() : Bounds{};
}

} // namespace Platform
