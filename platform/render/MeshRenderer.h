// A mesh shown with material slots. Scene data:
//   {"type": "MeshRenderer", "mesh": {"shape": "Box", "size": [2, 1, 4]}, "materials": ["Body_Red"]}
#pragma once

#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/MeshDesc.h"
#include "platform/render/Renderer.h"

namespace Platform {

class MeshRenderer : public Renderer {
    VELMORA_COMPONENT(MeshRenderer, Renderer)
public:
    void Fields(FieldVisitor& v) override;

    /// The mesh, made or found from its description on first use; null when that names nothing.
    std::shared_ptr<const Mesh> GetMesh();
    const MeshDesc& Desc() const { return mDesc; }
    void SetMesh(const MeshDesc& desc);
    /// A mesh made in code. Copies of this object find it again only when it is registered in the world's
    /// mesh library.
    void SetMesh(std::shared_ptr<const Mesh> mesh);

    Bounds LocalBounds() override;

private:
    MeshDesc mDesc;
    std::shared_ptr<const Mesh> mMesh;
    bool mResolved = false;
};

} // namespace Platform
