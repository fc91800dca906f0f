// What the drawer walks each frame: the live renderers, cameras, lights and particle emitters of a world
// (live = enabled on an object active in the hierarchy), in the order they became live. It also finds the
// shared materials of the world's material libraries by name.
#pragma once

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace Platform {

class Camera;
class Light;
class Material;
class MaterialLibrary;
class ParticleEmitter;
class Renderer;
class World;

class RenderScene {
public:
    explicit RenderScene(World& world) : mWorld(world) {}
    static RenderScene& Of(World& world);

    const std::vector<Renderer*>& Renderers() const { return mRenderers; }
    const std::vector<Camera*>& Cameras() const { return mCameras; }
    const std::vector<Light*>& Lights() const { return mLights; }
    const std::vector<ParticleEmitter*>& Emitters() const { return mEmitters; }
    /// The first live camera marked main, or null.
    Camera* MainCamera() const;

    /// The shared material of that name from the world's material libraries (active or not, in the order they
    /// were loaded or created), or null.
    std::shared_ptr<Material> FindMaterial(std::string_view name);

    // Called by the components as they become live or stop.
    void Add(Renderer& r) { mRenderers.push_back(&r); }
    void Remove(Renderer& r) { Erase(mRenderers, &r); }
    void Add(Camera& c) { mCameras.push_back(&c); }
    void Remove(Camera& c) { Erase(mCameras, &c); }
    void Add(Light& l) { mLights.push_back(&l); }
    void Remove(Light& l) { Erase(mLights, &l); }
    void Add(ParticleEmitter& e) { mEmitters.push_back(&e); }
    void Remove(ParticleEmitter& e) { Erase(mEmitters, &e); }
    void AddLibrary(MaterialLibrary& library);
    void RemoveLibrary(MaterialLibrary& library);

private:
    template <class T>
    static void Erase(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
    std::shared_ptr<Material> FindInLibraries(std::string_view name) const;

    World& mWorld;
    std::vector<Renderer*> mRenderers;
    std::vector<Camera*> mCameras;
    std::vector<Light*> mLights;
    std::vector<ParticleEmitter*> mEmitters;
    // Ids, not pointers: a library that never became active is destroyed without telling anyone.
    std::vector<ObjectId> mLibraries;
};

} // namespace Platform
