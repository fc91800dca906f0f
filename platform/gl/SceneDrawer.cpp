/*
 * Draws one frame of a world into the current framebuffer: it clears, gathers meshes and sprites,
 * sorts them, uploads lights, then draws opaque meshes, see-through meshes, sprites and particles
 * in that order. The shader sources at the top are compiled once by Init into four programs, and
 * Init must succeed before Draw is called. Materials go through a cache of converted parameters
 * keyed by address, and draw items point straight into that cache, so entries must stay put
 * between gathering and drawing. Draw rebuilds its item lists from nothing on each call that finds
 * a camera. Depths are view-space z, growing away from the camera, and both sorts rely on that.
 */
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

// Shared by the four variants. World position and normal are passed on for per-pixel lighting; the
// normal is left unnormalised because interpolation would shorten it anyway, and the fragment
// shader normalises it. uTexST holds the scale in xy and the offset in zw, so scale 2 with offset
// 0.5 turns 0..1 into 0.5..2.5.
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

// Shading happens in linear light: material colours, textures, emission and rim colours are authored in sRGB
// and converted in (the uniforms on the CPU, once per material; textures here); the result is tone mapped
// and encoded back to sRGB here, so that the default framebuffer (desktop and WebGL alike) needs no sRGB
// support. Unlit materials skip all of it and keep their colours. The curves are close fits without pow():
// software GL pays for every transcendental on every pixel.
const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uRimColor;
uniform float uRimPower;
uniform float uGloss;
uniform float uMetal;
uniform vec3 uCameraPos;
uniform int uLightCount;
uniform vec3 uToLight[4];
uniform vec3 uLightColor[4];
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uEnvStrength;
uniform int uPointCount;
uniform vec4 uPointPosition[4];
uniform vec3 uPointColor[4];
out vec4 fragColor;

const float PI = 3.14159265;

vec3 ToLinear(vec3 c) { return c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878); }
vec3 ToSrgb(vec3 c) {
    vec3 s1 = sqrt(clamp(c, 0.0, 1.0));
    vec3 s2 = sqrt(s1);
    vec3 s3 = sqrt(s2);
    return clamp(0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3, 0.0, 1.0);
}

// A softbox band across the environment at height `centre` (the reflection vector's y), `width` either side; a rough
// surface sees it spread by `blur` and dimmer, so the light it reflects stays about the same.
float Band(float y, float centre, float width, float blur) {
    return (1.0 - smoothstep(width, width + blur, abs(y - centre))) * (width / (width + blur * 0.5));
}

// The studio the paint reflects: a dark floor, a bright horizon strip, a cool wall rising to a large
// overhead softbox, and a key softbox in the key light's direction.
vec3 Studio(vec3 r, float rough, vec3 keyDir, vec3 keyColor) {
    float blur = 0.015 + rough * rough * 0.9;
    float y = r.y;
    vec3 floorTone = mix(uGround * 1.8, uGround * 0.5, smoothstep(-0.35 - blur, -0.02, y));
    vec3 wall = mix(uSky * 0.9, uSky * 0.45, smoothstep(0.1, 0.7, y));
    vec3 c = mix(floorTone, wall, smoothstep(-0.02 - blur, 0.02 + blur, y));
    c += vec3(1.0, 0.98, 0.95) * 3.2 * Band(y, 0.09, 0.035, blur);
    c += vec3(0.95, 0.97, 1.0) * 2.6 * Band(y, 0.8, 0.24, blur);
    float toKey = max(dot(r, keyDir), 0.0);
    float keyWidth = 0.975 - rough * 0.45;
    c += keyColor * 1.6 * smoothstep(keyWidth, 1.0, toKey) * (1.0 - rough * 0.6);
    return c;
}

