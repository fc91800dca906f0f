// Everything the window draws in a frame, in order: the world through its main camera, then the HUD, then
// the ads. Owns the GL objects (programs, buffers, textures, the baked font); needs a current GL 3.3 core
// context for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace Platform {

class World;
class SceneDrawer;
class HudDrawer;
class FontAtlas;
class GpuTextureCache;
class GpuMeshCache;
class SpriteBatch;

class GlRenderer {
public:
    struct Stats {
        std::size_t meshDraws = 0;
        std::size_t materialChanges = 0;
        std::size_t sprites = 0;
        std::size_t particles = 0;
        std::size_t hudItems = 0;
        std::size_t hudDrawCalls = 0;
        std::size_t glyphs = 0;
        std::uint64_t textureUploads = 0;
        bool adShown = false;
    };

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Builds the programs and bakes the font (a missing font is logged; text is then left out). False with
    /// the reason in `error` when GL cannot do what the drawing needs.
    bool Init(const std::string& fontPath, std::string* error);
    /// Draws one frame of `world` at `size` pixels; `dt` game seconds move the particles.
    void Draw(World& world, Vec2Int size, float dt);
    /// The pixels of the frame drawn last (bottom row first), read before it is shown.
    std::shared_ptr<Texture> ReadPixels(Vec2Int size) const;

    const Stats& LastStats() const { return mStats; }

private:
    std::unique_ptr<GpuTextureCache> mTextures;
    std::unique_ptr<GpuMeshCache> mMeshes;
    std::unique_ptr<SpriteBatch> mBatch;
    std::unique_ptr<FontAtlas> mFont;
    std::unique_ptr<SceneDrawer> mScene;
    std::unique_ptr<HudDrawer> mHud;
    std::uint64_t mFrames = 0;
    Stats mStats;
};

} // namespace Platform
