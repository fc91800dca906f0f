// GL textures for the world's textures, uploaded on first use and again only when a texture's version
// moves (a paint stroke, a sprite sheet edited in code). Entries of textures that are gone are freed from
// time to time. Needs a current GL context for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/Texture.h"

namespace Platform {

class GpuTextureCache {
public:
    enum class Wrap : std::uint8_t { Clamp, Repeat };

    GpuTextureCache() = default;
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    /// The GL name of `texture`, up to date; `mipmaps` for textures shown much smaller than they are.
    unsigned Get(const std::shared_ptr<const Texture>& texture, Wrap wrap = Wrap::Clamp, bool mipmaps = false);
    /// Frees the GL textures of textures nobody holds any more.
    void Sweep();

    std::size_t Size() const { return mEntries.size(); }
    /// Uploads since the cache was made (for tests and the benchmark).
    std::uint64_t UploadCount() const { return mUploads; }

private:
    struct Entry {
        std::weak_ptr<const Texture> source;
        unsigned id = 0;
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
        Wrap wrap = Wrap::Clamp;
        bool mipmaps = false;
    };
    void Upload(Entry& e, const Texture& t);

    std::unordered_map<const Texture*, Entry> mEntries;
    std::uint64_t mUploads = 0;
};

} // namespace Platform
