/*
 * Builds triangle meshes from formulas, joins them, and keeps the finished ones for the scene and
 * for disk. RoundedBox, Lathe, Tube and Ball return plain Mesh::Data, which Compound can place and
 * merge into one piece. MeshAssets::Add then turns such data into a checked Mesh, registers it
 * with the world's MeshLibrary under a "Mesh/" path and keeps it. Write encodes all that were
 * added as .glb files and clears the folder first, so it belongs after the last Add.
 */
#include "tools/content/MeshKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshLibrary.h"
#include "platform/render/Primitives.h"
#include "platform/resources/GltfCodec.h"

namespace Orin::Velmora::Content {

using namespace Platform;

namespace {

constexpr float EPSILON = 1e-6f;
constexpr float MIN_BEVEL = 0.01f;

/// Where the grid lines of one axis of a rounded box lie: `steps` across each rounded end, none across the
/// flat middle; a square end or a flat middle of no length adds no line.
std::vector<float> AxisLines(float half, float low, float high, int steps) {
    // With half 0.5, low 0.1, high 0 and 2 steps the lines are -0.5, -0.45, -0.4 and 0.5: the
    // square end repeats one value, which add drops. The values must come in rising order, because
    // add compares with the last line only.
    std::vector<float> lines;
    const auto add = [&](float x) {
        if (lines.empty() || x - lines.back() > EPSILON) lines.push_back(x);
    };
    for (int i = 0; i <= steps; ++i) add(-half + low * static_cast<float>(i) / static_cast<float>(steps));
    for (int i = 0; i <= steps; ++i) add(half - high + high * static_cast<float>(i) / static_cast<float>(steps));
    return lines;
}

void Triangle(Mesh::Data& d, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    d.indices.insert(d.indices.end(), {a, b, c});
}

/// Adds (a, b, c) turned so that it faces along the normals of its corners; drops it when it has no area.
void FacingTriangle(Mesh::Data& d, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The length of this cross product is twice the triangle's area, so the test below drops
    // slivers such as those where a lathe profile touches its axis.
    const Vec3 face = glm::cross(d.positions[b] - d.positions[a], d.positions[c] - d.positions[a]);
    if (glm::dot(face, face) < 1e-14f) return;
    const Vec3 n = d.normals[a] + d.normals[b] + d.normals[c];
    if (glm::dot(face, n) >= 0)
        Triangle(d, a, b, c);
    else
        Triangle(d, a, c, b);
}

} // namespace

// Lays a grid over each side of the sharp box, pulls the points onto the rounded surface, then
// bends that surface by the nose and tail drop and last by the taper.
Mesh::Data RoundedBox(const Vec3& size, const Rounding& rounding) {
    const Vec3 half = size * 0.5f;
    // A bevel too small to see on a phone costs triangles for nothing: such edges stay square.
    const auto visible = [&](const Vec3& r) {
        // No radius may pass half the side, or the roundings of two opposite ends would overlap
        // and the clamp to the inner box would get crossed bounds.
        Vec3 v = glm::min(r, half);
        for (int k = 0; k < 3; ++k)
            if (v[k] < MIN_BEVEL) v[k] = 0;
        return v;
    };
    const Vec3 low = visible(rounding.low), high = visible(rounding.high);
    // AxisLines divides by the step count, so it must be at least 1.
    const int steps = std::max(1, rounding.steps);
    std::vector<float> lines[3];
    // Sides that meet use the same lines along their common edge, and a position depends only on
    // its grid point, so the edge closes without a crack.
    for (int k = 0; k < 3; ++k) lines[k] = AxisLines(half[k], low[k], high[k], steps);

    struct Face {
        int axis;
        float sign;
        int column, row;
    };
    // The chart order of a built-in box: +X, −X, +Y on the bottom row, −Y, +Z, −Z above.
    constexpr Face FACES[] = {{0, 1, 0, 0}, {0, -1, 1, 0}, {1, 1, 2, 0}, {1, -1, 0, 1}, {2, 1, 1, 1}, {2, -1, 2, 1}};

    Mesh::Data d;
    for (const Face& f : FACES) {
        const int b = (f.axis + 1) % 3, c = (f.axis + 2) % 3;
        // Each side gets vertices of its own, since a point on an edge needs a different uv on
        // each side it belongs to.
        const auto first = static_cast<std::uint32_t>(d.positions.size());
        const std::size_t nb = lines[b].size(), nc = lines[c].size();
        for (std::size_t j = 0; j < nc; ++j)
            for (std::size_t i = 0; i < nb; ++i) {
                Vec3 p;
                p[f.axis] = f.sign * half[f.axis];
                p[b] = lines[b][i];
                p[c] = lines[c][j];
                // The point on the inner box nearest p, and the way out from it in units of each radius.
                Vec3 q, dir, radius;
                for (int k = 0; k < 3; ++k) {
                    q[k] = std::clamp(p[k], -half[k] + low[k], half[k] - high[k]);
                    const float delta = p[k] - q[k];
                    radius[k] = delta < 0 ? low[k] : high[k];
                    dir[k] = radius[k] > EPSILON ? delta / radius[k] : 0.0f;
                }
                Vec3 pos = p, normal{0, 0, 0};
                normal[f.axis] = f.sign;
                const float len = glm::length(dir);
                if (len > EPSILON) {
                    // With half 0.5 and all radii 0.1, the edge point (0.5, 0.5, 0) has q (0.4,
                    // 0.4, 0) and dir (1, 1, 0). Scaled to length 1 that is (0.707, 0.707, 0), so
                    // the point moves in to about (0.471, 0.471, 0).
                    const Vec3 n = dir / len;
                    Vec3 g{0, 0, 0};
                    for (int k = 0; k < 3; ++k) {
                        pos[k] = q[k] + radius[k] * n[k];
                        // The three radii may differ, so the rounding is part of an ellipsoid,
                        // whose normal is the direction divided by each radius and not the
                        // direction itself.
                        if (radius[k] > EPSILON) g[k] = n[k] / radius[k];
                    }
                    if (glm::length(g) > EPSILON) normal = glm::normalize(g);
                }
                if ((rounding.noseDrop != 0 || rounding.tailDrop != 0) && rounding.dropRun > EPSILON) {
                    // y' = bottom + (y − bottom) · f(x), f falling smoothly over the run at either end.
                    const float bottom = -half.y;
                    float f = 1.0f, df = 0.0f;
                    // Takes drop · t² off the height factor and adds the matching slope to df. A
                    // drop of 0.3 leaves 0.925 halfway along the run and 0.7 at the end. The
                    // factor must stay above 0, or the matrix below has no inverse.
                    const auto fall = [&](float into, float drop, float sign) {
                        if (into <= 0 || drop == 0) return;
                        const float t = std::min(into / rounding.dropRun, 1.0f);
                        f -= drop * t * t;
                        df -= sign * drop * 2.0f * t / rounding.dropRun * (into < rounding.dropRun ? 1.0f : 0.0f);
                    };
                    fall(pos.x - (half.x - rounding.dropRun), rounding.noseDrop, 1.0f);
                    fall((-half.x + rounding.dropRun) - pos.x, rounding.tailDrop, -1.0f);
                    glm::mat3 jacobian(1.0f);
                    // glm indexes by column first, so [0][1] is the change of y' with x. It needs
                    // the height before the drop, which is why pos.y changes only after the normal
                    // is turned.
                    jacobian[0][1] = (pos.y - bottom) * df;
                    jacobian[1][1] = f;
                    normal = glm::normalize(glm::transpose(glm::inverse(jacobian)) * normal);
                    pos.y = bottom + (pos.y - bottom) * f;
                }
                if (rounding.taper != 0) {
                    // z' = z (1 − taper · t), t the height share: normals turn by the inverse transpose.
                    const float t = (pos.y + half.y) / size.y;
                    const float squeeze = 1.0f - rounding.taper * t;
                    const float slope = -pos.z * rounding.taper / size.y;
                    glm::mat3 jacobian(1.0f);
                    jacobian[1][2] = slope;
                    jacobian[2][2] = squeeze;
                    normal = glm::normalize(glm::transpose(glm::inverse(jacobian)) * normal);
                    pos.z *= squeeze;
                }
                d.positions.push_back(pos);
                d.normals.push_back(normal);
                // The uv comes from the flat grid point p, not the bent one, so every side fills
                // its whole chart cell. The middle of −X (column 1, row 0) gets (0.5, 0.25). The
                // size must not be zero on any axis.
                const float u = (p[b] + half[b]) / size[b], v = (p[c] + half[c]) / size[c];
                d.uvs.push_back({(static_cast<float>(f.column) + u) / 3.0f, (static_cast<float>(f.row) + v) / 2.0f});
            }
        for (std::size_t j = 0; j + 1 < nc; ++j)
            for (std::size_t i = 0; i + 1 < nb; ++i) {
                const auto v00 = first + static_cast<std::uint32_t>(j * nb + i);
                const auto v10 = v00 + 1, v01 = v00 + static_cast<std::uint32_t>(nb), v11 = v01 + 1;
                // cross(e_b, e_c) = e_axis: the grid faces +axis as laid out, −axis turned over.
                if (f.sign > 0) {
                    Triangle(d, v00, v10, v11);
                    Triangle(d, v00, v11, v01);
                } else {
                    Triangle(d, v00, v11, v10);
                    Triangle(d, v00, v01, v11);
                }
            }
    }
    return d;
}

// Turns a profile of (radius, z) points about the z axis. The order of the points decides which
// way the surface faces: listed backwards, the same profile turns inside out.
Mesh::Data Lathe(std::span<const Vec2> profile, int segments, float sweep) {
    Mesh::Data d;
    segments = std::max(3, segments);
    // Runs of the profile between creases (a point given twice).
    std::vector<std::vector<Vec2>> runs(1);
    for (const Vec2& p : profile) {
        if (!runs.back().empty() && glm::length(p - runs.back().back()) < EPSILON) {
            // The repeated point starts the new run as well as ending the old one, so the crease
            // gets two sets of vertices with separate normals and shades as a sharp edge.
            runs.push_back({p});
            continue;
        }
        runs.back().push_back(p);
    }
    for (const auto& run : runs) {
        // A run of one point spans no surface, and the v coordinate below would divide by n − 1 =
        // 0.
        if (run.size() < 2) continue;
        const auto first = static_cast<std::uint32_t>(d.positions.size());
        const std::size_t n = run.size();
        // One ring more than there are segments: after a full turn the last lies on the first, but
        // carries u = 1 so that the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float a = sweep * static_cast<float>(s) / static_cast<float>(segments);
            const float ca = std::cos(a), sa = std::sin(a);
            for (std::size_t i = 0; i < n; ++i) {
                // The tangent runs from the previous point to the next, which smooths the normals
                // within a run; at either end the point itself stands in for the missing
                // neighbour. A wall going up from (r, 0) to (r, L) gives t = (0, L) and the
                // outward normal (1, 0).
                const Vec2 t = run[std::min(i + 1, n - 1)] - run[i > 0 ? i - 1 : 0];
                // Walking the profile, the outside is on the right: (dz, −dr) in (r, z).
                Vec2 n2{t.y, -t.x};
                n2 = glm::length(n2) > EPSILON ? glm::normalize(n2) : Vec2{0, 1};
                d.positions.push_back({run[i].x * ca, run[i].x * sa, run[i].y});
                d.normals.push_back({n2.x * ca, n2.x * sa, n2.y});
                d.uvs.push_back({static_cast<float>(s) / static_cast<float>(segments),
                                 static_cast<float>(i) / static_cast<float>(n - 1)});
            }
        }
        for (int s = 0; s < segments; ++s)
            for (std::size_t i = 0; i + 1 < n; ++i) {
                const auto v00 = first + static_cast<std::uint32_t>(static_cast<std::size_t>(s) * n + i);
                const auto v01 = v00 + 1, v10 = v00 + static_cast<std::uint32_t>(n), v11 = v10 + 1;
                // On the axis neighbouring rings coincide, so one triangle of the quad has no area
                // and is dropped there.
                FacingTriangle(d, v00, v10, v11);
                FacingTriangle(d, v00, v11, v01);
            }
    }
    return d;
}

