// The generator's modelled meshes: bevelled boxes whose edges round off smoothly, turned (lathed) shapes such
// as tyres and rims, tubes between two points, and compounds of these; and the set of mesh assets a scene
// names, written as glTF binaries under content/Mesh/ so that a modelling tool's export can replace any one.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshDesc.h"

namespace Orin::Velmora::Content {

/// How a box rounds off: the radius along each axis at its low and high ends (0: that end is cut square, as
/// where a section meets the stretch), and how far the top narrows across Z (a share of the width).
struct Rounding {
    Platform::Vec3 low{0.08f, 0.08f, 0.08f};
    Platform::Vec3 high{0.08f, 0.08f, 0.08f};
    float taper = 0.0f;
    int steps = 3;
    /// The side profile: over the last `dropRun` of each end the top comes down by this share of the height
    /// (a bonnet falling to the nose, a boot to the tail); the bottom stays.
    float noseDrop = 0.0f;
    float tailDrop = 0.0f;
    float dropRun = 0.0f;

    static Rounding Even(float radius, int steps = 3) {
        return {{radius, radius, radius}, {radius, radius, radius}, 0.0f, steps};
    }
    /// The same, with the −X and +X ends cut square when `openLow` / `openHigh`.
    Rounding Open(bool openLow, bool openHigh) const {
        Rounding r = *this;
        if (openLow) r.low.x = 0;
        if (openHigh) r.high.x = 0;
        return r;
    }
};

/// A box of `size` centred on the origin with rounded edges and smooth normals. Its UVs keep the layout of a
/// built-in box (+X, −X, +Y on the bottom row, −Y, +Z, −Z above), each face filling its cell to the edge, so
/// a paint texture counts every face as it does on a plain box.
Platform::Mesh::Data RoundedBox(const Platform::Vec3& size, const Rounding& rounding);

/// A surface turned about the Z axis from `profile` (radius, z) points, `segments` around; smooth across
/// the turn, creased where the profile repeats a point. `sweep` (radians from +X towards +Y) turns it only
/// part of the way round.
Platform::Mesh::Data Lathe(std::span<const Platform::Vec2> profile, int segments, float sweep = 6.2831853f);

/// A round tube of `radius` from `a` to `b` with flat caps.
Platform::Mesh::Data Tube(const Platform::Vec3& a, const Platform::Vec3& b, float radius, int segments = 10);

/// A flattened ball of diameters `size`.
Platform::Mesh::Data Ball(const Platform::Vec3& size, int segments = 12);

/// Meshes merged into one (one material), each moved into place.
class Compound {
public:
    Compound& Add(const Platform::Mesh::Data& part, const Platform::Mat4& place = Platform::Mat4(1.0f));
    Compound& Add(const Platform::Mesh::Data& part, const Platform::Vec3& at, const Platform::Vec3& euler = {0, 0, 0});
    /// The merged mesh; with `boxUvs`, UVs projected onto the box layout over its bounds (every part model
    /// takes paint through a texture of its own).
    Platform::Mesh::Data Take(bool boxUvs = true);

private:
    Platform::Mesh::Data mData;
};

/// Every mesh asset of the scene being built, by resource path ("Mesh/Audi/BodyHead").
class MeshAssets {
public:
    explicit MeshAssets(Platform::World& world) : mWorld(world) {}
    /// The generator's set, one per world.
    static MeshAssets& Of(Platform::World& world) { return world.Ensure<MeshAssets>(); }

    /// Makes `data` the asset "Mesh/<name>" (known to the world's mesh library at once) and returns its
    /// description for a renderer. The same name twice must mean the same mesh.
    Platform::MeshDesc Add(const std::string& name, Platform::Mesh::Data data);

    /// Writes every asset under `contentDir` (contentDir/Mesh/...glb); false after printing what failed.
    bool Write(const std::string& contentDir) const;
    std::size_t Count() const { return mMeshes.size(); }
    std::size_t Triangles() const;

private:
    Platform::World& mWorld;
    std::map<std::string, std::shared_ptr<const Platform::Mesh>> mMeshes;
};

} // namespace Orin::Velmora::Content
