/*
 * Resolves mesh descriptions to shared meshes. A name takes precedence and is looked up among
 * registered meshes; otherwise the shape, size and segment count form a key into a cache that is
 * filled on first request. Entries are held by shared pointer, so cached shapes live at least as
 * long as the library.
 */
#include "platform/render/MeshLibrary.h"

#include "platform/core/World.h"
#include "platform/render/Primitives.h"

namespace Platform {

MeshLibrary& MeshLibrary::Of(World& world) { return world.Ensure<MeshLibrary>(); }

std::shared_ptr<const Mesh> MeshLibrary::Get(const MeshDesc& desc) {
    if (!desc.name.empty()) return Find(desc.name);
    if (desc.shape == MeshShape::None) return nullptr;
    // The key uses the description as written: a Plane of size (10, 1, 10) and one of (10, 2, 10)
    // get separate entries, although y is not passed on.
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
    // Renderers that already resolved the earlier mesh keep it through their own pointer.
    mNamed[std::move(name)] = std::move(mesh);
}

std::shared_ptr<const Mesh> MeshLibrary::Find(std::string_view name) const {
    auto it = mNamed.find(name);
    return it == mNamed.end() ? nullptr : it->second;
}

std::string MeshLibrary::NameOf(const Mesh& mesh) const {
    // Compares by identity, not content. A mesh registered twice yields the name that sorts first,
    // since the map is ordered.
    for (const auto& [name, m] : mNamed)
        if (m.get() == &mesh) return name;
    return {};
}

} // namespace Platform