#ifdef UNLIT
void main() {
    vec4 base = texture(uTexture, vUv) * uColor;
    vec3 rgb = base.rgb + uEmission;
#ifdef RIM
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    rgb += uRimColor * pow(1.0 - max(dot(n, normalize(uCameraPos - vWorld)), 0.0), uRimPower);
#endif
    fragColor = vec4(rgb, base.a);
}
#else
void main() {
    vec4 texel = texture(uTexture, vUv);
    // uColor is linear already for lit materials.
    vec3 albedo = ToLinear(texel.rgb) * uColor.rgb;
    float alpha = texel.a * uColor.a;
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 v = normalize(uCameraPos - vWorld);
    float nv = max(dot(n, v), 0.001);
    float rough = clamp(1.0 - uGloss, 0.04, 1.0);
    float a = rough * rough;
    float a2 = a * a;
    vec3 f0 = mix(vec3(0.04), albedo, uMetal);
    vec3 diffuseColor = albedo * (1.0 - uMetal);

    vec3 diffuse = diffuseColor * mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 l = uToLight[i];
        float nl = max(dot(n, l), 0.0);
        if (nl <= 0.0) continue;
        vec3 h = normalize(l + v);
        float nh = max(dot(n, h), 0.0);
        float d = nh * nh * (a2 - 1.0) + 1.0;
        float distribution = a2 / (PI * d * d);
        float k = a * 0.5;
        float visibility = 0.25 / ((nl * (1.0 - k) + k) * (nv * (1.0 - k) + k));
        float vh = 1.0 - max(dot(v, h), 0.0);
        float vh2 = vh * vh;
        vec3 fresnel = f0 + (1.0 - f0) * (vh2 * vh2 * vh);
        diffuse += diffuseColor * uLightColor[i] * nl;
        specular += fresnel * (distribution * visibility * PI * nl) * uLightColor[i];
    }
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toPoint = uPointPosition[i].xyz - vWorld;
        float reach = length(toPoint);
        float fade = clamp(1.0 - reach / max(uPointPosition[i].w, 0.001), 0.0, 1.0);
        diffuse += diffuseColor * uPointColor[i] * max(dot(n, toPoint / max(reach, 0.0001)), 0.0) * fade * fade;
    }

    // The environment's share by a fitted split-sum: Fresnel rises at grazing angles, less so when rough.
    vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
    vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
    vec4 rr = rough * c0 + c1;
    float a004 = min(rr.x * rr.x, exp2(-9.28 * nv)) * rr.x + rr.y;
    vec2 ab = vec2(-1.04, 1.04) * a004 + rr.zw;
    vec3 envWeight = f0 * ab.x + ab.y;
    vec3 r = reflect(-v, n);
    vec3 keyDir = uLightCount > 0 ? uToLight[0] : vec3(0.0, 1.0, 0.0);
    vec3 keyColor = uLightCount > 0 ? uLightColor[0] : vec3(0.0);
    specular += Studio(r, rough, keyDir, keyColor) * envWeight * uEnvStrength;

    vec3 rgb = diffuse * (1.0 - envWeight * 0.5 * (1.0 - uMetal)) + specular + uEmission;
#ifdef RIM
    rgb += uRimColor * pow(1.0 - nv, uRimPower);
#endif

    // Filmic curve (a fitted one): soft shoulder for highlights, a little toe for contrast.
    rgb *= 0.9;
    rgb = clamp((rgb * (2.51 * rgb + 0.03)) / (rgb * (2.43 * rgb + 0.59) + 0.14), 0.0, 1.0);
    fragColor = vec4(ToSrgb(rgb), alpha);
}
#endif
)";

/// Hemisphere ambient in linear light, multiplied into the diffuse colour.
constexpr Vec3 SKY{0.34f, 0.36f, 0.42f};
// The lower end of the hemisphere: a normal pointing straight down takes this, one pointing up
// takes SKY, and a horizontal one the middle, (0.23, 0.235, 0.26). The studio's floor and wall are
// scaled from the same two colours, so changing them alters reflections as well.
constexpr Vec3 GROUND{0.12f, 0.11f, 0.10f};
/// With no light at all the scene is lit by its ambient alone, brighter, so it stays readable.
constexpr Vec3 SKY_UNLIT_SCENE{0.9f, 0.9f, 0.9f};
// Replaces GROUND only when the scene's light list is empty.
constexpr Vec3 GROUND_UNLIT_SCENE{0.55f, 0.55f, 0.55f};
/// How strongly the studio shows in reflections.
constexpr float ENV_STRENGTH = 1.3f;

Rgba8 ToBytes(const Color& c) { return ToRgba8(c); }

