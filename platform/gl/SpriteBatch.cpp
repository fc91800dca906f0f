#include "platform/gl/SpriteBatch.h"

#include <cmath>
#include <cstddef>

#include "platform/gl/GlApi.h"
#include <glm/gtc/type_ptr.hpp>

namespace Platform {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
    if (fragColor.a <= 0.002) discard;
}
)";

} // namespace

// The GL context must still be current here. A handle of 0 means Init never created that object.
SpriteBatch::~SpriteBatch() {
    if (mBuffer) glDeleteBuffers(1, &mBuffer);
    if (mVertexArray) glDeleteVertexArrays(1, &mVertexArray);
}

bool SpriteBatch::Init(std::string* error) {
    if (!mProgram.Build("sprite", kVertex, kFragment, error)) return false;
    mTransformLocation = mProgram.Location("uTransform");
    mProgram.Use();
    mProgram.Set("uTexture", 0);
    glGenVertexArrays(1, &mVertexArray);
    glGenBuffers(1, &mBuffer);
    glBindVertexArray(mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    return true;
}

void SpriteBatch::Begin() {
    mVertices.clear();
    mRuns.clear();
    mTexture = 0;
    mClipped = false;
    mBlend = Blend::Alpha;
}

void SpriteBatch::SetTexture(unsigned texture) { mTexture = texture; }

void SpriteBatch::SetClip(const UiRect* clip) {
    mClipped = clip != nullptr;
    if (clip) mClip = *clip;
}

void SpriteBatch::SetBlend(Blend blend) { mBlend = blend; }

// Returns the run that the next triangles belong to, opening one when texture, blend or clip
// differ from the last. The rectangles are compared only while clipping is on, because
// SetClip(nullptr) leaves the old one in mClip. The reference holds until the next run is pushed.
SpriteBatch::Run& SpriteBatch::Current() {
    if (!mRuns.empty()) {
        Run& last = mRuns.back();
        const bool sameClip =
            last.clipped == mClipped && (!mClipped || (last.clip.min == mClip.min && last.clip.max == mClip.max));
        if (last.texture == mTexture && last.blend == mBlend && sameClip) return last;
    }
    // The run starts at the current vertex count, so callers must ask for it before they push
    // their vertices.
    mRuns.push_back({mTexture, mClipped, mClip, mBlend, mVertices.size(), 0});
    return mRuns.back();
}

void SpriteBatch::AddQuad(const std::array<Vec3, 4>& p, const std::array<Vec2, 4>& uv, Rgba8 c) {
    Run& run = Current();
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static constexpr int ORDER[6] = {0, 1, 2, 0, 2, 3};
    for (int i : ORDER) {
        const auto k = static_cast<std::size_t>(i);
        mVertices.push_back({p[k].x, p[k].y, p[k].z, uv[k].x, uv[k].y, c.r, c.g, c.b, c.a});
    }
    run.count += 6;
}

void SpriteBatch::AddTriangle(const std::array<Vec3, 3>& p, const std::array<Vec2, 3>& uv, Rgba8 c) {
    Run& run = Current();
    for (std::size_t k = 0; k < 3; ++k)
        mVertices.push_back({p[k].x, p[k].y, p[k].z, uv[k].x, uv[k].y, c.r, c.g, c.b, c.a});
    run.count += 3;
}

void SpriteBatch::End(const Mat4& transform) {
    // Reset before the early return, so an empty pass reports zero instead of the previous
    // figures.
    mDrawCalls = 0;
    mTriangles = mVertices.size() / 3;
    if (mVertices.empty()) return;
    mProgram.Use();
    glUniformMatrix4fv(mTransformLocation, 1, GL_FALSE, glm::value_ptr(transform));
    glBindVertexArray(mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    const std::size_t bytes = mVertices.size() * sizeof(Vertex);
    // Grows with half as much again to spare: 100 quads are 600 vertices of 24 bytes, 14400 in
    // all, so the store becomes 21600 and lasts up to 150 quads.
    if (bytes > mCapacity) mCapacity = bytes + bytes / 2;
    // A fresh store each time, so the upload never waits for the draws of the previous pass.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), mVertices.data());
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);

    bool scissor = false;
    for (const Run& run : mRuns) {
        if (run.count == 0) continue;
        if (run.clipped) {
            // Rounded outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes 10
            // to 21, a width of 11.
            const int x0 = static_cast<int>(std::floor(run.clip.min.x));
            const int y0 = static_cast<int>(std::floor(run.clip.min.y));
            const int x1 = static_cast<int>(std::ceil(run.clip.max.x));
            const int y1 = static_cast<int>(std::ceil(run.clip.max.y));
            if (x1 <= x0 || y1 <= y0) continue; // clipped away entirely
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            scissor = true;
            glScissor(x0, y0, x1 - x0, y1 - y0);
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        // Alpha has its own factors so the target's coverage stays right: 0.5 over an opaque 1.0
        // gives 0.5 + 0.5 = 1.0, where the colour factors would give 0.25 + 0.5 = 0.75.
        if (run.blend == Blend::Additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++mDrawCalls;
    }
    // A scissor test left on would also cut later draws and clears.
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

} // namespace Platform
