#include "platform/gl/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/gl/GlApi.h"
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Placement.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScene.h"
#include "platform/render/SpriteRenderer.h"

namespace Platform {

namespace {

const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uRimColor;
uniform float uRimPower;
uniform int uRim;
uniform float uGloss;
uniform int uUnlit;
uniform vec3 uCameraPos;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform int uPointCount;
uniform vec4 uPointPosition[4];
uniform vec3 uPointColor[4];
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * uColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 rgb = base.rgb;
    if (uUnlit == 0) {
        vec3 light = mix(uGround, uSky, n.y * 0.5 + 0.5);
        float diffuse = max(dot(n, uToLight), 0.0);
        light += uLightColor * diffuse;
        vec3 h = normalize(uToLight + v);
        float shine = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), mix(8.0, 160.0, uGloss)) * uGloss : 0.0;
        for (int i = 0; i < uPointCount; ++i) {
            vec3 toPoint = uPointPosition[i].xyz - vWorld;
            float distance = length(toPoint);
            float fade = clamp(1.0 - distance / max(uPointPosition[i].w, 0.001), 0.0, 1.0);
            light += uPointColor[i] * max(dot(n, toPoint / max(distance, 0.0001)), 0.0) * fade * fade;
        }
        rgb = base.rgb * light + uLightColor * shine * 0.6;
    }
    rgb += uEmission;
    if (uRim != 0) rgb += uRimColor * pow(1.0 - max(dot(n, v), 0.0), uRimPower);
    fragColor = vec4(rgb, base.a);
}
)";

constexpr Vec3 SKY{0.50f, 0.52f, 0.56f};
constexpr Vec3 GROUND{0.30f, 0.28f, 0.27f};
/// With no light at all the scene is lit by its ambient alone, brighter, so it stays readable.
constexpr Vec3 SKY_UNLIT_SCENE{0.95f, 0.95f, 0.95f};
constexpr Vec3 GROUND_UNLIT_SCENE{0.75f, 0.75f, 0.75f};

Rgba8 ToBytes(const Color& c) { return ToRgba8(c); }

std::shared_ptr<Texture> MakeDot() {
    constexpr int N = 32;
    auto t = std::make_shared<Texture>(N, N, Color::Clear(), "particle");
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / N * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / N * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            t->SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * a * 255.0f))});
        }
    return t;
}

} // namespace

SceneDrawer::SceneDrawer(GpuTextureCache& textures, GpuMeshCache& meshes, SpriteBatch& batch)
    : mTextures(textures), mMeshes(meshes), mBatch(batch) {
    mDefaultMaterial.params.color = {0.85f, 0.85f, 0.85f, 1};
    mWhite = std::make_shared<Texture>(1, 1, Color::White(), "white");
    mDot = MakeDot();
}

SceneDrawer::~SceneDrawer() = default;

bool SceneDrawer::Init(std::string* error) {
    if (!mLit.Build("lit", kLitVertex, kLitFragment, error)) return false;
    GlProgram& p = mLit;
    mLoc = {
        p.Location("uViewProj"),   p.Location("uModel"),         p.Location("uNormalMatrix"), p.Location("uTexST"),
        p.Location("uColor"),      p.Location("uEmission"),      p.Location("uRimColor"),     p.Location("uRimPower"),
        p.Location("uRim"),        p.Location("uGloss"),         p.Location("uUnlit"),        p.Location("uCameraPos"),
        p.Location("uToLight"),    p.Location("uLightColor"),    p.Location("uSky"),          p.Location("uGround"),
        p.Location("uPointCount"), p.Location("uPointPosition"), p.Location("uPointColor")};
    p.Use();
    p.Set("uTexture", 0);
    return true;
}

const SceneDrawer::MaterialEntry& SceneDrawer::EntryFor(const std::shared_ptr<Material>& material) {
    if (!material) return mDefaultMaterial;
    MaterialEntry& e = mMaterials[material.get()];
    if (e.version == 0 || e.source.expired() || e.version != material->Version()) {
        // Property look-ups by name happen here, once per material version, not once per draw.
        e.source = material;
        e.version = material->Version();
        e.params = MaterialParams::From(*material);
    }
    return e;
}

