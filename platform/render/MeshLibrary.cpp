/*
 * Turns a mesh description into a shared mesh, trying the registered name first, then the asset
 * path, then the built-in shape. Each route has its own map, filled by Register, by LoadAsset or
 * AddAsset, and by Get itself. NameOf and AssetOf go the other way, from a mesh back to the text
 * that describes it.
 */
#include "platform/render/MeshLibrary.h"

#include "platform/core/Format.h"
#include "platform/core/World.h"
#include "platform/render/Primitives.h"

namespace Platform {

MeshLibrary& MeshLibrary::Of(World& world) { return world.Ensure<MeshLibrary>(); }

std::shared_ptr<const Mesh> MeshLibrary::Get(const MeshDesc& desc, std::string* why) {
    if (!desc.name.empty()) {
        auto mesh = Find(desc.name);
        if (!mesh && why) *why = Format("no mesh named '{0}' in the mesh library", desc.name);
        return mesh;
    }
    if (!desc.asset.empty()) {
        const Loaded loaded = LoadAsset(desc.asset);
        if (!loaded.mesh && why) *why = loaded.error;
        return loaded.mesh;
    }
    // `why` stays untouched here, so a caller can tell an empty description from a failed lookup.
    if (desc.shape == MeshShape::None) return nullptr;
    // The key holds the description as written, even fields the shape ignores: a Box of size (1,
    // 1, 1) with segments 0 and one with segments 4 get two entries and two meshes.
    const ShapeKey key{static_cast<int>(desc.shape), desc.size.x, desc.size.y, desc.size.z, desc.segments};
    auto it = mShapes.find(key);
    if (it != mShapes.end()) return it->second;
    std::shared_ptr<const Mesh> mesh;
    switch (desc.shape) {
    case MeshShape::Box:
        mesh = Primitives::Box(desc.size);
        break;
    case MeshShape::Cylinder:
        mesh = Primitives::Cylinder(desc.size, desc.segments);
        break;
    case MeshShape::Sphere:
        mesh = Primitives::Sphere(desc.size, desc.segments);
        break;
    case MeshShape::Plane:
        mesh = Primitives::Plane({desc.size.x, desc.size.z}, desc.segments);
        break;
    case MeshShape::Quad:
        mesh = Primitives::Quad({desc.size.x, desc.size.y}, desc.segments);
        break;
    case MeshShape::None:
        break;
    }
    mShapes.emplace(key, mesh);
    return mesh;
}

void MeshLibrary::Register(std::string name, std::shared_ptr<const Mesh> mesh) {
    mNamed[std::move(name)] = std::move(mesh);
}

std::shared_ptr<const Mesh> MeshLibrary::Find(std::string_view name) const {
    auto it = mNamed.find(name);
    return it == mNamed.end() ? nullptr : it->second;
}

MeshLibrary::Loaded MeshLibrary::LoadAsset(const std::string& path) {
    if (auto it = mAssets.find(path); it != mAssets.end()) return it->second;
    Loaded loaded;
    if (mLoader) {
        loaded.mesh = mLoader(path, loaded.error);
        if (!loaded.mesh && loaded.error.empty()) loaded.error = Format("the mesh asset '{0}' did not load", path);
    } else {
        // Not kept: a loader installed later (when the world boots) may still find it.
        loaded.error = Format("cannot load the mesh asset '{0}': this program has no mesh loader", path);
        return loaded;
    }
    // Failures are kept too: a second request for a bad path returns the stored error without
    // calling the loader, until AddAsset replaces the entry.
    return mAssets.emplace(path, std::move(loaded)).first->second;
}

void MeshLibrary::AddAsset(std::string path, std::shared_ptr<const Mesh> mesh) {
    mAssets[std::move(path)] = Loaded{std::move(mesh), {}};
}

std::string MeshLibrary::AssetOf(const Mesh& mesh) const {
    // Matched by address, so an equal mesh in another object yields an empty string.
    for (const auto& [path, loaded] : mAssets)
        if (loaded.mesh.get() == &mesh) return path;
    return {};
}

std::string MeshLibrary::NameOf(const Mesh& mesh) const {
    for (const auto& [name, m] : mNamed)
        if (m.get() == &mesh) return name;
    return {};
}

} // namespace Platform
