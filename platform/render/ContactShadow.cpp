#include "platform/render/ContactShadow.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Placement.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace Platform {

VELMORA_REGISTER(ContactShadow)

namespace {

/// Below this change in size (metres) the mesh made last still fits: a resting car costs no new mesh.
constexpr float REFIT = 0.002f;

} // namespace

void ContactShadow::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("target", target);
    v("height", height);
    v("spread", spread);
    v("inset", inset);
}

void ContactShadow::OnLateUpdate() { Fit(); }

bool ContactShadow::Fit() {
    auto* own = Owner().Get<MeshRenderer>();
    SceneObject* followed = target.Get();
    bool any = false;
    Bounds all;
    if (followed) {
        mRenderers.clear();
        followed->GetAllInChildren(mRenderers);
        for (Renderer* r : mRenderers) {
            if (r == own || !r->IsLive()) continue;
            const Bounds b = r->WorldBounds();
            if (!any)
                all = b;
            else
                all.Encapsulate(b);
            any = true;
        }
    }
    if (own && own->Enabled() != any) own->SetEnabled(any);
    if (!any) return false;
    mFootprint = all;

    const Vec3 centre = all.center;
    Owner().Place().SetPosition({centre.x, height, centre.z});
    const Vec3 key{all.Size().x, all.Size().z, spread + inset};
    if (own && (std::fabs(key.x - mMeshKey.x) > REFIT || std::fabs(key.y - mMeshKey.y) > REFIT ||
                std::fabs(key.z - mMeshKey.z) > REFIT)) {
        own->SetMesh(MakePanels({key.x, key.y}, spread, inset));
        mMeshKey = key;
    }
    return true;
}

std::shared_ptr<const Mesh> ContactShadow::MakePanels(const Vec2& size, float spread, float inset) {
    // Four lines across each axis: the rim's outer edge, where the dark middle starts and ends, the far rim.
    // The middle samples the picture's centre only, the rim panels its half from the edge to the centre.
    auto lines = [&](float length) {
        const float half = std::max(length, 0.0f) * 0.5f;
        const float in = std::clamp(inset, 0.0f, half);
        const float out = std::max(spread, 0.0f);
        return std::array<float, 4>{-half - out, -half + in, half - in, half + out};
    };
    const std::array<float, 4> xs = lines(size.x);
    const std::array<float, 4> zs = lines(size.y);
    constexpr std::array<float, 4> UV{0.0f, 0.5f, 0.5f, 1.0f};

    Mesh::Data data;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            data.positions.push_back({xs[static_cast<std::size_t>(i)], 0, zs[static_cast<std::size_t>(j)]});
            data.normals.push_back({0, 1, 0});
            data.uvs.push_back({UV[static_cast<std::size_t>(i)], UV[static_cast<std::size_t>(j)]});
        }
    for (std::uint32_t j = 0; j < 3; ++j)
        for (std::uint32_t i = 0; i < 3; ++i) {
            const std::uint32_t a = j * 4 + i;
            const std::uint32_t b = a + 4; // one line further along +Z
            // Wound so that the face points up (cross(b − a, c − a) along +Y).
            data.indices.insert(data.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return Mesh::Make("ContactShadow", std::move(data));
}

} // namespace Platform
