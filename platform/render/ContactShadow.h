// A soft shadow on the ground under everything `target` holds: each late update it lays a flat mesh under
// the world bounds of the target's live renderers, at `height`, and draws it with the renderer on its own
// object (a see-through material whose picture is dark in the middle and fades to clear at its rim).
//
// The mesh is nine panels: the picture's corners and sides keep their size in metres, only its middle
// stretches, so a short car and a long limousine get the same soft rim. The object itself is moved under
// the footprint's centre; it should stand unrotated and unscaled. With nothing live to follow its renderer
// is switched off.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Bounds.h"

namespace Platform {

class Mesh;
class Renderer;

class ContactShadow : public Behaviour {
    VELMORA_COMPONENT(ContactShadow, Behaviour)
public:
    Handle<SceneObject> target;
    /// World height the shadow lies at: just above the ground the target stands on.
    float height = 0.0f;
    /// Metres the soft rim reaches past the footprint on every side.
    float spread = 0.4f;
    /// Metres the dark middle stops short of the footprint's edge (never more than half its size).
    float inset = 0.1f;

    void Fields(FieldVisitor& v) override;
    void OnLateUpdate() override;

    /// Fits the shadow now (what the late update does); false when there is nothing live to follow.
    bool Fit();
    /// The footprint followed at the last fit, in world space (empty before the first).
    const Bounds& Footprint() const { return mFootprint; }

    /// The nine-panel mesh for a footprint of `size` (x, z), centred on the origin and facing up.
    static std::shared_ptr<const Mesh> MakePanels(const Vec2& size, float spread, float inset);

private:
    std::vector<Renderer*> mRenderers;
    Bounds mFootprint;
    Vec3 mMeshKey{-1, -1, -1}; // size x, size z, spread + inset of the mesh made last
};

} // namespace Platform
