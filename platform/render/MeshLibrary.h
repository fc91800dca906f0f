// The world's meshes: built-in shapes made once per distinct description, meshes registered by name (made in
// code), and mesh assets loaded once per resource path, so that every renderer naming the same mesh shares one.
#pragma once

#include <functional>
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
    /// Loads the mesh asset at a resource path, or yields null with the reason (naming the file) in `error`.
    using AssetLoader = std::function<std::shared_ptr<const Mesh>(std::string_view path, std::string& error)>;

    explicit MeshLibrary(World&) {}
    static MeshLibrary& Of(World& world);

    /// The mesh `desc` names, or null (an unknown name or asset, or no shape) with the reason in `why`.
    std::shared_ptr<const Mesh> Get(const MeshDesc& desc, std::string* why = nullptr);
    /// Makes `mesh` reachable as {"name": `name`}; replaces an earlier one of that name.
    void Register(std::string name, std::shared_ptr<const Mesh> mesh);
    std::shared_ptr<const Mesh> Find(std::string_view name) const;
    /// The name `mesh` is registered under, or empty.
    std::string NameOf(const Mesh& mesh) const;

    /// Where mesh assets come from (the resources room installs its reader); without one, none loads.
    void SetAssetLoader(AssetLoader loader) { mLoader = std::move(loader); }
    /// Makes `mesh` the asset at `path` without reading a file (generators, tests).
    void AddAsset(std::string path, std::shared_ptr<const Mesh> mesh);
    /// The asset path `mesh` was loaded from, or empty.
    std::string AssetOf(const Mesh& mesh) const;

private:
    struct Loaded {
        std::shared_ptr<const Mesh> mesh;
        std::string error;
    };
    Loaded LoadAsset(const std::string& path);

    using ShapeKey = std::tuple<int, float, float, float, int>;
    std::map<ShapeKey, std::shared_ptr<const Mesh>> mShapes;
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> mNamed;
    std::map<std::string, Loaded, std::less<>> mAssets;
    AssetLoader mLoader;
};

} // namespace Platform
