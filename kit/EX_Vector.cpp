/*
 * Draws random numbers from one shared choice of generator and computes points along a ray for a
 * fixed z or y. The ray functions test for a zero direction component first, since they divide by
 * it.
 */
#include "kit/EX_Vector.h"

#include <cmath>

#include "platform/core/World.h"

namespace Orin::EX_Vector {

namespace {
Platform::Random& Generator() {
    // Used only when there is no current world. Being static it continues its sequence between
    // calls, and being per thread it needs no lock.
    static thread_local Platform::Random fallback;
    Platform::World* world = Platform::World::Current();
    return world ? world->GetRandom() : fallback;
}
} // namespace

float MMRange(const Platform::Vec2& range) { return Generator().Range(range.x, range.y); }
int MMRange(const Platform::Vec2Int& range) { return Generator().Range(range.x, range.y); }

bool ConvertAsWorld_ZFixed(const Platform::Ray& ray, Platform::Vec3& touchPoint, float z) {
    if (ray.direction.z == 0) {
        touchPoint = {0, 0, z};
        return false;
    }
    touchPoint = ray.GetPoint(std::fabs((ray.origin.z - z) / ray.direction.z));
    return true;
}

bool ConvertAsWorld_YFixed(const Platform::Ray& ray, Platform::Vec3& point, float y) {
    if (ray.direction.y == 0) {
        point = {0, y, 0};
        return false;
    }
    point = ray.GetPoint(std::fabs((ray.origin.y - y) / ray.direction.y));
    return true;
}

} // namespace Orin::EX_Vector
