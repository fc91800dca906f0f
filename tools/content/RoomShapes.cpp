/*
 * Turns a profile into a ring-shaped mesh: each pair of neighbouring points appends its own strip
 * of vertices, sharing none with the next strip, then indexes it into triangles wound to match its
 * normals.
 */
#include "tools/content/RoomShapes.h"

#include <algorithm>
#include <cmath>

namespace Orin::Velmora::Content {

using namespace Platform;

Mesh::Data OvalBand(float halfX, float halfZ, std::span<const Vec2> profile, int segments) {
    Mesh::Data d;
    segments = std::max(8, segments);
    // Fewer than two points give an empty mesh; the test also keeps the unsigned subtraction from
    // wrapping on an empty profile.
    const std::size_t steps = profile.size() < 2 ? 0 : profile.size() - 1;
    constexpr float TURN = 6.2831853f;
    for (std::size_t i = 0; i < steps; ++i) {
        const Vec2 p0 = profile[i];
        const Vec2 p1 = profile[i + 1];
        // In (outwards, up): walking inwards and up, the outside is to the left.
        const Vec2 along{p0.x - p1.x, p1.y - p0.y};
        Vec2 n2 = glm::length(along) > 1e-6f ? glm::normalize(Vec2{along.y, -along.x}) : Vec2{0, 1};
        // Flipping makes the normal independent of the direction in which the profile is listed.
        if (n2.y < 0 || (n2.y == 0 && n2.x < 0)) n2 = -n2;
        const auto first = static_cast<std::uint32_t>(d.positions.size());
        // The extra last column repeats the first position with UV y at 1 instead of 0, so the
        // texture closes at the seam.
        for (int s = 0; s <= segments; ++s) {
            const float a = TURN * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            // The oval's outward direction at this angle.
            const Vec2 out = glm::normalize(Vec2{c / std::max(halfX, 1e-3f), sn / std::max(halfZ, 1e-3f)});
            const Vec3 normal = glm::normalize(Vec3{out.x * n2.x, n2.y, out.y * n2.x});
            for (std::size_t k = i; k <= i + 1; ++k) {
                const Vec2 p = profile[k];
                // An inset beyond a half-size collapses that axis: half-sizes 2 and 1 with inset
                // 1.5 give 0.5 and 0.
                const float ax = std::max(halfX - p.x, 0.0f), az = std::max(halfZ - p.x, 0.0f);
                d.positions.push_back({ax * c, p.y, az * sn});
                d.normals.push_back(normal);
                d.uvs.push_back({static_cast<float>(k) / static_cast<float>(steps),
                                 static_cast<float>(s) / static_cast<float>(segments)});
            }
        }
        for (int s = 0; s < segments; ++s) {
            // Vertices alternate between the two profile points: a + 1 lies across the strip, a +
            // 2 one segment on.
            const std::uint32_t a = first + static_cast<std::uint32_t>(s) * 2;
            const std::uint32_t tri[2][3] = {{a, a + 2, a + 3}, {a, a + 3, a + 1}};
            for (const auto& t : tri) {
                const Vec3 e = glm::cross(d.positions[t[1]] - d.positions[t[0]], d.positions[t[2]] - d.positions[t[0]]);
                // Wound so that cross(b − a, c − a) agrees with the strip's normal.
                if (glm::dot(e, d.normals[t[0]]) >= 0)
                    d.indices.insert(d.indices.end(), {t[0], t[1], t[2]});
                else
                    d.indices.insert(d.indices.end(), {t[0], t[2], t[1]});
            }
        }
    }
    return d;
}

} // namespace Orin::Velmora::Content
