/*
 * Turns a mesh into an interleaved vertex buffer, an index buffer and the vertex array that ties
 * them together, and keeps them under the mesh's address. Get builds an entry on a miss and hands
 * out the same one afterwards; Sweep and the destructor give the GL objects back. Each entry holds
 * its mesh weakly, so the cache keeps no mesh alive and can tell when one is gone.
 */
#include "platform/gl/GpuMeshCache.h"

#include <cstddef>
#include <vector>

#include "platform/gl/GlApi.h"

namespace Platform {

namespace {

// Laid out as the attributes below read it: 8 floats, 32 bytes a vertex, with attributes 0, 1 and
// 2 at byte offsets 0, 12 and 24.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};

} // namespace

GpuMeshCache::~GpuMeshCache() {
    for (auto& [key, e] : mEntries) Free(e.buffers);
}

void GpuMeshCache::Free(Buffers& b) {
    if (b.vertexArray) glDeleteVertexArrays(1, &b.vertexArray);
    if (b.vertices) glDeleteBuffers(1, &b.vertices);
    if (b.indices) glDeleteBuffers(1, &b.indices);
    b = Buffers{};
}

const GpuMeshCache::Buffers* GpuMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh || mesh->Indices().empty()) return nullptr;
    Entry& e = mEntries[mesh.get()];
    // Buffers with an expired source belong to a dead mesh whose address this one has taken, so
    // they must be rebuilt.
    if (e.buffers.vertexArray && !e.source.expired()) return &e.buffers;
    Free(e.buffers);
    e.source = mesh;

    std::vector<Vertex> vertices(mesh->VertexCount());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec3& p = mesh->Positions()[i];
        const Vec3& n = mesh->Normals()[i];
        const Vec2& t = mesh->Uvs()[i];
        vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}};
    }
    Buffers& b = e.buffers;
    glGenVertexArrays(1, &b.vertexArray);
    glGenBuffers(1, &b.vertices);
    glGenBuffers(1, &b.indices);
    glBindVertexArray(b.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // Bound while the vertex array is, because the vertex array records its index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(std::uint32_t)),
                 mesh->Indices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    b.indexCount = static_cast<int>(mesh->Indices().size());
    // The pointer survives growth of the map, but not a Sweep that drops the entry.
    return &b;
}

void GpuMeshCache::Sweep() {
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        if (it->second.source.expired()) {
            Free(it->second.buffers);
            it = mEntries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Platform
