/*
 * Blends spheres of colour into a texture laid over a mesh, using a map from texels to points on
 * the surface. PaintSphere makes the texture and map if needed, takes the sphere into local space
 * to pick candidate texels, then tests each one in world space. Changes are recorded as a serial
 * per tile. mKnownVersion separates this class's own writes from direct writes to the texture, so
 * code here that edits the texture must stamp the tiles and then store the new version.
 */
#include "platform/paint/Paintable.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/paint/PaintScene.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace Platform {

VELMORA_REGISTER(Paintable)

static_assert(std::endian::native == std::endian::little, "a stamp reads and writes a texel as one word");

void Paintable::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("width", width);
    v("height", height);
    v("color", color);
    v("materialSlot", materialSlot);
    v("textureProperty", textureProperty);
    v("colliders", colliders);
}

// Builds the texture and map at start, so the first hit does not have to pay for them.
void Paintable::OnStart() { EnsureSurface(); }

void Paintable::OnEnable() { PaintScene::Of(GetWorld()).Add(*this); }

void Paintable::OnDisable() { PaintScene::Of(GetWorld()).Remove(*this); }

const std::shared_ptr<Texture>& Paintable::PaintTexture() {
    EnsureTexture();
    return mTexture;
}

void Paintable::EnsureTexture() {
    if (mTexture) return;
    int w = width, h = height;
    // Each side is replaced on its own: 0 × 256 becomes 512 × 256.
    if (w < 1 || h < 1 || w > MAX_TEXTURE_SIZE || h > MAX_TEXTURE_SIZE) {
        w = (w < 1 || w > MAX_TEXTURE_SIZE) ? DEFAULT_TEXTURE_SIZE : w;
        h = (h < 1 || h > MAX_TEXTURE_SIZE) ? DEFAULT_TEXTURE_SIZE : h;
        LogError("Paintable on '{0}': texture size {1} x {2} is outside 1..{3}; using {4} x {5}", Owner().Path(), width,
                 height, MAX_TEXTURE_SIZE, w, h);
    }
    mTexture = std::make_shared<Texture>(w, h, color, Owner().Name() + " (Paint)");
    mKnownVersion = mTexture->Version();
    // Rounds up so that a partial tile at the edge gets a stamp: 100 texels give (100 + 15) >> 4 =
    // 7 tiles.
    mTilesX = (w + (1 << TILE_SHIFT) - 1) >> TILE_SHIFT;
    const int tilesY = (h + (1 << TILE_SHIFT) - 1) >> TILE_SHIFT;
    // Tiles start at the current serial, which is at least 1, so a reader that starts from 0 sees
    // them all as changed.
    mTileStamps.assign(static_cast<std::size_t>(mTilesX) * tilesY, mSerial);

    MeshRenderer* renderer = Owner().Get<MeshRenderer>();
    if (!renderer) return;
    // Checked before the cast below, which would turn a negative slot into a huge index.
    if (materialSlot < 0) {
        LogError("Paintable on '{0}': materialSlot {1} is negative; using 0", Owner().Path(), materialSlot);
        materialSlot = 0;
    }
    const auto slot = static_cast<std::size_t>(materialSlot);
    std::shared_ptr<Material> material = renderer->MaterialInstance(slot);
    if (!material) {
        material = std::make_shared<Material>(Owner().Name() + " (Paint)");
        renderer->SetSharedMaterial(slot, material);
    }
    material->SetTexture(textureProperty, mTexture);
}

// Without a mesh, the map built earlier, if there was one, stays in place; the error is logged at
// most once, and not at all after a mesh has been seen.
void Paintable::EnsureSurface() {
    EnsureTexture();
    MeshRenderer* renderer = Owner().Get<MeshRenderer>();
    std::shared_ptr<const Mesh> mesh = renderer ? renderer->GetMesh() : nullptr;
    if (!mesh) {
        if (!mReportedNoMesh && !mMeshHold)
            LogError("Paintable on '{0}': no MeshRenderer with a mesh on the object; it takes no paint",
                     Owner().Path());
        mReportedNoMesh = true;
        return;
    }
    // Comparing pointers is enough because mMeshHold keeps the old mesh alive, so a new mesh
    // cannot reuse its address.
    if (mesh == mMeshHold) return;
    mMeshHold = std::move(mesh);
    // Sized from the texture rather than the fields, which may have been out of range or changed
    // since.
    mSurface.Build(*mMeshHold, mTexture->Width(), mTexture->Height());
}

bool Paintable::SurfacePoint(int x, int y, Vec3& out) {
    EnsureSurface();
    Vec3 local;
    if (!mSurface.Position(x, y, local)) return false;
    out = Place().TransformPoint(local);
    return true;
}

std::size_t Paintable::SurfaceTexelCount() {
    EnsureSurface();
    return mSurface.Count();
}

// Compares identity: the owner object when the list is empty, otherwise the listed colliders
// alone, so a collider on this object must then be listed too.
bool Paintable::TakesPaintFrom(const Collider& collider) const {
    if (colliders.empty()) return &collider.Owner() == &Owner();
    for (const auto& c : colliders)
        if (c.Get() == &collider) return true;
    return false;
}

