/*
 * Turns a mesh into a lookup from texels to local surface points, and from a region of space back
 * to texels. Build rasterises the triangles in UV space into per-texel arrays, widens the charts
 * by a few texels, then hands the arrays to BuildGrid. That sorts the covered texels by grid cell
 * into mEntries, which ForEachNear walks cell by cell. mEntryOfTexel leads the other way, from a
 * texel to its entry, and serves Position.
 */
#include "platform/paint/TexelSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/Mesh.h"

namespace Platform {

namespace {

// About this many texels of a flat chart share a grid cell (8 × 8).
constexpr float CELL_TEXELS_ACROSS = 8.0f;
constexpr int MAX_CELLS_PER_AXIS = 1024;
// Texel centres this close outside a triangle (in barycentric weight) still count as inside, so that a
// centre on an edge shared by two triangles is never lost between them.
constexpr double INSIDE_EPSILON = 1e-7;

// Twice the signed area of the triangle spanned by the two vectors; swapping them flips the sign.
double Cross2(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

} // namespace

void TexelSurface::Build(const Mesh& mesh, int width, int height) {
    // Entries store texel coordinates in 16 bits, hence the upper limit; the lower one keeps the
    // arrays from being empty.
    mWidth = std::clamp(width, 1, MAX_SIZE);
    mHeight = std::clamp(height, 1, MAX_SIZE);
    const std::size_t texels = static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight);
    std::vector<Vec3> points(texels);
    std::vector<Vec3> normals(texels, Vec3{0, 0, 0});
    // 0: off the surface; 1: covered by a triangle; k > 1: filled in by dilation pass k − 1.
    std::vector<std::uint8_t> covered(texels, 0);

    const auto& positions = mesh.Positions();
    const auto& uvs = mesh.Uvs();
    const auto& vertexNormals = mesh.Normals();
    // Vertex normals are used when there is one per position; otherwise each triangle gives its
    // flat normal.
    const bool smooth = vertexNormals.size() == positions.size();
    const auto& indices = mesh.Indices();
    float area = 0;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vec3& p0 = positions[indices[t]];
        const Vec3& p1 = positions[indices[t + 1]];
        const Vec3& p2 = positions[indices[t + 2]];
        const Vec3 cross = glm::cross(p1 - p0, p2 - p0);
        // Added before the UV test below, so triangles without UV area still count towards the
        // grid's cell size.
        area += 0.5f * glm::length(cross);
        // Normalising the zero cross product of a collapsed triangle would give NaN.
        const Vec3 flat = glm::length(cross) > 0 ? glm::normalize(cross) : Vec3{0, 0, 0};
        const Vec3 n0 = smooth ? vertexNormals[indices[t]] : flat;
        const Vec3 n1 = smooth ? vertexNormals[indices[t + 1]] : flat;
        const Vec3 n2 = smooth ? vertexNormals[indices[t + 2]] : flat;
        const double ax = uvs[indices[t]].x * mWidth, ay = uvs[indices[t]].y * mHeight;
        const double bx = uvs[indices[t + 1]].x * mWidth, by = uvs[indices[t + 1]].y * mHeight;
        const double cx = uvs[indices[t + 2]].x * mWidth, cy = uvs[indices[t + 2]].y * mHeight;
        const double det = Cross2(bx - ax, by - ay, cx - ax, cy - ay);
        // A triangle with no UV area covers no texels and would divide by zero. Mirrored UVs give
        // a negative det, which is fine: inv carries the sign, so the inside weights stay
        // positive.
        if (std::abs(det) < 1e-12) continue;
        const double inv = 1.0 / det;
        // Texel x has its centre at x + 0.5.
        const int x0 = std::max(0, static_cast<int>(std::ceil(std::min({ax, bx, cx}) - 0.5)));
        // A right edge at 5.7 gives floor(5.2) = 5, whose centre 5.5 is inside; an edge at 5.4
        // gives 4. The limits also cut off UVs outside 0..1 instead of wrapping them.
        const int x1 = std::min(mWidth - 1, static_cast<int>(std::floor(std::max({ax, bx, cx}) - 0.5)));
        const int y0 = std::max(0, static_cast<int>(std::ceil(std::min({ay, by, cy}) - 0.5)));
        const int y1 = std::min(mHeight - 1, static_cast<int>(std::floor(std::max({ay, by, cy}) - 0.5)));
        // Both weights are linear in x: step them along the row.
        const double w1dx = (cy - ay) * inv;
        const double w2dx = -(by - ay) * inv;
        for (int y = y0; y <= y1; ++y) {
            const double qy = y + 0.5;
            const double qx = x0 + 0.5;
            // Computed afresh for each row, so rounding from the stepping does not build up down
            // the triangle.
            double w1 = Cross2(qx - ax, qy - ay, cx - ax, cy - ay) * inv;
            double w2 = Cross2(bx - ax, by - ay, qx - ax, qy - ay) * inv;
            for (int x = x0; x <= x1; ++x, w1 += w1dx, w2 += w2dx) {
                const double w0 = 1.0 - w1 - w2;
                if (w0 < -INSIDE_EPSILON || w1 < -INSIDE_EPSILON || w2 < -INSIDE_EPSILON) continue;
                const std::size_t i = static_cast<std::size_t>(y) * mWidth + x;
                points[i] = p0 * static_cast<float>(w0) + p1 * static_cast<float>(w1) + p2 * static_cast<float>(w2);
                // Left at whatever length the blend gives; Paintable::PaintSphere looks at the
                // sign of a dot product alone.
                normals[i] = n0 * static_cast<float>(w0) + n1 * static_cast<float>(w1) + n2 * static_cast<float>(w2);
                covered[i] = 1;
            }
        }
    }

