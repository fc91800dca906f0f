/*
 * Builds each shape at unit size around the origin, then scales it to the requested size. A shape
 * function adds its vertices to a Builder, joins them with triangles that are turned by an outward
 * direction, and ends with Finish. Vertices must be added before the triangles that use them,
 * since the turning reads their positions. Grid does this work for the flat faces of Box, Plane
 * and Quad, while Cylinder and Sphere lay out their own rows and columns.
 */
#include "platform/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

namespace Platform {

namespace {

// Charts stay this far inside their cell so that filtering never mixes two faces.
constexpr float UV_INSET = 0.01f;

class Builder {
public:
    // The three arrays grow together, so the returned index addresses position, normal and UV
    // alike.
    std::uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        mData.positions.push_back(p);
        mData.normals.push_back(n);
        mData.uvs.push_back(uv);
        return static_cast<std::uint32_t>(mData.positions.size() - 1);
    }

    /// Adds (a, b, c) turned so that it faces `outward`.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& outward) {
        const Vec3& pa = mData.positions[a];
        // The sign of the dot product tells the winding. For (0,0,0), (1,0,0), (0,1,0) the cross
        // product is (0,0,1); with outward (0,0,−1) the dot is −1, so b and c change places.
        const Vec3 face = glm::cross(mData.positions[b] - pa, mData.positions[c] - pa);
        if (glm::dot(face, outward) < 0) std::swap(b, c);
        mData.indices.insert(mData.indices.end(), {a, b, c});
    }

    /// Scales the unit shape to `size`; normals follow the inverse scale so that they stay perpendicular.
    std::shared_ptr<const Mesh> Finish(std::string name, const Vec3& size) {
        // A negative size would mirror the shape and reverse the winding that Triangle has
        // settled.
        const Vec3 s = glm::abs(size);
        for (Vec3& p : mData.positions) p *= s;
        // A zero axis takes 1 to avoid dividing by zero. With size (2,1,1) a normal (0.707, 0.707,
        // 0) becomes (0.354, 0.707, 0), then (0.447, 0.894, 0) once normalized.
        const Vec3 inv{s.x > 0 ? 1 / s.x : 1, s.y > 0 ? 1 / s.y : 1, s.z > 0 ? 1 / s.z : 1};
        for (Vec3& n : mData.normals) n = glm::normalize(n * inv);
        // The data is moved out, so nothing may be added to the builder after this.
        return Mesh::Make(std::move(name), std::move(mData));
    }

    Mesh::Data& Data() { return mData; }

private:
    Mesh::Data mData;
};

// Zero or negative counts take the fallback before the limits apply. With fallback 24 and min 3, 0
// gives 24, 2 gives 3 and 1000 gives 256.
int Clamp(int segments, int fallback, int min) {
    if (segments <= 0) segments = fallback;
    return std::clamp(segments, min, Primitives::MAX_SEGMENTS);
}

// Maps s and t in 0..1 into one texture cell, leaving 2% of the cell free at each edge. In column
// 1 of 3, s = 0 gives 0.34 and s = 1 gives 0.66.
Vec2 InCell(int column, int row, int columns, int rows, float s, float t) {
    const float w = 1.0f / static_cast<float>(columns);
    const float h = 1.0f / static_cast<float>(rows);
    const float inX = w * UV_INSET * 2;
    const float inY = h * UV_INSET * 2;
    return {w * static_cast<float>(column) + inX + s * (w - 2 * inX),
            h * static_cast<float>(row) + inY + t * (h - 2 * inY)};
}

/// A flat grid in the plane spanned by `u` and `v` through `origin` (all in unit-shape space).
void Grid(Builder& b, int cells, const Vec3& normal, const Vec3& u, const Vec3& v,
          Vec2 (*uvOf)(float, float, const void*), const void* ctx) {
    // Earlier grids may already be in the builder (Box adds six), so indices count from here.
    const std::uint32_t first = static_cast<std::uint32_t>(b.Data().positions.size());
    const float inv = 1.0f / static_cast<float>(cells);
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float s = static_cast<float>(i) * inv;
            const float t = static_cast<float>(j) * inv;
            // The grid lies half a unit out along the normal, as a box face needs; Plane and Quad
            // flatten it afterwards.
            b.Vertex(normal * 0.5f + u * (s - 0.5f) + v * (t - 0.5f), normal, uvOf(s, t, ctx));
        }
    // Rows hold cells + 1 vertices: with 2 cells, at(1, 2) is first + 7.
    const auto at = [&](int i, int j) { return first + static_cast<std::uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            b.Triangle(at(i, j), at(i, j + 1), at(i + 1, j + 1), normal);
            b.Triangle(at(i, j), at(i + 1, j + 1), at(i + 1, j), normal);
        }
}

