// Textured, tinted triangles gathered for a whole pass and sent to GL in one upload: the HUD, world sprites
// and particles. Consecutive triangles with the same texture, clip and blend share one draw call, so a HUD
// whose images use the font atlas's white patch and its text batch into very few calls.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gl/GlProgram.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectPlacement.h"

namespace Platform {

class SpriteBatch {
public:
    enum class Blend : std::uint8_t { Alpha, Additive };

    SpriteBatch() = default;
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    /// Builds the program and buffers; false with the reason in `error`.
    bool Init(std::string* error);

    void Begin();
    void SetTexture(unsigned texture);
    /// Screen pixels (origin bottom-left) outside which nothing is drawn; none: the whole screen.
    void SetClip(const UiRect* clip);
    void SetBlend(Blend blend);
    /// Corners in order lower-left, upper-left, upper-right, lower-right.
    void AddQuad(const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs, Rgba8 color);
    void AddTriangle(const std::array<Vec3, 3>& corners, const std::array<Vec2, 3>& uvs, Rgba8 color);
    /// Uploads and draws everything since Begin with `transform` (to clip space); the GL state of depth and
    /// culling is the caller's.
    void End(const Mat4& transform);

    std::size_t DrawCallsLastEnd() const { return mDrawCalls; }
    std::size_t TrianglesLastEnd() const { return mTriangles; }

private:
    struct Vertex {
        float x, y, z;
        float u, v;
        std::uint8_t r, g, b, a;
    };
    struct Run {
        unsigned texture;
        bool clipped;
        UiRect clip;
        Blend blend;
        std::size_t first;
        std::size_t count;
    };
    Run& Current();

    GlProgram mProgram;
    unsigned mVertexArray = 0;
    unsigned mBuffer = 0;
    std::size_t mCapacity = 0;
    std::vector<Vertex> mVertices;
    std::vector<Run> mRuns;
    unsigned mTexture = 0;
    bool mClipped = false;
    UiRect mClip;
    Blend mBlend = Blend::Alpha;
    int mTransformLocation = -1;
    std::size_t mDrawCalls = 0;
    std::size_t mTriangles = 0;
};

} // namespace Platform