float ToLinear(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

/// An authored colour in linear light; one past 1 (a flash) keeps its extra brightness as a factor.
Vec3 ToLinear(const Vec3& c) {
    // The 1 in the list keeps ordinary colours undivided. For (2, 1, 0) top is 2, so (1, 0.5, 0)
    // is converted to about (1, 0.214, 0) and scaled back to (2, 0.428, 0).
    const float top = std::max({c.x, c.y, c.z, 1.0f});
    return Vec3{ToLinear(c.x / top), ToLinear(c.y / top), ToLinear(c.z / top)} * top;
}

// Builds the soft round sprite that the particle billboards share: white throughout, with only the
// alpha falling off, so the particle's own colour tints it.
std::shared_ptr<Texture> MakeDot() {
    constexpr int N = 32;
    auto t = std::make_shared<Texture>(N, N, Color::Clear(), "particle");
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Samples at texel centres: x = 0 gives -0.96875 and x = 31 gives 0.96875, which keeps
            // the dot symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / N * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / N * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // The corners lie further than 1 from the middle, so without the clamp their negative
            // value would square to a visible alpha.
            const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            // Squaring makes the falloff softer at the rim: halfway out alpha is about 64, and the
            // four middle texels reach 233.
            t->SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * a * 255.0f))});
        }
    return t;
}

} // namespace

// Has to run after every change to params, since BindMaterial and DrawItems read the derived
// fields and never check them. The variant is a bit mask that indexes mShading directly: unlit
// with rim is 1 | 2 = 3. Alpha is coverage, not light, so it is not converted.
void SceneDrawer::MaterialEntry::Convert() {
    variant = (params.unlit ? UNLIT_VARIANT : 0) | (params.rim ? RIM_VARIANT : 0);
    linearColor = ToLinear(Vec3{params.color.r, params.color.g, params.color.b});
    linearEmission = ToLinear(params.emission);
    linearRimColor = ToLinear(params.rimColor);
}

// Keeps references to the caches and the batch, which must therefore outlive the drawer. The
// default material never enters the cache, so its Convert call here is the only one it gets; its
// 0.85 grey becomes about 0.69 in linear light.
SceneDrawer::SceneDrawer(GpuTextureCache& textures, GpuMeshCache& meshes, SpriteBatch& batch)
    : mTextures(textures), mMeshes(meshes), mBatch(batch) {
    mDefaultMaterial.params.color = {0.85f, 0.85f, 0.85f, 1};
    mDefaultMaterial.Convert();
    mWhite = std::make_shared<Texture>(1, 1, Color::White(), "white");
    mDot = MakeDot();
}

SceneDrawer::~SceneDrawer() = default;

const char* SceneDrawer::LitVertexSource() { return kLitVertex; }

// The defines have to stand before the source, because its #ifdef blocks are resolved as the
// compiler reads down.
std::string SceneDrawer::LitFragmentSource(int variant) {
    std::string source;
    if (variant & UNLIT_VARIANT) source += "#define UNLIT\n";
    if (variant & RIM_VARIANT) source += "#define RIM\n";
    return source + kLitFragment;
}

// Builds the variants in index order and stops at the first failure, leaving the later ones
// unbuilt; a false result means Draw must not be used.
bool SceneDrawer::Init(std::string* error) {
    for (int variant = 0; variant < SHADER_VARIANTS; ++variant) {
        Shading& s = mShading[static_cast<std::size_t>(variant)];
        const std::string fragment = LitFragmentSource(variant);
        if (!s.program.Build("lit", kLitVertex, fragment.c_str(), error)) return false;
        GlProgram& p = s.program;
        // Filled by position, so this list must follow the declaration order of Locations. The
        // fields are all int, and a swapped pair would compile and send values to the wrong
        // uniform. OpenGL reports -1 for a uniform the variant does not use, and ignores uploads
        // to -1.
        s.loc = {p.Location("uViewProj"),      p.Location("uModel"),       p.Location("uNormalMatrix"),
                 p.Location("uTexST"),         p.Location("uColor"),       p.Location("uEmission"),
                 p.Location("uRimColor"),      p.Location("uRimPower"),    p.Location("uGloss"),
                 p.Location("uMetal"),         p.Location("uCameraPos"),   p.Location("uLightCount"),
                 p.Location("uToLight"),       p.Location("uLightColor"),  p.Location("uSky"),
                 p.Location("uGround"),        p.Location("uEnvStrength"), p.Location("uPointCount"),
                 p.Location("uPointPosition"), p.Location("uPointColor")};
        // Uniform uploads go to the program in use. The sampler is set just once, to unit 0, which
        // is the unit Draw makes active.
        p.Use();
        p.Set("uTexture", 0);
    }
    return true;
}