// Callers pass the segment count after clamping, so the name tells what was really built.
std::string SizeName(const char* shape, const Vec3& size, int segments) {
    return std::string(shape) + " " + std::to_string(size.x) + "x" + std::to_string(size.y) + "x" +
           std::to_string(size.z) + "/" + std::to_string(segments);
}

} // namespace

std::shared_ptr<const Mesh> Primitives::Box(const Vec3& size) {
    Builder b;
    struct Face {
        Vec3 normal;
        Vec3 up;
    };
    // +X, −X, +Y on the bottom row of the texture; −Y, +Z, −Z on the top row.
    static constexpr Face FACES[6] = {{{1, 0, 0}, {0, 1, 0}},   {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
                                      {{0, -1, 0}, {0, 0, -1}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}};
    for (int f = 0; f < 6; ++f) {
        const Face& face = FACES[f];
        // Seen from outside, U runs to the viewer's right: right = up × forward, with forward = −normal.
        const Vec3 right = glm::cross(face.up, -face.normal);
        // Column and row of the face: f = 4 (+Z) gives column 1, row 1.
        const int cell[2] = {f % 3, f / 3};
        Grid(
            b, 1, face.normal, right, face.up,
            [](float s, float t, const void* ctx) {
                // The lambda captures nothing, so that it converts to Grid's function pointer; the
                // cell comes in through ctx.
                const int* c = static_cast<const int*>(ctx);
                return InCell(c[0], c[1], 3, 2, s, t);
            },
            cell);
    }
    return b.Finish(SizeName("Box", size, 1), size);
}

std::shared_ptr<const Mesh> Primitives::Cylinder(const Vec3& size, int segmentsIn) {
    const int n = Clamp(segmentsIn, DEFAULT_ROUND_SEGMENTS, MIN_ROUND_SEGMENTS);
    Builder b;
    const float step = glm::two_pi<float>() / static_cast<float>(n);
    // Side: a seam column is doubled so that U can run from 0 to 1.
    const std::uint32_t side = 0;
    for (int i = 0; i <= n; ++i) {
        // The modulo puts the last column at exactly angle 0, so both seam columns share one
        // position while U still differs.
        const float a = step * static_cast<float>(i % n);
        const Vec3 dir{std::cos(a), 0, std::sin(a)};
        const float u = UV_INSET + (1 - 2 * UV_INSET) * static_cast<float>(i) / static_cast<float>(n);
        b.Vertex(dir * 0.5f + Vec3{0, -0.5f, 0}, dir, {u, 0.5f + UV_INSET});
        b.Vertex(dir * 0.5f + Vec3{0, 0.5f, 0}, dir, {u, 1 - UV_INSET});
    }
    for (int i = 0; i < n; ++i) {
        // Each column is a bottom and top pair, so lo and lo + 1 are this column and lo + 2 and lo
        // + 3 the next.
        const std::uint32_t lo = side + static_cast<std::uint32_t>(2 * i);
        // The direction through the middle of the facet serves both of its triangles.
        const float a = step * (static_cast<float>(i) + 0.5f);
        const Vec3 out{std::cos(a), 0, std::sin(a)};
        b.Triangle(lo, lo + 1, lo + 3, out);
        b.Triangle(lo, lo + 3, lo + 2, out);
    }
    // Caps: discs in the lower half, bottom cap on the left, top cap on the right.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? -0.5f : 0.5f;
        const Vec3 normal{0, cap == 0 ? -1.0f : 1.0f, 0};
        const Vec2 centre{cap == 0 ? 0.25f : 0.75f, 0.25f};
        // A radius of 0.24 keeps each disc within 0.01..0.49 of its quarter, clear of the other
        // cap and the side.
        const float radius = 0.25f - UV_INSET;
        // The rim must follow directly: its vertices are found as mid + 1 to mid + n.
        const std::uint32_t mid = b.Vertex({0, y, 0}, normal, centre);
        for (int i = 0; i < n; ++i) {
            const float a = step * static_cast<float>(i);
            b.Vertex({0.5f * std::cos(a), y, 0.5f * std::sin(a)}, normal,
                     centre + radius * Vec2{std::cos(a), std::sin(a)});
        }
        for (int i = 0; i < n; ++i) {
            const std::uint32_t r0 = mid + 1 + static_cast<std::uint32_t>(i);
            // Wraps to the first rim vertex; with n = 24, i = 23 gives mid + 1. No seam is needed,
            // as the UVs are a flat disc.
            const std::uint32_t r1 = mid + 1 + static_cast<std::uint32_t>((i + 1) % n);
            b.Triangle(mid, r0, r1, normal);
        }
    }
    return b.Finish(SizeName("Cylinder", size, n), size);
}

