// Small builders shared by the paint tests: a paintable quad panel with its own mesh collider.
#pragma once

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/paint/Paintable.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"

namespace Testing {

struct Panel {
    Platform::SceneObject* object = nullptr;
    Platform::Paintable* paint = nullptr;
    Platform::MeshCollider* collider = nullptr;
};

/// A `size` × `size` quad facing −Z at `position`, with a white `texels` × `texels` paint texture.
inline Panel MakePanel(Platform::World& world, const std::string& name, Platform::Vec3 position, float size = 1,
                       int texels = 32) {
    using namespace Platform;
    Panel p;
    p.object = world.CreateObject(name);
    p.object->SetActive(false);
    p.object->Place().SetPosition(position);
    p.object->Add<MeshRenderer>()->SetMesh(MeshDesc::Shape(MeshShape::Quad, {size, size, 0}));
    p.collider = p.object->Add<MeshCollider>();
    p.paint = p.object->Add<Paintable>();
    p.paint->width = texels;
    p.paint->height = texels;
    p.object->SetActive(true);
    return p;
}

/// Texels whose green channel is below one half (painted red over white).
inline int RedTexels(const Platform::Texture& t) {
    int n = 0;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x) n += t.Pixel(x, y).g < 128 ? 1 : 0;
    return n;
}

/// Texels that differ from `from`.
inline int ChangedTexels(const Platform::Texture& t, Platform::Rgba8 from) {
    int n = 0;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x) n += t.Pixel(x, y) == from ? 0 : 1;
    return n;
}

} // namespace Testing
