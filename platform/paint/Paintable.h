// A paint texture over the mesh of the object's MeshRenderer. Scene data:
//   {"type": "Paintable", "width": 512, "height": 512, "color": [1, 1, 1, 1], "colliders": [12]}
//
// The texture (RGBA8, filled with `color`) is put into the renderer's own copy of material slot
// `materialSlot` under `textureProperty`, so the window draws it on the body; its version moves only when
// paint changes a texel. The surface point of every texel is kept in the object's local space and carried
// into the world by the object's current placement when painting, so the body may move and turn freely.
//
// The texture and the texel map are made on first use, at the latest when the component starts, from the
// fields as they are then; later changes of the size or colour fields do not remake them.
//
// Paint arrives through hits on the paint colliders: `colliders`, or when that list is empty the colliders
// on this object. Counters learn what changed from per-tile stamps instead of rescanning the texture.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/paint/TexelSurface.h"
#include "platform/render/Texture.h"

namespace Platform {

class Collider;
class Mesh;

class Paintable : public Behaviour {
    VELMORA_COMPONENT(Paintable, Behaviour)
public:
    static constexpr int MAX_TEXTURE_SIZE = 4096;
    static constexpr int DEFAULT_TEXTURE_SIZE = 512;
    /// Tiles of 16 × 16 texels carry the change stamps.
    static constexpr int TILE_SHIFT = 4;

    std::int32_t width = DEFAULT_TEXTURE_SIZE;
    std::int32_t height = DEFAULT_TEXTURE_SIZE;
    /// The colour the texture starts with (and returns to on ResetPaint).
    Color color = Color::White();
    std::int32_t materialSlot = 0;
    std::string textureProperty = "_MainTex";
    std::vector<Handle<Collider>> colliders;

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The paint texture, made on first use.
    const std::shared_ptr<Texture>& PaintTexture();
    /// The world-space surface point of texel (x, y) at the current placement; false off the surface.
    bool SurfacePoint(int x, int y, Vec3& out);
    /// Texels that lie on the surface.
    std::size_t SurfaceTexelCount();

    /// Whether a hit on `collider` paints this object.
    bool TakesPaintFrom(const Collider& collider) const;

    /// Blends every texel whose surface point lies within `radius` of `center` (world space) towards `paint`:
    /// weight = opacity × falloff, the falloff 1 out to hardness × radius and then falling linearly to 0 at
    /// the radius; each channel moves by round((paint − old) × weight). With a `facing` direction (world
    /// space; zero: none) a texel whose surface turns away from it takes no paint, so that a spray landing on
    /// one side of a thin piece does not colour its far side. True when some texel changed.
    bool PaintSphere(const Vec3& center, float radius, float hardness, float opacity, const Color& paint,
                     const Vec3& facing = {0, 0, 0});
    /// Back to `color` everywhere.
    void ResetPaint();

    // What counters read to find the texels that changed since they last looked.
    /// Stamps changes not made through this class (a direct write to the texture) onto every tile.
    void SyncExternalChanges();
    /// Moves on with every change; a tile's stamp is the serial of its last change.
    std::uint64_t ChangeSerial() const { return mSerial; }
    std::span<const std::uint64_t> TileStamps() const { return mTileStamps; }
    int TilesX() const { return mTilesX; }

private:
    void EnsureTexture();
    /// Rebuilds the texel map when the renderer shows another mesh than it was built for.
    void EnsureSurface();
    void StampAll();

    std::shared_ptr<Texture> mTexture;
    std::uint64_t mKnownVersion = 0;
    std::uint64_t mSerial = 1;
    std::vector<std::uint64_t> mTileStamps;
    int mTilesX = 0;
    TexelSurface mSurface;
    const Mesh* mSurfaceMesh = nullptr;
    std::shared_ptr<const Mesh> mMeshHold;
    bool mReportedNoMesh = false;
};

} // namespace Platform
