/*
 * Builds a mesh in one step: Make validates the arrays, takes them over, computes the bounds and
 * returns the result as pointer-to-const. Failed checks return null before anything has been
 * moved.
 */
#include "platform/render/Mesh.h"

namespace Platform {

std::shared_ptr<const Mesh> Mesh::Make(std::string name, Data data, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<const Mesh> {
        if (error) *error = "mesh '" + name + "': " + why;
        return nullptr;
    };
    const std::size_t n = data.positions.size();
    if (data.normals.size() != n) return fail("expected one normal per position");
    if (data.uvs.size() != n) return fail("expected one UV per position");
    if (data.indices.size() % 3 != 0) return fail("the index list is not made of whole triangles");
    // With 4 vertices the valid indices are 0 to 3. With none, any index fails, so an empty mesh
    // must have an empty index list.
    for (std::uint32_t i : data.indices)
        if (i >= n) return fail("index " + std::to_string(i) + " is past the " + std::to_string(n) + " vertices");

    std::shared_ptr<Mesh> mesh(new Mesh());
    mesh->mName = std::move(name);
    mesh->mData = std::move(data);
    // An empty mesh keeps the default zero bounds, as there is no first position to start from.
    if (n > 0) {
        Vec3 lo = mesh->mData.positions[0];
        Vec3 hi = lo;
        for (const Vec3& p : mesh->mData.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        mesh->mBounds = Bounds::FromMinMax(lo, hi);
    }
    return mesh;
}

} // namespace Platform
