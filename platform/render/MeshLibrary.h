// The world's meshes: built-in shapes made once per distinct description, and meshes registered by name (made in
// code or loaded), so that every renderer naming the same mesh shares one.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/render/Mesh.h"
#include "platform/render/MeshDesc.h"

namespace Platform {

class World;

class MeshLibrary {
public:
    explicit MeshLibrary(World&) {}
    static MeshLibrary& Of(World& world);

    /// The mesh `desc` names, or null (an unknown name, or no shape).
    std::shared_ptr<const Mesh> Get(const MeshDesc& desc);
    /// Makes `mesh` reachable as {"name": `name`}; replaces an earlier one of that name.
    void Register(std::string name, std::shared_ptr<const Mesh> mesh);
    std::shared_ptr<const Mesh> Find(std::string_view name) const;
    /// The name `mesh` is registered under, or empty.
    std::string NameOf(const Mesh& mesh) const;

private:
    using ShapeKey = std::tuple<int, float, float, float, int>;
    std::map<ShapeKey, std::shared_ptr<const Mesh>> mShapes;
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> mNamed;
};

} // namespace Platform