bool Paintable::PaintSphere(const Vec3& center, float radius, float hardness, float opacity, const Color& paint,
                            const Vec3& facing) {
    // Written as a negated test so that a NaN radius is refused as well.
    if (!(radius > 0) || !std::isfinite(radius)) return false;
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    if (!(opacity > 0)) return false;
    hardness = std::clamp(hardness, 0.0f, 1.0f);
    EnsureSurface();
    if (mSurface.Count() == 0) return false;
    // Must come before the stamp: the version stored at the end would otherwise hide an earlier
    // direct write, and its tiles would go unstamped.
    SyncExternalChanges();

    const Mat4 toWorld = Place().LocalToWorld();
    const Mat4 toLocal = glm::inverse(toWorld);
    const Vec3 localCenter = Vec3(toLocal * Vec4(center, 1));
    // The world sphere is an ellipsoid in local space; its box reaches r × |row i of the inverse| along axis i.
    Vec3 half;
    // With a uniform scale of 2 the inverse holds 0.5 on its diagonal, so a radius of 0.1 reaches
    // 0.05 along each local axis.
    for (int i = 0; i < 3; ++i)
        half[i] = radius * std::sqrt(toLocal[0][i] * toLocal[0][i] + toLocal[1][i] * toLocal[1][i] +
                                     toLocal[2][i] * toLocal[2][i]);
    // A placement that cannot be inverted, such as a zero scale, gives infinities or NaN; one of
    // them in any term makes the whole sum non-finite.
    if (!std::isfinite(half.x + half.y + half.z + localCenter.x + localCenter.y + localCenter.z)) return false;

    const glm::mat3 linear(toWorld);
    // Normals carry to the world by the inverse transpose, so the facing test is done in local space:
    // dot(M⁻ᵀ n, f) = dot(n, M⁻¹ f).
    const Vec3 localFacing = glm::mat3(toLocal) * facing;
    // A zero or non-finite direction turns the facing test off, and texels on both sides take
    // paint.
    const bool faced =
        glm::dot(localFacing, localFacing) > 0 && std::isfinite(localFacing.x + localFacing.y + localFacing.z);
    const Vec3 offset(toWorld[3]);
    const float r2 = radius * radius;
    const float inner = hardness * radius;
    const float inner2 = inner * inner;
    // Radius 0.1 and hardness 0.5 give inner 0.05 and fade 20, so a texel at distance 0.075 gets
    // half the opacity. At hardness 1 there is no fading band, and the division would be by zero.
    const float fade = hardness < 1 ? 1.0f / (radius - inner) : 0.0f;
    const Rgba8 target = ToRgba8(paint);
    std::uint32_t targetWord;
    std::memcpy(&targetWord, &target, sizeof targetWord);
    const int goal[4] = {target.r, target.g, target.b, target.a};
    // Still read after EditData below, so the code relies on that call leaving the pixel storage
    // where it is.
    const std::uint8_t* read = mTexture->Data().data();
    std::uint8_t* write = nullptr;
    const std::size_t width = static_cast<std::size_t>(mTexture->Width());

    mSurface.ForEachNear(
        localCenter - half, localCenter + half, [&](int x, int y, const Vec3& local, const Vec3& normal) {
            // A surface exactly edge-on, or one with a zero normal, gives a dot of 0 and takes no
            // paint.
            if (faced && !(glm::dot(normal, localFacing) > 0)) return;
            const std::size_t at = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
            std::uint32_t word;
            std::memcpy(&word, read + at, sizeof word);
            if (word == targetWord) return; // already the paint: no weight changes it
            const Vec3 d = linear * local + offset - center;
            const float d2 = glm::dot(d, d);
            if (d2 > r2) return;
            float weight = opacity;
            if (d2 > inner2) weight *= (radius - std::sqrt(d2)) * fade;
            // Fixed point: the shift floors, so adding one half rounds to the nearest step (C++20 shifts
            // negative values arithmetically).
            const int w16 = static_cast<int>(weight * 65536.0f + 0.5f);
            // Old 0, goal 255 and weight 0.5: (255 × 32768 + 32768) >> 16 = 128.
            const std::uint8_t* px = read + at;
            const int r = px[0] + (((goal[0] - px[0]) * w16 + 32768) >> 16);
            const int g = px[1] + (((goal[1] - px[1]) * w16 + 32768) >> 16);
            const int b = px[2] + (((goal[2] - px[2]) * w16 + 32768) >> 16);
            const int a = px[3] + (((goal[3] - px[3]) * w16 + 32768) >> 16);
            const std::uint32_t next = static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
                                       static_cast<std::uint32_t>(b) << 16 | static_cast<std::uint32_t>(a) << 24;
            // Small steps can round to nothing: at weight 0.1 a channel within 4 of its goal stays
            // put, so repeated faint stamps may stop just short of the colour.
            if (next == word) return;
            if (!write) {
                // The texture's version moves once per stamp, and only for a stamp that changes something.
                write = mTexture->EditData().data();
                ++mSerial;
            }
            std::memcpy(write + at, &next, sizeof next);
            // Texel (37, 5) falls in tile column 2 of row 0.
            mTileStamps[static_cast<std::size_t>(y >> TILE_SHIFT) * mTilesX + (x >> TILE_SHIFT)] = mSerial;
        });
    if (!write) return false;
    // Accepts this stamp's own version, or the next sync would take it for a direct write and mark
    // the whole texture changed.
    mKnownVersion = mTexture->Version();
    return true;
}

// Marks every tile as changed, including tiles that already had the start colour.
void Paintable::ResetPaint() {
    EnsureTexture();
    mTexture->Fill(color);
    StampAll();
    mKnownVersion = mTexture->Version();
}

void Paintable::SyncExternalChanges() {
    EnsureTexture();
    if (mTexture->Version() == mKnownVersion) return;
    StampAll();
    mKnownVersion = mTexture->Version();
}

// The serial moves first, so the new stamps lie above anything a reader has noted.
void Paintable::StampAll() {
    ++mSerial;
    std::fill(mTileStamps.begin(), mTileStamps.end(), mSerial);
}

} // namespace Platform
