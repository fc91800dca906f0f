// The base of everything drawn in the world (mesh and sprite renderers): material slots, shadow flags and
// bounds. The drawer draws a renderer while it is live (enabled on an active object).
//
// Slots hold shared materials, named in scene data ("materials": ["Body_Red", "Glass"]) and found in the
// world's material libraries when first asked for. MaterialInstance(i) gives the renderer its own copy of
// slot i, made once; changing it leaves the shared material and every other renderer alone. A copy of
// the object (cloning) names the same shared materials as the slots hold then; own copies are not carried.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

namespace Platform {

class Renderer : public Behaviour {
    VELMORA_BASE(Renderer, Behaviour)

public:
    bool castShadows = true;
    bool receiveShadows = true;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    std::size_t MaterialCount();
    /// The material in slot `i` as it is (shared, or this renderer's own copy once made); null past the end.
    std::shared_ptr<Material> SharedMaterial(std::size_t i = 0);
    const std::vector<std::shared_ptr<Material>>& SharedMaterials();
    /// Puts `material` in slot `i` (growing the list to reach it); the slot is no longer an own copy.
    void SetSharedMaterial(std::size_t i, std::shared_ptr<Material> material);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    /// This renderer's own copy of slot `i`, cloned from the shared material the first time; null past the end.
    std::shared_ptr<Material> MaterialInstance(std::size_t i = 0);
    /// Every slot as an own copy (cloning those that are still shared).
    const std::vector<std::shared_ptr<Material>>& Materials();
    bool IsInstance(std::size_t i) const { return i < mOwned.size() && mOwned[i]; }

    /// The renderer's shape in its own space, and around it in the world.
    virtual Bounds LocalBounds() = 0;
    Bounds WorldBounds();

    /// Bumped when a slot or what is drawn (mesh, sprite) changes; material contents have their own version.
    std::uint64_t Version() const { return mVersion; }

protected:
    void Changed() { ++mVersion; }

private:
    void ResolveSlots();

    std::vector<std::string> mMaterialNames;
    std::vector<std::shared_ptr<Material>> mSlots;
    std::vector<bool> mOwned;
    bool mResolved = false;
    std::uint64_t mVersion = 1;
};

} // namespace Platform