void SceneDrawer::BindMaterial(const MaterialEntry& entry) {
    const MaterialParams& m = entry.params;
    const unsigned texture =
        m.texture ? mTextures.Get(m.texture, GpuTextureCache::Wrap::Repeat) : mTextures.Get(mWhite);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform4f(mLoc.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform4f(mLoc.texST, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
    glUniform3f(mLoc.emission, m.emission.x, m.emission.y, m.emission.z);
    glUniform1i(mLoc.rim, m.rim ? 1 : 0);
    glUniform3f(mLoc.rimColor, m.rimColor.x, m.rimColor.y, m.rimColor.z);
    glUniform1f(mLoc.rimPower, m.rimPower);
    glUniform1f(mLoc.gloss, m.glossiness);
    glUniform1i(mLoc.unlit, m.unlit ? 1 : 0);
    ++mStats.materialChanges;
}

void SceneDrawer::DrawItems(const std::vector<DrawItem>& items, bool seeThrough) {
    const MaterialEntry* bound = nullptr;
    const GpuMeshCache::Buffers* boundMesh = nullptr;
    BlendMode blend = BlendMode::Opaque;
    bool mirrored = false;
    glFrontFace(GL_CW);
    for (const DrawItem& item : items) {
        if (item.material != bound) {
            BindMaterial(*item.material);
            bound = item.material;
            if (seeThrough && item.material->params.blend != blend) {
                blend = item.material->params.blend;
                if (blend == BlendMode::Additive)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        if (item.mesh != boundMesh) {
            glBindVertexArray(item.mesh->vertexArray);
            boundMesh = item.mesh;
        }
        // A mirroring scale turns the winding over.
        const glm::mat3 linear(item.model);
        const bool flip = glm::determinant(linear) < 0;
        if (flip != mirrored) {
            glFrontFace(flip ? GL_CCW : GL_CW);
            mirrored = flip;
        }
        const glm::mat3 normal = glm::inverseTranspose(linear);
        glUniformMatrix4fv(mLoc.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(mLoc.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glFrontFace(GL_CW);
    glBindVertexArray(0);
}

void SceneDrawer::Draw(World& world, Vec2Int size, float dt) {
    mStats = {};
    RenderScene& scene = RenderScene::Of(world);
    Camera* camera = scene.MainCamera();
    if (!camera && !scene.Cameras().empty()) camera = scene.Cameras().front();

    glViewport(0, 0, size.x, size.y);
    const Color bg = camera ? camera->background : Color{0.08f, 0.08f, 0.1f, 1};
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    mParticles.Update(scene.Emitters(), dt);
    if (!camera) return;

    const Mat4 view = camera->ViewMatrix();
    const Mat4 viewProj = camera->ProjectionMatrix() * view;
    const Vec3 cameraPos = camera->Place().Position();

    // Gather: one item per mesh renderer and material slot; a slot past the first draws the mesh again.
    mOpaque.clear();
    mSeeThrough.clear();
    mSprites.clear();
    for (Renderer* r : scene.Renderers()) {
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            const GpuMeshCache::Buffers* buffers = mMeshes.Get(mr->GetMesh());
            if (!buffers) continue;
            const Mat4 model = mr->Owner().Place().LocalToWorld();
            const Vec3 centre = mr->LocalBounds().center;
            const float depth = (view * model * Vec4(centre, 1)).z;
            const auto& slots = mr->SharedMaterials();
            if (slots.empty()) {
                mOpaque.push_back({&mDefaultMaterial, buffers, model, depth});
                continue;
            }
            for (const auto& material : slots) {
                const MaterialEntry& entry = EntryFor(material);
                (entry.params.SeeThrough() ? mSeeThrough : mOpaque).push_back({&entry, buffers, model, depth});
            }
        } else if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
            const Mat4 model = sr->Owner().Place().LocalToWorld();
            mSprites.push_back({sr, model, (view * model[3]).z});
        }
    }
    std::sort(mOpaque.begin(), mOpaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.material != b.material ? a.material < b.material : a.mesh < b.mesh;
    });
    std::stable_sort(mSeeThrough.begin(), mSeeThrough.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

    // Lights.
    Vec3 toLight{0, 1, 0};
    Vec3 lightColor{0, 0, 0};
    bool directional = false;
    int points = 0;
    float pointPositions[MAX_POINT_LIGHTS * 4] = {};
    float pointColors[MAX_POINT_LIGHTS * 3] = {};
    for (Light* light : scene.Lights()) {
        const Vec3 c = Vec3{light->color.r, light->color.g, light->color.b} * std::max(light->intensity, 0.0f);
        if (light->kind == LightKind::Directional) {
            if (directional) continue;
            directional = true;
            const Vec3 f = light->Place().Forward();
            toLight = glm::dot(f, f) > 0 ? -glm::normalize(f) : Vec3{0, 1, 0};
            lightColor = c;
        } else if (points < MAX_POINT_LIGHTS) {
            const Vec3 p = light->Place().Position();
            const auto i = static_cast<std::size_t>(points);
            pointPositions[i * 4 + 0] = p.x;
            pointPositions[i * 4 + 1] = p.y;
            pointPositions[i * 4 + 2] = p.z;
            pointPositions[i * 4 + 3] = light->range;
            pointColors[i * 3 + 0] = c.x;
            pointColors[i * 3 + 1] = c.y;
            pointColors[i * 3 + 2] = c.z;
            ++points;
        }
    }
    const bool unlitScene = scene.Lights().empty();
    const Vec3 sky = unlitScene ? SKY_UNLIT_SCENE : SKY;
    const Vec3 ground = unlitScene ? GROUND_UNLIT_SCENE : GROUND;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);

    mLit.Use();
    glUniformMatrix4fv(mLoc.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(mLoc.cameraPos, 1, glm::value_ptr(cameraPos));
    glUniform3fv(mLoc.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(mLoc.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(mLoc.sky, 1, glm::value_ptr(sky));
    glUniform3fv(mLoc.ground, 1, glm::value_ptr(ground));
    glUniform1i(mLoc.pointCount, points);
    glUniform4fv(mLoc.pointPosition, MAX_POINT_LIGHTS, pointPositions);
    glUniform3fv(mLoc.pointColor, MAX_POINT_LIGHTS, pointColors);

    glDisable(GL_BLEND);
    DrawItems(mOpaque, false);
    mStats.opaqueDraws = mOpaque.size();

    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!mSeeThrough.empty()) {
        mLit.Use();
        DrawItems(mSeeThrough, true);
    }
    mStats.seeThroughDraws = mSeeThrough.size();

    // Sprites and particles, both double-sided and see-through.
    glDisable(GL_CULL_FACE);
    mBatch.Begin();
    std::stable_sort(mSprites.begin(), mSprites.end(), [](const SpriteItem& a, const SpriteItem& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.depth > b.depth;
    });
    for (const SpriteItem& s : mSprites) {
        const auto sprite = s.renderer->GetSprite();
        if (!sprite || !sprite->GetTexture()) continue;
        const Vec2 worldSize = sprite->WorldSize();
        const Vec2 lo = -sprite->Pivot() * worldSize;
        const Vec2 hi = lo + worldSize;
        auto at = [&](float x, float y) { return Vec3(s.model * Vec4(x, y, 0, 1)); };
        Vec2 uv0 = sprite->UvMin();
        Vec2 uv1 = sprite->UvMax();
        if (s.renderer->flipX) std::swap(uv0.x, uv1.x);
        if (s.renderer->flipY) std::swap(uv0.y, uv1.y);
        mBatch.SetTexture(mTextures.Get(sprite->GetTexture()));
        mBatch.AddQuad({at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)},
                       {Vec2{uv0.x, uv0.y}, Vec2{uv0.x, uv1.y}, Vec2{uv1.x, uv1.y}, Vec2{uv1.x, uv0.y}},
                       ToBytes(s.renderer->color));
        ++mStats.sprites;
    }

    mBillboards.clear();
    mParticles.Collect(mBillboards);
    if (!mBillboards.empty()) {
        const Quat q = camera->Place().Rotation();
        const Vec3 right = q * Vec3{1, 0, 0};
        const Vec3 up = q * Vec3{0, 1, 0};
        mBatch.SetTexture(mTextures.Get(mDot));
        const std::array<Vec2, 4> uvs{Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}};
        for (const auto& b : mBillboards) {
            const Vec3 r = right * (b.size * 0.5f);
            const Vec3 u = up * (b.size * 0.5f);
            mBatch.AddQuad({b.position - r - u, b.position - r + u, b.position + r + u, b.position + r - u}, uvs,
                           ToBytes(b.color));
        }
        mStats.particles = mBillboards.size();
    }
    mBatch.End(viewProj);

    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void SceneDrawer::Sweep() {
    for (auto it = mMaterials.begin(); it != mMaterials.end();) {
        if (it->second.source.expired())
            it = mMaterials.erase(it);
        else
            ++it;
    }
}

} // namespace Platform
