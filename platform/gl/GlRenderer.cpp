/*
 * Builds the drawing parts once, then runs each frame through them. Init makes the caches, batch
 * and font first, because the scene and HUD drawers are constructed on them, and it has to return
 * true before Draw is called. Draw picks the framebuffer, lets the scene paint and the HUD paint
 * over it, resolves the samples if there are any and merges both drawers' counters into one Stats.
 * ReadPixels reads the window's back buffer, so it belongs after Draw and before the swap.
 */
#include "platform/gl/GlRenderer.h"

#include <algorithm>

#include "platform/gl/GlApi.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/GpuMeshCache.h"
#include "platform/gl/GpuTextureCache.h"
#include "platform/gl/HudDrawer.h"
#include "platform/gl/SceneDrawer.h"
#include "platform/gl/SpriteBatch.h"

namespace Platform {

namespace {
/// Frames between sweeps of GL objects whose meshes, textures or materials are gone.
constexpr std::uint64_t SWEEP_INTERVAL = 120;
} // namespace

// Defined here because the header only forward-declares the types its unique_ptr members hold, and
// those must be complete where the members can be destroyed.
GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    // Drawers before the caches and batch they use.
    mHud.reset();
    mScene.reset();
    ReleaseTarget();
}

bool GlRenderer::Init(const std::string& fontPath, std::string* error, int multisamples) {
#if !defined(VELMORA_GLES)
    // An ES 3 context (the browser's WebGL 2) is the floor by construction; a desktop one has to be asked.
    if (epoxy_gl_version() < 33) {
        if (error)
            *error = "OpenGL 3.3 is needed; this context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                     std::to_string(epoxy_gl_version() % 10);
        return false;
    }
#endif
    mTextures = std::make_unique<GpuTextureCache>();
    mMeshes = std::make_unique<GpuMeshCache>();
    mBatch = std::make_unique<SpriteBatch>();
    if (!mBatch->Init(error)) return false;
    mFont = std::make_unique<FontAtlas>();
    std::string why;
    if (!mFont->Load(fontPath, &why))
        LogError("window: {0}; the HUD is drawn without text (install fonts-dejavu-core)", why);
    else if (!why.empty())
        LogError("window: {0}", why);
    mScene = std::make_unique<SceneDrawer>(*mTextures, *mMeshes, *mBatch);
    if (!mScene->Init(error)) return false;
    mHud = std::make_unique<HudDrawer>(*mTextures, *mBatch, *mFont);
    // RGBA rows are a multiple of 4 bytes long, so this alignment adds no padding and ReadPixels
    // can size its buffer as width * height * 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (multisamples < 0) {
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        multisamples = AffordableMultisamples(name ? name : "");
    }
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // A wish of 8 where GL offers 4 becomes 4; a result of 0 makes BindTarget decline, so the
    // frame goes straight into the window's framebuffer.
    mSamples = std::clamp(multisamples, 0, static_cast<int>(most));
    return true;
}

int GlRenderer::AffordableMultisamples(std::string_view renderer) {
    // Searched as a substring, since a driver may put details around the name: "llvmpipe (LLVM,
    // 256 bits)" still gives 0.
    for (const std::string_view software : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"})
        if (renderer.find(software) != std::string_view::npos) return 0;
    return 4;
}

// Skips names that are 0 and zeroes them all afterwards, so it may run before a target exists,
// after a failed one and twice in a row.
void GlRenderer::ReleaseTarget() {
    if (mTarget) glDeleteFramebuffers(1, &mTarget);
    if (mTargetColor) glDeleteRenderbuffers(1, &mTargetColor);
    if (mTargetDepth) glDeleteRenderbuffers(1, &mTargetDepth);
    mTarget = mTargetColor = mTargetDepth = 0;
    mTargetSize = {0, 0};
}

// On true the target is bound and Draw has to resolve it; on false Draw skips the resolve. A
// target of the right size is reused, another size means building it anew.
bool GlRenderer::BindTarget(Vec2Int size) {
    if (mSamples <= 0 || size.x <= 0 || size.y <= 0) return false;
    if (mTarget && mTargetSize == size) {
        glBindFramebuffer(GL_FRAMEBUFFER, mTarget);
        return true;
    }
    ReleaseTarget();
    glGenFramebuffers(1, &mTarget);
    glGenRenderbuffers(1, &mTargetColor);
    glGenRenderbuffers(1, &mTargetDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, mTargetColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, mSamples, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, mTargetDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, mSamples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, mTarget);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mTargetColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mTargetDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Smooth edges are a nicety: the game draws on without them.
        LogInfo("window: no multisampled target of {0} samples here; edges are drawn without", mSamples);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ReleaseTarget();
        // Keeps later frames from trying again and makes Multisamples() report what is really
        // drawn with.
        mSamples = 0;
        return false;
    }
    mTargetSize = size;
    return true;
}

void GlRenderer::Draw(World& world, Vec2Int size, float dt) {
    if (!mScene) return;
    WorldScope scope(world);
    // UploadCount only grows, so the difference taken at the end is this frame's share: 40 before
    // and 43 after give 3.
    const std::uint64_t uploadsBefore = mTextures->UploadCount();
    const bool multisampled = BindTarget(size);
    mScene->Draw(world, size, dt);
    mHud->Draw(world, size);
    if (multisampled) {
        // Resolved into the window's framebuffer, where showing and reading back the frame find it.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mTarget);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Both rectangles have the same size, as GL requires when it resolves samples. Only colour
        // is copied, since the window shows no depth.
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    const auto& s = mScene->LastStats();
    const auto& h = mHud->LastStats();
    // Filled by position: the order must follow the fields of Stats in the header, and two swapped
    // counts would still compile.
    mStats = {s.opaqueDraws + s.seeThroughDraws,
              s.materialChanges,
              s.sprites,
              s.particles,
              h.items,
              h.drawCalls,
              h.glyphs,
              mTextures->UploadCount() - uploadsBefore,
              h.adShown};
    // Counted up before the test, so the first sweep comes with frame 120 and not with the first
    // one.
    if (++mFrames % SWEEP_INTERVAL == 0) {
        mScene->Sweep();
        mMeshes->Sweep();
        mTextures->Sweep();
    }
}

std::shared_ptr<Texture> GlRenderer::ReadPixels(Vec2Int size) const {
    if (size.x <= 0 || size.y <= 0) return nullptr;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    // GL hands rows bottom first, the order a texture keeps them in.
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The framebuffer's alpha is whatever blending left there; a screenshot is opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return std::make_shared<Texture>(size.x, size.y, std::move(rgba), "screen");
}

} // namespace Platform