// Lathes a closed cylinder along z and then stands it between a and b, which must be apart to give
// it a direction.
Mesh::Data Tube(const Vec3& a, const Vec3& b, float radius, int segments) {
    const float length = glm::length(b - a);
    // The doubled points make creases, so the profile falls into three runs: bottom cap, wall and
    // top cap, each with flat shading at the rim.
    const Vec2 profile[] = {{0, 0}, {radius, 0}, {radius, 0}, {radius, length}, {radius, length}, {0, length}};
    Mesh::Data tube = Lathe(profile, segments);
    const Vec3 dir = (b - a) / std::max(length, EPSILON);
    // The helper axis must not be nearly parallel to the tube, or the cross product shrinks to
    // nothing. A vertical tube takes X, which gives x = (0, 0, 1) and y = (1, 0, 0), a
    // right-handed frame with dir.
    const Vec3 side = std::fabs(dir.y) > 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    const Vec3 x = glm::normalize(glm::cross(side, dir)), y = glm::cross(dir, x);
    Mat4 place(1.0f);
    place[0] = Vec4(x, 0);
    place[1] = Vec4(y, 0);
    place[2] = Vec4(dir, 0);
    place[3] = Vec4(a, 1);
    return Compound().Add(tube, place).Take(false);
}

// Unpacks the platform's sphere into plain data, so that it can be merged into a Compound like the
// other shapes.
Mesh::Data Ball(const Vec3& size, int segments) {
    const auto sphere = Primitives::Sphere(size, segments);
    return {sphere->Positions(), sphere->Normals(), sphere->Uvs(), sphere->Indices()};
}

