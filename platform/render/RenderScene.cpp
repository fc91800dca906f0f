/*
 * Finds the main camera and named materials by walking the registered lists in order, so the
 * earliest match wins.
 */
#include "platform/render/RenderScene.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"

namespace Platform {

RenderScene& RenderScene::Of(World& world) { return world.Ensure<RenderScene>(); }

Camera* RenderScene::MainCamera() const {
    for (Camera* c : mCameras)
        if (c->isMain) return c;
    return nullptr;
}

void RenderScene::AddLibrary(MaterialLibrary& library) {
    // A library added twice keeps its first place, and with it its precedence in look-ups.
    if (std::find(mLibraries.begin(), mLibraries.end(), library.Id()) == mLibraries.end())
        mLibraries.push_back(library.Id());
}

void RenderScene::RemoveLibrary(MaterialLibrary& library) { std::erase(mLibraries, library.Id()); }

std::shared_ptr<Material> RenderScene::FindInLibraries(std::string_view name) const {
    for (ObjectId id : mLibraries)
        if (auto* library = dynamic_cast<MaterialLibrary*>(mWorld.Resolve(id)))
            if (auto m = library->Find(name)) return m;
    return nullptr;
}

std::shared_ptr<Material> RenderScene::FindMaterial(std::string_view name) {
    // Drops the ids of destroyed libraries before searching, since not every library removes
    // itself.
    std::erase_if(mLibraries, [&](ObjectId id) { return mWorld.Resolve(id) == nullptr; });
    return FindInLibraries(name);
}

} // namespace Platform