    // Passes 2 and 3 for DILATE_TEXELS = 2, each widening the charts by one texel, diagonals
    // included.
    for (int pass = 2; pass <= DILATE_TEXELS + 1; ++pass) {
        for (int y = 0; y < mHeight; ++y)
            for (int x = 0; x < mWidth; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * mWidth + x;
                if (covered[i]) continue;
                // The break below leaves just the inner loop, so this condition ends the search;
                // the first covered neighbour in scan order wins.
                for (int dy = -1; dy <= 1 && !covered[i]; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= mWidth || ny >= mHeight) continue;
                        const std::size_t j = static_cast<std::size_t>(ny) * mWidth + nx;
                        // Skips texels filled in this same pass; otherwise one pass would smear a
                        // chart's edge along the whole row as the scan moves right.
                        if (covered[j] == 0 || covered[j] >= pass) continue;
                        points[i] = points[j];
                        normals[i] = normals[j];
                        covered[i] = static_cast<std::uint8_t>(pass);
                        break;
                    }
            }
    }

    BuildGrid(points, normals, covered, area);
}

// A counting sort: count the texels per cell, turn the counts into start offsets, then place each
// entry at its cell's next free position.
void TexelSurface::BuildGrid(const std::vector<Vec3>& points, const std::vector<Vec3>& normals,
                             const std::vector<std::uint8_t>& covered, float surfaceArea) {
    mEntries.clear();
    // Leaves one empty cell, a valid state for a mesh that covers no texel.
    mCellStart.assign(2, 0);
    mEntryOfTexel.assign(points.size(), NONE);
    mDims = {1, 1, 1};
    std::size_t count = 0;
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (std::size_t i = 0; i < points.size(); ++i)
        if (covered[i]) {
            ++count;
            lo = glm::min(lo, points[i]);
            hi = glm::max(hi, points[i]);
        }
    if (count == 0) return;

    const Vec3 extent = hi - lo;
    const float largest = std::max({extent.x, extent.y, extent.z});
    // The root of the area per texel is about the texel spacing: area 4 over 10000 texels gives
    // 0.02, so a cell is 0.16 wide.
    float cell = std::sqrt(surfaceArea / static_cast<float>(count)) * CELL_TEXELS_ACROSS;
    // Without a usable area, one cell spans the whole extent, or has size 1 when the points
    // coincide.
    if (!(cell > 0) || !std::isfinite(cell)) cell = largest > 0 ? largest : 1.0f;
    // A dense grid: keep it no larger than the entries it indexes.
    const double maxCells = std::max<double>(64.0, static_cast<double>(count) / 4.0);
    for (;;) {
        // The added 1 makes room for points on the upper bound: extent 1 with cell 0.3 gives 3 + 1
        // = 4 cells.
        for (int a = 0; a < 3; ++a)
            mDims[a] = std::clamp(static_cast<int>(std::floor(extent[a] / cell)) + 1, 1, MAX_CELLS_PER_AXIS);
        if (static_cast<double>(mDims.x) * mDims.y * mDims.z <= maxCells) break;
        // Coarsens the grid until it fits: 1000 texels allow 250 cells.
        cell *= 1.25f;
    }
    mOrigin = lo;
    mInvCell = 1.0f / cell;

    const std::size_t cells = static_cast<std::size_t>(mDims.x) * mDims.y * mDims.z;
    std::vector<std::uint32_t> cellOf(points.size());
    mCellStart.assign(cells + 1, 0);
    for (std::size_t i = 0; i < points.size(); ++i)
        if (covered[i]) {
            const glm::ivec3 c = CellOf(points[i]);
            cellOf[i] = static_cast<std::uint32_t>((static_cast<std::size_t>(c.z) * mDims.y + c.y) * mDims.x + c.x);
            // Counted one place up, so that the running sum below yields starts: counts 2, 0, 3
            // become 0, 2, 2, 5, and cell c spans mCellStart[c] to mCellStart[c + 1].
            ++mCellStart[cellOf[i] + 1];
        }
    for (std::size_t c = 0; c < cells; ++c) mCellStart[c + 1] += mCellStart[c];
    // A separate write cursor per cell, since advancing mCellStart itself would destroy the
    // offsets that queries need.
    std::vector<std::uint32_t> next(mCellStart.begin(), mCellStart.end() - 1);
    mEntries.resize(count);
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * mWidth + x;
            if (!covered[i]) continue;
            const std::uint32_t at = next[cellOf[i]]++;
            mEntries[at] = {points[i], normals[i], static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)};
            mEntryOfTexel[i] = at;
        }
    // ForEachNear needs these bounds to reject far boxes, because CellOf clamps positions outside
    // the grid into its border cells.
    mLo = lo;
    mHi = hi;
}

bool TexelSurface::Position(int x, int y, Vec3& out) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || mEntries.empty()) return false;
    const std::uint32_t e = mEntryOfTexel[static_cast<std::size_t>(y) * mWidth + x];
    if (e == NONE) return false;
    out = mEntries[e].position;
    return true;
}

} // namespace Platform