Compound& Compound::Add(const Mesh::Data& part, const Mat4& place) {
    // Must be read before the positions are appended: it shifts the part's indices past the
    // vertices already held.
    const auto first = static_cast<std::uint32_t>(mData.positions.size());
    // The inverse transpose keeps normals upright on the surface under uneven scaling; the
    // placement must therefore not flatten any axis to zero.
    const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(place)));
    for (const Vec3& p : part.positions) mData.positions.push_back(Vec3(place * Vec4(p, 1)));
    for (const Vec3& n : part.normals) mData.normals.push_back(glm::normalize(turn * n));
    // A part needs one normal and one uv per position, because Take reads and writes all three by
    // the same index.
    mData.uvs.insert(mData.uvs.end(), part.uvs.begin(), part.uvs.end());
    // A mirroring placement reverses the winding, so two corners of each triangle are swapped to
    // keep its front outside.
    const bool mirrored = glm::determinant(glm::mat3(place)) < 0;
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const std::uint32_t a = first + part.indices[i], b = first + part.indices[i + 1],
                            c = first + part.indices[i + 2];
        if (mirrored)
            Triangle(mData, a, c, b);
        else
            Triangle(mData, a, b, c);
    }
    return *this;
}

// The angles are in degrees. The part is turned about its own origin first and then moved to `at`.
Compound& Compound::Add(const Mesh::Data& part, const Vec3& at, const Vec3& euler) {
    Mat4 place = glm::translate(Mat4(1.0f), at);
    place *= glm::mat4_cast(Quat(glm::radians(euler)));
    return Add(part, place);
}

