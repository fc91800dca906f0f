// Everything the window draws in a frame, in order: the world through its main camera, then the HUD, then
// the ads. Owns the GL objects (programs, buffers, textures, the baked font, the multisampled target);
// needs a current GL 3.3 core context for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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
    /// the reason in `error` when GL cannot do what the drawing needs. With `multisamples` the frame is
    /// drawn into a multisampled target of that many samples (fewer if GL offers fewer) and resolved into
    /// the window's; where GL refuses one, straight into the window's. A negative count asks for
    /// AffordableMultisamples() of this GL.
    bool Init(const std::string& fontPath, std::string* error, int multisamples = 0);
    /// Samples per pixel a GL named `renderer` (its GL_RENDERER) draws a frame with at no great cost: 4 on a
    /// graphics card, none on a software renderer, where 4 samples would cost about as much as the rest of
    /// the frame.
    static int AffordableMultisamples(std::string_view renderer);
    /// Draws one frame of `world` at `size` pixels; `dt` game seconds move the particles.
    void Draw(World& world, Vec2Int size, float dt);
    /// The pixels of the frame drawn last (bottom row first), read before it is shown.
    std::shared_ptr<Texture> ReadPixels(Vec2Int size) const;

    const Stats& LastStats() const { return mStats; }
    /// Samples per pixel of the target the frame is drawn into; 0 for the window's own.
    int Multisamples() const { return mSamples; }

private:
    /// Binds the multisampled target at `size`, made or resized as needed; false (and no more samples from
    /// then on) when GL cannot make it.
    bool BindTarget(Vec2Int size);
    void ReleaseTarget();

    std::unique_ptr<GpuTextureCache> mTextures;
    std::unique_ptr<GpuMeshCache> mMeshes;
    std::unique_ptr<SpriteBatch> mBatch;
    std::unique_ptr<FontAtlas> mFont;
    std::unique_ptr<SceneDrawer> mScene;
    std::unique_ptr<HudDrawer> mHud;
    std::uint64_t mFrames = 0;
    int mSamples = 0;
    unsigned mTarget = 0;
    unsigned mTargetColor = 0;
    unsigned mTargetDepth = 0;
    Vec2Int mTargetSize{0, 0};
    Stats mStats;
};

} // namespace Platform
