/*
 * Keeps a collider's triangles as two spans over data that something else holds: either a private
 * copy or a shared mesh. Use is the one place that switches the source. The setters call it
 * directly or leave a description for Resolve, which the accessors run first, so a look-up waits
 * until the data is asked for. Fields exchanges the description and inline triangles with a
 * visitor, then compares the values before and after to tell whether the source must change.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"

namespace Platform {

void MeshCollider::Use(std::shared_ptr<const Triangles> triangles, std::shared_ptr<const Mesh> mesh) {
    mOwn = std::move(triangles);
    mMesh = std::move(mesh);
    // The spans own nothing, so mOwner must change together with them; it shares ownership of the
    // block they point into. Own triangles win over a mesh.
    if (mOwn) {
        mOwner = mOwn;
        mPositions = mOwn->positions;
        mIndices = mOwn->indices;
    } else if (mMesh) {
        mOwner = mMesh;
        mPositions = mMesh->Positions();
        mIndices = mMesh->Indices();
    } else {
        mOwner.reset();
        mPositions = {};
        mIndices = {};
    }
    // Bumped even when the source becomes empty, so the next query rebuilds the shape.
    ShapeChanged();
}

void MeshCollider::SetTriangles(std::span<const Vec3> positions, std::span<const std::uint32_t> indices) {
    auto triangles = std::make_shared<Triangles>();
    triangles->positions.assign(positions.begin(), positions.end());
    // Integer division cuts a partial triangle: 7 indices give whole = 6 and dropped = 1.
    const std::size_t whole = indices.size() / 3 * 3;
    std::size_t dropped = indices.size() - whole;
    triangles->indices.reserve(whole);
    for (std::size_t i = 0; i < whole; i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) {
            dropped += 3;
            continue;
        }
        triangles->indices.insert(triangles->indices.end(), {a, b, c});
    }
    if (dropped > 0)
        LogError("MeshCollider on '{0}': {1} of {2} indices dropped (out of range or not a whole triangle)",
                 Owner().Path(), dropped, indices.size());
    mDesc = {};
    // Marks the look-up as done, so Resolve won't replace these triangles with the renderer's
    // mesh.
    mResolved = true;
    Use(std::move(triangles), nullptr);
}

void MeshCollider::SetMesh(std::shared_ptr<const Mesh> mesh) {
    mDesc = {};
    if (mesh) {
        mDesc.name = MeshLibrary::Of(GetWorld()).NameOf(*mesh);
        // The asset is recorded only for a mesh without a library name. Fields passes this
        // description on, which is how a copy finds the mesh again.
        if (mDesc.name.empty()) mDesc.asset = MeshLibrary::Of(GetWorld()).AssetOf(*mesh);
    }
    mResolved = true;
    Use(nullptr, std::move(mesh));
}

void MeshCollider::SetMesh(const MeshDesc& desc) {
    mDesc = desc;
    mResolved = false;
    Use(nullptr, nullptr);
}

void MeshCollider::Clear() {
    mDesc = {};
    mResolved = true;
    Use(nullptr, nullptr);
}

void MeshCollider::Resolve() {
    if (mResolved) return;
    // Set before the look-up, so a failed one logs once instead of at every access.
    mResolved = true;
    if (mOwn) return;
    std::shared_ptr<const Mesh> mesh;
    if (!mDesc.Empty()) {
        std::string why;
        mesh = MeshLibrary::Of(GetWorld()).Get(mDesc, &why);
        if (!mesh) LogError("MeshCollider on '{0}': {1} (field 'mesh')", Owner().Path(), why);
    } else if (MeshRenderer* renderer = Owner().Get<MeshRenderer>()) {
        mesh = renderer->GetMesh();
    }
    Use(nullptr, std::move(mesh));
}

const std::shared_ptr<const Mesh>& MeshCollider::SharedMesh() {
    Resolve();
    return mMesh;
}

std::span<const Vec3> MeshCollider::Positions() {
    Resolve();
    return mPositions;
}

std::span<const std::uint32_t> MeshCollider::Indices() {
    Resolve();
    return mIndices;
}

const std::shared_ptr<const void>& MeshCollider::DataOwner() {
    Resolve();
    return mOwner;
}

void MeshCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    // Kept to detect whether the visitor changed the description.
    const MeshDesc desc = mDesc;
    v("mesh", mDesc);
    std::vector<Vec3> positions;
    std::vector<std::int32_t> indices;
    if (mOwn) {
        positions = mOwn->positions;
        indices.assign(mOwn->indices.begin(), mOwn->indices.end());
    }
    v("positions", positions);
    v("indices", indices);

    // Readers (scene loads, clones) may have changed the fields; writers leave them as they were.
    const bool sameTriangles =
        mOwn ? positions == mOwn->positions &&
                   std::equal(indices.begin(), indices.end(), mOwn->indices.begin(), mOwn->indices.end(),
                              [](std::int32_t a, std::uint32_t b) { return a >= 0 && std::uint32_t(a) == b; })
             : positions.empty() && indices.empty();
    if (!sameTriangles && !(positions.empty() && indices.empty())) {
        std::vector<std::uint32_t> unsignedIndices;
        unsignedIndices.reserve(indices.size());
        // A negative index is never in range: map it past every position so that it is dropped.
        for (std::int32_t i : indices) unsignedIndices.push_back(i < 0 ? UINT32_MAX : std::uint32_t(i));
        // SetTriangles clears the description, so it is saved and put back; the inline triangles
        // still take precedence because mResolved is now true.
        const MeshDesc named = mDesc;
        SetTriangles(positions, unsignedIndices);
        mDesc = named;
    } else if (!sameTriangles || !(mDesc == desc)) {
        // Reached when the triangles were emptied or only the description changed. With nothing
        // changed neither branch runs, and the resolved mesh stays.
        mResolved = false;
        Use(nullptr, nullptr);
    }
}

VELMORA_REGISTER(MeshCollider)

} // namespace Platform
