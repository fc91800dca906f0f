/*
 * Keeps one GL texture per source texture, under its address, with a weak reference that tells
 * when the source is gone. Get creates, refreshes or reuses the GL texture and then settles its
 * wrap mode. Upload sends the pixels and records the size and version that later calls compare
 * against. Sweep drops the entries whose source has expired.
 */
#include "platform/gl/GpuTextureCache.h"

#include "platform/gl/GlApi.h"

namespace Platform {

GpuTextureCache::~GpuTextureCache() {
    for (auto& [key, e] : mEntries) glDeleteTextures(1, &e.id);
}

// Needs e.id to exist already. Storage of unchanged size is overwritten in place, otherwise it is
// allocated anew; a fresh entry has size 0 by 0, so its first upload allocates.
void GpuTextureCache::Upload(Entry& e, const Texture& t) {
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row 0 of a texture is its bottom row, which is where GL puts t = 0 as well.
    if (e.width == t.Width() && e.height == t.Height())
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.Width(), t.Height(), GL_RGBA, GL_UNSIGNED_BYTE, t.Data().data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.Data().data());
    // The smaller levels are derived from level 0 and would show the old picture if they were not
    // remade after an upload.
    if (e.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    e.width = t.Width();
    e.height = t.Height();
    e.version = t.Version();
    ++mUploads;
}

unsigned GpuTextureCache::Get(const std::shared_ptr<const Texture>& texture, Wrap wrap, bool mipmaps) {
    if (!texture) return 0;
    Entry& e = mEntries[texture.get()];
    if (e.id != 0 && e.source.expired()) {
        // Another texture now lives at the address of one that is gone.
        glDeleteTextures(1, &e.id);
        e = Entry{};
    }
    if (e.id == 0) {
        e.source = texture;
        glGenTextures(1, &e.id);
        // Decided once, when the GL texture is made; later calls with another value keep this one.
        e.mipmaps = mipmaps;
        e.wrap = wrap == Wrap::Clamp ? Wrap::Repeat : Wrap::Clamp; // forces the parameters below
        glBindTexture(GL_TEXTURE_2D, e.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        Upload(e, *texture);
    } else if (e.version != texture->Version()) {
        Upload(e, *texture);
    }
    if (e.wrap != wrap) {
        e.wrap = wrap;
        const GLint mode = wrap == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glBindTexture(GL_TEXTURE_2D, e.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
    }
    return e.id;
}

void GpuTextureCache::Sweep() {
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = mEntries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Platform