// Returns the cached parameters for a material, refreshing them when stale; a null material gets
// the default entry.
const SceneDrawer::MaterialEntry& SceneDrawer::EntryFor(const std::shared_ptr<Material>& material) {
    if (!material) return mDefaultMaterial;
    // A new key yields an entry with version 0, which the test below treats as unread. References
    // into an unordered_map survive later insertions, so Draw can keep pointers to entries while
    // adding others.
    MaterialEntry& e = mMaterials[material.get()];
    // The expired check covers a material that was destroyed and another allocated at the same
    // address: the version numbers could match by chance, yet the parameters would belong to the
    // old one.
    if (e.version == 0 || e.source.expired() || e.version != material->Version()) {
        // Property look-ups by name happen here, once per material version, not once per draw.
        e.source = material;
        e.version = material->Version();
        e.params = MaterialParams::From(*material);
        e.Convert();
    }
    return e;
}

// Uploads to whichever program is in use, so the program of entry.variant must already be current;
// DrawItems sees to that.
void SceneDrawer::BindMaterial(const MaterialEntry& entry) {
    const MaterialParams& m = entry.params;
    const Locations& loc = mShading[static_cast<std::size_t>(entry.variant)].loc;
    // Lit materials are shaded in linear light, unlit ones drawn as authored.
    const Vec3 color = m.unlit ? Vec3{m.color.r, m.color.g, m.color.b} : entry.linearColor;
    const Vec3& emission = m.unlit ? m.emission : entry.linearEmission;
    const Vec3& rimColor = m.unlit ? m.rimColor : entry.linearRimColor;
    // An untextured material samples a single white texel, so the shader needs no separate case
    // and the product is just its colour. Textures repeat because scale and offset can push
    // coordinates outside 0..1.
    const unsigned texture =
        m.texture ? mTextures.Get(m.texture, GpuTextureCache::Wrap::Repeat) : mTextures.Get(mWhite);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform4f(loc.color, color.x, color.y, color.z, m.color.a);
    glUniform4f(loc.texST, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
    glUniform3f(loc.emission, emission.x, emission.y, emission.z);
    glUniform3f(loc.rimColor, rimColor.x, rimColor.y, rimColor.z);
    glUniform1f(loc.rimPower, m.rimPower);
    glUniform1f(loc.gloss, m.glossiness);
    glUniform1f(loc.metal, m.metallic);
    ++mStats.materialChanges;
}

// Draws a sorted list while skipping redundant state changes. Depth, blend enabling and the
// frame's shared uniforms must be set beforehand; only the winding, the blend function and the
// bindings are handled here.
void SceneDrawer::DrawItems(const std::vector<DrawItem>& items, bool seeThrough) {
    // Null matches no item, so the first one binds its program, material and mesh, and loc is set
    // before its first use.
    const MaterialEntry* bound = nullptr;
    const GpuMeshCache::Buffers* boundMesh = nullptr;
    // See-through items never have the Opaque mode, so starting from it forces the first of them
    // to set its blend function.
    BlendMode blend = BlendMode::Opaque;
    bool mirrored = false;
    glFrontFace(GL_CW);
    int program = -1;
    const Locations* loc = nullptr;
    for (const DrawItem& item : items) {
        if (item.material != bound) {
            // Nested in the material check because a different variant implies a different entry.
            // Material uniforms belong to a program, so they are uploaded after the switch.
            if (item.material->variant != program) {
                program = item.material->variant;
                const Shading& shading = mShading[static_cast<std::size_t>(program)];
                shading.program.Use();
                loc = &shading.loc;
            }
            BindMaterial(*item.material);
            bound = item.material;
            if (seeThrough && item.material->params.blend != blend) {
                blend = item.material->params.blend;
                // Additive adds colour times alpha and leaves what is behind undimmed: 0.8 at
                // alpha 0.5 over 0.4 gives 0.8, where normal blending gives 0.6.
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
        // A scale of (-1, 1, 1) has determinant -1 and flips; (-1, -1, 1) has +1 and does not.
        // Without the switch, culling would remove the visible side and gl_FrontFacing would turn
        // the normals inward.
        const bool flip = glm::determinant(linear) < 0;
        if (flip != mirrored) {
            glFrontFace(flip ? GL_CCW : GL_CW);
            mirrored = flip;
        }
        // Keeps normals perpendicular under uneven scale: stretching x by 2 must multiply the
        // normal's x by 0.5. The shader restores the length.
        const glm::mat3 normal = glm::inverseTranspose(linear);
        glUniformMatrix4fv(loc->model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(loc->normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    // The last item may have been mirrored, so the usual winding is put back.
    glFrontFace(GL_CW);
    // Unbound so that later buffer bindings cannot alter the last mesh's vertex array.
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
    // glClear obeys the depth mask; with writes off the old depths would remain and hide the new
    // frame.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Runs before the camera check, so particles keep ageing while there is no camera to draw
    // them.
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
            // The middle of the bounds sorts better than the origin, which may lie at a mesh's
            // edge.
            const Vec3 centre = mr->LocalBounds().center;
            const float depth = (view * model * Vec4(centre, 1)).z;
            const auto& slots = mr->SharedMaterials();
            // The default material is opaque, so this item needs no see-through test.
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
            // Column 3 of the model matrix is the translation, so a sprite sorts by its object's
            // origin.
            mSprites.push_back({sr, model, (view * model[3]).z});
        }
    }
    // Opaque front to back: hidden pixels fail the depth test before they are shaded, which is where the
    // frame's time goes on a software GL; a few more material changes cost far less.
    std::sort(mOpaque.begin(), mOpaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        // Slots of one mesh share a depth, so ties do occur; ordering them by address puts equal
        // materials next to each other.
        return a.material != b.material ? a.material < b.material : a.mesh < b.mesh;
    });
    // Stable, so items at equal depth keep their gathering order and do not swap from frame to
    // frame.
    std::stable_sort(mSeeThrough.begin(), mSeeThrough.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

    // Lights: the first directional ones in the scene's order (the first is the key the studio's softbox
    // follows), then point lights.
    int directional = 0;
    // Zero-filled because the whole array is uploaded; the shader loops only up to the count.
    float toLights[MAX_DIRECTIONAL_LIGHTS * 3] = {};
    float lightColors[MAX_DIRECTIONAL_LIGHTS * 3] = {};
    int points = 0;
    float pointPositions[MAX_POINT_LIGHTS * 4] = {};
    float pointColors[MAX_POINT_LIGHTS * 3] = {};
    for (Light* light : scene.Lights()) {
        // Negative intensity counts as zero, so a light cannot darken the scene.
        const Vec3 c = Vec3{light->color.r, light->color.g, light->color.b} * std::max(light->intensity, 0.0f);
        if (light->kind == LightKind::Directional) {
            // Skips only this light; point lights further down the list are still collected.
            if (directional >= MAX_DIRECTIONAL_LIGHTS) continue;
            const Vec3 f = light->Place().Forward();
            // The shader wants the direction towards the light, so forward (0, -1, 0) becomes (0,
            // 1, 0). A zero forward cannot be normalised and falls back to straight overhead.
            const Vec3 toLight = glm::dot(f, f) > 0 ? -glm::normalize(f) : Vec3{0, 1, 0};
            const auto i = static_cast<std::size_t>(directional);
            for (std::size_t k = 0; k < 3; ++k) {
                toLights[i * 3 + k] = toLight[static_cast<glm::length_t>(k)];
                lightColors[i * 3 + k] = c[static_cast<glm::length_t>(k)];
            }
            ++directional;
        } else if (points < MAX_POINT_LIGHTS) {
            const Vec3 p = light->Place().Position();
            const auto i = static_cast<std::size_t>(points);
            pointPositions[i * 4 + 0] = p.x;
            pointPositions[i * 4 + 1] = p.y;
            pointPositions[i * 4 + 2] = p.z;
            // The shader fades by the square of 1 - distance / range: a quarter remains at half
            // the range, nothing at the full range.
            pointPositions[i * 4 + 3] = light->range;
            pointColors[i * 3 + 0] = c.x;
            pointColors[i * 3 + 1] = c.y;
            pointColors[i * 3 + 2] = c.z;
            ++points;
        }
    }
    // Tests for presence, not brightness: a single light of zero intensity still selects the
    // dimmer ambient.
    const bool unlitScene = scene.Lights().empty();
    const Vec3 sky = unlitScene ? SKY_UNLIT_SCENE : SKY;
    const Vec3 ground = unlitScene ? GROUND_UNLIT_SCENE : GROUND;

    glEnable(GL_DEPTH_TEST);
    // Equality must pass, because a further material slot draws the same mesh at exactly the same
    // depth and GL_LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);

    // What the frame shares goes to every variant once; each keeps it until the next frame.
    for (Shading& shading : mShading) {
        const Locations& loc = shading.loc;
        // Each program stores its own uniforms, so it has to be current while they are uploaded.
        shading.program.Use();
        glUniformMatrix4fv(loc.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(loc.cameraPos, 1, glm::value_ptr(cameraPos));
        glUniform1i(loc.lightCount, directional);
        glUniform3fv(loc.toLight, MAX_DIRECTIONAL_LIGHTS, toLights);
        glUniform3fv(loc.lightColor, MAX_DIRECTIONAL_LIGHTS, lightColors);
        glUniform1f(loc.envStrength, ENV_STRENGTH);
        glUniform3fv(loc.sky, 1, glm::value_ptr(sky));
        glUniform3fv(loc.ground, 1, glm::value_ptr(ground));
        glUniform1i(loc.pointCount, points);
        glUniform4fv(loc.pointPosition, MAX_POINT_LIGHTS, pointPositions);
        glUniform3fv(loc.pointColor, MAX_POINT_LIGHTS, pointColors);
    }

    glDisable(GL_BLEND);
    DrawItems(mOpaque, false);
    mStats.opaqueDraws = mOpaque.size();

    glEnable(GL_BLEND);
    // See-through surfaces are still hidden by opaque ones but write no depth, so they cannot cut
    // out others drawn after them.
    glDepthMask(GL_FALSE);
    // Alpha uses its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!mSeeThrough.empty()) DrawItems(mSeeThrough, true);
    mStats.seeThroughDraws = mSeeThrough.size();

    // Sprites and particles, both double-sided and see-through.
    glDisable(GL_CULL_FACE);
    mBatch.Begin();
    // The sorting order outranks distance; within one order the farther sprite comes first.
    std::stable_sort(mSprites.begin(), mSprites.end(), [](const SpriteItem& a, const SpriteItem& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.depth > b.depth;
    });
    for (const SpriteItem& s : mSprites) {
        const auto sprite = s.renderer->GetSprite();
        if (!sprite || !sprite->GetTexture()) continue;
        const Vec2 worldSize = sprite->WorldSize();
        // The pivot is a fraction of the size: a 2 by 1 sprite with pivot (0.5, 0) spans (-1, 0)
        // to (1, 1) around its origin.
        const Vec2 lo = -sprite->Pivot() * worldSize;
        const Vec2 hi = lo + worldSize;
        auto at = [&](float x, float y) { return Vec3(s.model * Vec4(x, y, 0, 1)); };
        Vec2 uv0 = sprite->UvMin();
        Vec2 uv1 = sprite->UvMax();
        // Swapping texture coordinates mirrors the picture inside an unchanged quad, so the pivot
        // does not mirror with it.
        if (s.renderer->flipX) std::swap(uv0.x, uv1.x);
        if (s.renderer->flipY) std::swap(uv0.y, uv1.y);
        mBatch.SetTexture(mTextures.Get(sprite->GetTexture()));
        // Corners run lower left, upper left, upper right, lower right; the coordinates must
        // follow the same order.
        mBatch.AddQuad({at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)},
                       {Vec2{uv0.x, uv0.y}, Vec2{uv0.x, uv1.y}, Vec2{uv1.x, uv1.y}, Vec2{uv1.x, uv0.y}},
                       ToBytes(s.renderer->color));
        ++mStats.sprites;
    }

    mBillboards.clear();
    mParticles.Collect(mBillboards);
    if (!mBillboards.empty()) {
        // Quads built from the camera's own right and up axes are parallel to its view plane,
        // whichever way it turns.
        const Quat q = camera->Place().Rotation();
        const Vec3 right = q * Vec3{1, 0, 0};
        const Vec3 up = q * Vec3{0, 1, 0};
        mBatch.SetTexture(mTextures.Get(mDot));
        const std::array<Vec2, 4> uvs{Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}};
        for (const auto& b : mBillboards) {
            // Size is a diameter, so each side reaches half of it from the centre.
            const Vec3 r = right * (b.size * 0.5f);
            const Vec3 u = up * (b.size * 0.5f);
            mBatch.AddQuad({b.position - r - u, b.position - r + u, b.position + r + u, b.position + r - u}, uvs,
                           ToBytes(b.color));
        }
        mStats.particles = mBillboards.size();
    }
    // Corners were added in world space, so the batch needs the view-projection here. It closes
    // before depth writes come back on.
    mBatch.End(viewProj);

    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

// Drops cache entries whose material no longer exists; otherwise the map would keep one for each
// address ever seen. Erasing invalidates pointers held by the item lists, which is harmless
// between frames because Draw clears those lists before refilling them.
void SceneDrawer::Sweep() {
    for (auto it = mMaterials.begin(); it != mMaterials.end();) {
        if (it->second.source.expired())
            it = mMaterials.erase(it);
        else
            ++it;
    }
}

} // namespace Platform
