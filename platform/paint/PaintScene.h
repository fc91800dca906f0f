// The live paintables of a world, so that a brush finds the ones a hit collider belongs to.
#pragma once

#include <vector>

namespace Platform {

class Collider;
class Paintable;
class World;

class PaintScene {
public:
    explicit PaintScene(World&) {}
    static PaintScene& Of(World& world);

    const std::vector<Paintable*>& Paintables() const { return mPaintables; }
    /// The live paintables that take paint from `collider`, in the order they became live.
    std::vector<Paintable*> PaintablesOf(const Collider& collider) const;

    // Called by Paintable as it becomes live or stops.
    void Add(Paintable& p) { mPaintables.push_back(&p); }
    void Remove(Paintable& p);

private:
    std::vector<Paintable*> mPaintables;
};

} // namespace Platform
