// Draws what the world's render data holds, seen through the main camera: meshes with their materials
// (opaque first, sorted by material and mesh; see-through ones after, back to front), world sprites and the
// particles of the live emitters. Lit materials are shaded in linear light by up to four directional lights
// (key, fill, rim), up to four point lights, a sky / ground ambient and a studio environment they reflect
// by their glossiness and metalness, then tone mapped to sRGB. Needs a current GL context for its whole life.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GpuMeshCache.h"
#include "platform/gl/GpuTextureCache.h"
#include "platform/gl/MaterialParams.h"
#include "platform/gl/ParticleSimulation.h"
#include "platform/gl/SpriteBatch.h"

namespace Platform {

class Material;
class SpriteRenderer;
class World;

class SceneDrawer {
public:
    static constexpr int MAX_DIRECTIONAL_LIGHTS = 4;
    static constexpr int MAX_POINT_LIGHTS = 4;

    struct Stats {
        std::size_t opaqueDraws = 0;
        std::size_t seeThroughDraws = 0;
        std::size_t materialChanges = 0;
        std::size_t sprites = 0;
        std::size_t particles = 0;
    };

    SceneDrawer(GpuTextureCache& textures, GpuMeshCache& meshes, SpriteBatch& batch);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    bool Init(std::string* error);
    /// The mesh shader's variants: lit or unlit, with or without the rim highlight. A software GL runs
    /// every line of a shader on every pixel, branch or not, so each material gets only what it uses.
    static constexpr int UNLIT_VARIANT = 1;
    static constexpr int RIM_VARIANT = 2;
    static constexpr int SHADER_VARIANTS = 4;
    /// The mesh shader's sources, without a version line (GlProgram::Build puts one before them).
    static const char* LitVertexSource();
    static std::string LitFragmentSource(int variant);
    /// Clears to the camera's background and draws the world at `size` pixels. `dt` (game seconds) moves the
    /// particles; 0 draws them where they are.
    void Draw(World& world, Vec2Int size, float dt);
    void Sweep();

    const Stats& LastStats() const { return mStats; }
    const ParticleSimulation& Particles() const { return mParticles; }

private:
    struct MaterialEntry {
        std::weak_ptr<const Material> source;
        std::uint64_t version = 0;
        MaterialParams params;
        /// The authored colours in linear light, for lit shading.
        Vec3 linearColor{1, 1, 1};
        Vec3 linearEmission{0, 0, 0};
        Vec3 linearRimColor{0, 0, 0};
        int variant = 0;
        /// Derives the linear colours and the shader variant from `params`.
        void Convert();
    };
    struct DrawItem {
        const MaterialEntry* material;
        const GpuMeshCache::Buffers* mesh;
        Mat4 model;
        float depth;
    };
    struct SpriteItem {
        SpriteRenderer* renderer;
        Mat4 model;
        float depth;
    };
    struct Locations {
        int viewProj, model, normalMatrix, texST, color, emission, rimColor, rimPower, gloss, metal;
        int cameraPos, lightCount, toLight, lightColor, sky, ground, envStrength, pointCount, pointPosition, pointColor;
    };
    struct Shading {
        GlProgram program;
        Locations loc{};
    };

    const MaterialEntry& EntryFor(const std::shared_ptr<Material>& material);
    void BindMaterial(const MaterialEntry& entry);
    void DrawItems(const std::vector<DrawItem>& items, bool seeThrough);

    GpuTextureCache& mTextures;
    GpuMeshCache& mMeshes;
    SpriteBatch& mBatch;
    std::array<Shading, SHADER_VARIANTS> mShading;
    std::unordered_map<const Material*, MaterialEntry> mMaterials;
    MaterialEntry mDefaultMaterial;
    std::shared_ptr<Texture> mWhite;
    std::shared_ptr<Texture> mDot;
    ParticleSimulation mParticles;
    std::vector<DrawItem> mOpaque;
    std::vector<DrawItem> mSeeThrough;
    std::vector<SpriteItem> mSprites;
    std::vector<ParticleSimulation::Billboard> mBillboards;
    Stats mStats;
};

} // namespace Platform