// Moves the collected data out, so it is the last call on a Compound. With boxUvs the parts' own
// uvs are replaced by a projection onto the bounding box, in the same 3 by 2 chart as RoundedBox.
Mesh::Data Compound::Take(bool boxUvs) {
    if (boxUvs && !mData.positions.empty()) {
        Vec3 lo = mData.positions[0], hi = lo;
        for (const Vec3& p : mData.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // A flat compound has no extent along one axis; the floor keeps the division below finite
        // and gives 0 there.
        const Vec3 span = glm::max(hi - lo, Vec3(EPSILON));
        for (std::size_t i = 0; i < mData.positions.size(); ++i) {
            const Vec3 t = (mData.positions[i] - lo) / span;
            const Vec3 n = mData.normals[i];
            const Vec3 m = glm::abs(n);
            // The largest part of the normal picks the side, ties going to X and then Y. A normal
            // facing −Y gives axis 1, face 3, and so column 0 of row 1.
            const int axis = m.x >= m.y && m.x >= m.z ? 0 : m.y >= m.z ? 1 : 2;
            const int face = axis * 2 + (n[axis] < 0 ? 1 : 0);
            const int column = face % 3, row = face / 3;
            const int b = (axis + 1) % 3, c = (axis + 2) % 3;
            mData.uvs[i] = {(static_cast<float>(column) + t[b]) / 3.0f, (static_cast<float>(row) + t[c]) / 2.0f};
        }
    }
    return std::move(mData);
}

// Asking again for a name returns the mesh already held and drops the new data. Only the vertex
// counts are compared, so a name must stand for one shape.
MeshDesc MeshAssets::Add(const std::string& name, Mesh::Data data) {
    const std::string path = "Mesh/" + name;
    if (auto it = mMeshes.find(path); it != mMeshes.end()) {
        if (it->second->VertexCount() != data.positions.size())
            throw std::logic_error("two different meshes named " + path);
        return MeshDesc::Asset(path);
    }
    std::string error;
    auto mesh = Mesh::Make(path, std::move(data), &error);
    if (!mesh) throw std::logic_error("the mesh " + path + " is invalid: " + error);
    // The library gets its share of the mesh before the pointer is moved into mMeshes.
    MeshLibrary::Of(mWorld).AddAsset(path, mesh);
    mMeshes.emplace(path, std::move(mesh));
    return MeshDesc::Asset(path);
}

// Counts each stored mesh once, however many times it was asked for or placed.
std::size_t MeshAssets::Triangles() const {
    std::size_t n = 0;
    for (const auto& [path, mesh] : mMeshes) n += mesh->TriangleCount();
    return n;
}

bool MeshAssets::Write(const std::string& contentDir) const {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(contentDir) / "Mesh";
    std::error_code ec;
    // The folder is the generator's own: what it no longer writes must not linger.
    fs::remove_all(root, ec);
    for (const auto& [path, mesh] : mMeshes) {
        const fs::path file = fs::path(contentDir) / (path + ".glb");
        // A name may contain slashes, so the file can lie in a subfolder that does not exist yet.
        fs::create_directories(file.parent_path(), ec);
        const auto bytes = GltfCodec::Encode(*mesh, fs::path(path).filename().string());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A file that could not be opened also fails the write, so both end here. The first
        // failure stops the run and leaves the files written before it in place.
        if (!out) {
            std::fprintf(stderr, "velmora-content: cannot write %s\n", file.string().c_str());
            return false;
        }
    }
    return true;
}

} // namespace Orin::Velmora::Content
