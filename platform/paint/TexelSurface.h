// The surface point of every texel of a paint texture: the mesh's triangles rasterised in UV space, each
// covered texel keeping its point and its normal in the mesh's local space. Points are bucketed in a uniform grid so
// that a brush stamp visits only the texels near it.
//
// A texel is covered when its centre lies inside a triangle's UV image. Texels just outside a chart (up
// to DILATE_TEXELS away) take the point of a covered neighbour, so that a painted chart has no unpainted
// rim where the texture is filtered across its edge. Where charts overlap in UV, the later triangle wins.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

class Mesh;

class TexelSurface {
public:
    static constexpr int DILATE_TEXELS = 2;
    static constexpr std::uint32_t NONE = 0xFFFFFFFFu;

    /// Texture sides up to this fit an entry's texel coordinates.
    static constexpr int MAX_SIZE = 65535;

    /// Rasterises `mesh` into a `width` × `height` texture (row 0 at V = 0), replacing what was built.
    void Build(const Mesh& mesh, int width, int height);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    /// Texels that have a surface point.
    std::size_t Count() const { return mEntries.size(); }

    /// The local surface point of texel (x, y); false when the texel is off the surface (or out of range).
    bool Position(int x, int y, Vec3& out) const;

    /// Calls `fn(x, y, localPoint, localNormal)` for every texel whose grid cell meets the local box [lo, hi]
    /// (a superset of the texels inside it; the caller does the exact test).
    template <class Fn>
    void ForEachNear(const Vec3& lo, const Vec3& hi, Fn&& fn) const {
        if (mEntries.empty()) return;
        for (int axis = 0; axis < 3; ++axis)
            if (!(hi[axis] >= mLo[axis] && lo[axis] <= mHi[axis])) return;
        const glm::ivec3 a = CellOf(lo);
        const glm::ivec3 b = CellOf(hi);
        for (int z = a.z; z <= b.z; ++z)
            for (int y = a.y; y <= b.y; ++y) {
                const std::size_t row = (static_cast<std::size_t>(z) * mDims.y + y) * mDims.x;
                const std::uint32_t begin = mCellStart[row + a.x];
                const std::uint32_t end = mCellStart[row + b.x + 1];
                // Cells of one row are contiguous in the sorted entries.
                for (std::uint32_t i = begin; i < end; ++i)
                    fn(mEntries[i].x, mEntries[i].y, mEntries[i].position, mEntries[i].normal);
            }
    }

private:
    struct Entry {
        Vec3 position;
        Vec3 normal;
        std::uint16_t x;
        std::uint16_t y;
    };

    glm::ivec3 CellOf(const Vec3& p) const {
        const Vec3 f = (p - mOrigin) * mInvCell;
        glm::ivec3 c;
        for (int a = 0; a < 3; ++a) {
            // Written so that NaN lands in cell 0.
            const float top = static_cast<float>(mDims[a] - 1);
            c[a] = f[a] > 0 ? static_cast<int>(f[a] < top ? f[a] : top) : 0;
        }
        return c;
    }
    void BuildGrid(const std::vector<Vec3>& points, const std::vector<Vec3>& normals,
                   const std::vector<std::uint8_t>& covered, float surfaceArea);

    int mWidth = 0;
    int mHeight = 0;
    std::vector<Entry> mEntries; // sorted by grid cell (x fastest, then y, then z)
    std::vector<std::uint32_t> mCellStart;
    std::vector<std::uint32_t> mEntryOfTexel;
    Vec3 mOrigin{0, 0, 0};
    Vec3 mLo{0, 0, 0};
    Vec3 mHi{0, 0, 0};
    float mInvCell = 1;
    glm::ivec3 mDims{1, 1, 1};
};

} // namespace Platform
