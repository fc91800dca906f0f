// One vertex array per mesh, uploaded the first time the mesh is drawn (meshes never change once made) and
// freed from time to time once no renderer holds the mesh. Needs a current GL context for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/Mesh.h"

namespace Platform {

class GpuMeshCache {
public:
    struct Buffers {
        unsigned vertexArray = 0;
        unsigned vertices = 0;
        unsigned indices = 0;
        int indexCount = 0;
    };

    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    /// The buffers of `mesh`, made on first use; null for a null or empty mesh.
    const Buffers* Get(const std::shared_ptr<const Mesh>& mesh);
    void Sweep();
    std::size_t Size() const { return mEntries.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> source;
        Buffers buffers;
    };
    static void Free(Buffers& b);

    std::unordered_map<const Mesh*, Entry> mEntries;
};

} // namespace Platform
