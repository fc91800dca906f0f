/*
 * Holds plain pointers to a world's paintables and filters them by collider; it owns none, so each
 * must be removed before it is destroyed.
 */
#include "platform/paint/PaintScene.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/paint/Paintable.h"

namespace Platform {

PaintScene& PaintScene::Of(World& world) { return world.Ensure<PaintScene>(); }

std::vector<Paintable*> PaintScene::PaintablesOf(const Collider& collider) const {
    std::vector<Paintable*> out;
    for (Paintable* p : mPaintables)
        if (p->TakesPaintFrom(collider)) out.push_back(p);
    return out;
}

void PaintScene::Remove(Paintable& p) {
    const auto it = std::find(mPaintables.begin(), mPaintables.end(), &p);
    // Erasing keeps the others in order; an unlisted paintable is ignored.
    if (it != mPaintables.end()) mPaintables.erase(it);
}

} // namespace Platform
