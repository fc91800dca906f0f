/*
 * Ties a renderer's mesh description to the actual mesh, which is looked up lazily. Changing the
 * description clears mResolved, and the next GetMesh asks the world's MeshLibrary, then calls
 * Changed.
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
    // Visiting without altering the description must not drop a mesh set from code, which may have
    // no description to find it by.
    if (!(mDesc == before)) mResolved = false;
}

std::shared_ptr<const Mesh> MeshRenderer::GetMesh() {
    if (!mResolved) {
        // Set before the lookup, so a missing name is reported once rather than on every call.
        mResolved = true;
        mMesh = MeshLibrary::Of(GetWorld()).Get(mDesc);
        if (!mMesh && !mDesc.name.empty())
            GetWorld().GetLog().Error(
                Format("MeshRenderer on '{0}': no mesh named '{1}' in the mesh library", Owner().Path(), mDesc.name));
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
    if (mesh) mDesc.name = MeshLibrary::Of(GetWorld()).NameOf(*mesh);
    mMesh = std::move(mesh);
    mResolved = true;
    Changed();
}

Bounds MeshRenderer::LocalBounds() {
    const auto mesh = GetMesh();
    return mesh ? mesh->LocalBounds() : Bounds{};
}

} // namespace Platform