std::shared_ptr<const Mesh> Primitives::Sphere(const Vec3& size, int segmentsIn) {
    const int n = Clamp(segmentsIn, DEFAULT_ROUND_SEGMENTS, MIN_ROUND_SEGMENTS);
    // At least two rings, so that there is a row between the poles: n = 3 would otherwise give 1.
    const int rings = std::max(2, n / 2);
    Builder b;
    for (int j = 0; j <= rings; ++j) {
        const float lat = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(j) / static_cast<float>(rings);
        for (int i = 0; i <= n; ++i) {
            const float lon = glm::two_pi<float>() * static_cast<float>(i % n) / static_cast<float>(n);
            Vec3 dir{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
            if (j == 0 || j == rings) dir = {0, j == 0 ? -1.0f : 1.0f, 0}; // exact poles
            b.Vertex(
                dir * 0.5f, dir,
                {static_cast<float>(i) / static_cast<float>(n), static_cast<float>(j) / static_cast<float>(rings)});
        }
    }
    const auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * (n + 1) + i); };
    const Mesh::Data& data = b.Data();
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < n; ++i) {
            // The sphere is centred on the origin, so the sum of two opposite corners points
            // outward.
            const Vec3 out = data.positions[at(i, j)] + data.positions[at(i + 1, j + 1)];
            // At a pole two corners of the cell coincide: one triangle instead of two.
            if (j == 0) {
                b.Triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1), out);
            } else if (j == rings - 1) {
                b.Triangle(at(i, j), at(i + 1, j), at(i, j + 1), out);
            } else {
                b.Triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1), out);
                b.Triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1), out);
            }
        }
    return b.Finish(SizeName("Sphere", size, n), size);
}

std::shared_ptr<const Mesh> Primitives::Plane(const Vec2& size, int segments) {
    const int cells = Clamp(segments, 1, 1);
    Builder b;
    Grid(
        b, cells, {0, 1, 0}, {1, 0, 0}, {0, 0, 1},
        [](float s, float t, const void*) {
            return Vec2{s, t};
        },
        nullptr);
    // Undoes the half-unit offset from Grid so that the plane passes through the origin.
    for (Vec3& p : b.Data().positions) p.y = 0;
    return b.Finish(SizeName("Plane", {size.x, 0, size.y}, cells), {size.x, 1, size.y});
}

std::shared_ptr<const Mesh> Primitives::Quad(const Vec2& size, int segments) {
    const int cells = Clamp(segments, 1, 1);
    Builder b;
    Grid(
        b, cells, {0, 0, -1}, {1, 0, 0}, {0, 1, 0},
        [](float s, float t, const void*) {
            return Vec2{s, t};
        },
        nullptr);
    // Grid left the cells at z = −0.5; the quad belongs at z = 0.
    for (Vec3& p : b.Data().positions) p.z = 0;
    return b.Finish(SizeName("Quad", {size.x, size.y, 0}, cells), {size.x, size.y, 1});
}

} // namespace Platform
