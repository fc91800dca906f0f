/*
 * Casts a cone of rays from the object's placement on each late update while firing and hands
 * every hit to a brush. Firing means either the flag is set or the linked emitter is playing.
 * Out-of-range scene values are reported and replaced once in OnCreate, then clamped silently
 * where they are used.
 */
#include "platform/paint/PaintSpray.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Log.h"
#include "platform/core/Placement.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace Platform {

VELMORA_REGISTER(PaintSpray)

namespace {
constexpr float MAX_CONE_DEGREES = 89.0f;
} // namespace

void PaintSpray::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("brush", brush);
    v("emitter", emitter);
    v("firing", firing);
    v("rayCount", rayCount);
    v("coneAngle", coneAngle);
    v("length", length);
    v("layerMask", layerMask);
}

void PaintSpray::OnCreate() {
    if (rayCount < 1 || rayCount > MAX_RAYS) {
        const std::int32_t fixed = std::clamp(rayCount, 1, MAX_RAYS);
        LogError("PaintSpray on '{0}': rayCount {1} is outside 1..{2}; using {3}", Owner().Path(), rayCount, MAX_RAYS,
                 fixed);
        rayCount = fixed;
    }
    if (!(coneAngle >= 0 && coneAngle <= MAX_CONE_DEGREES)) {
        // NaN and infinity become 0, a straight line of rays, since clamping NaN would give NaN
        // back.
        const float fixed = std::isfinite(coneAngle) ? std::clamp(coneAngle, 0.0f, MAX_CONE_DEGREES) : 0.0f;
        LogError("PaintSpray on '{0}': coneAngle {1} is outside 0..{2}; using {3}", Owner().Path(), coneAngle,
                 MAX_CONE_DEGREES, fixed);
        coneAngle = fixed;
    }
}

void PaintSpray::OnStart() {
    // Checked once every component of the object is there.
    if (!FindBrush())
        LogError("PaintSpray on '{0}': no SphereBrush set or on the object; it paints nothing", Owner().Path());
}

bool PaintSpray::IsFiring() const {
    if (firing) return true;
    const ParticleEmitter* jet = emitter.Get();
    return jet && jet->IsPlaying();
}

SphereBrush* PaintSpray::FindBrush() const {
    if (SphereBrush* b = brush.Get()) return b;
    return Owner().Get<SphereBrush>();
}

void PaintSpray::OnLateUpdate() {
    if (!IsFiring()) return;
    // Reset only on firing frames, so after the spray stops the count of the last firing frame
    // stays.
    mLastPainted = 0;
    SphereBrush* paint = FindBrush();
    if (!paint || !(length > 0)) return;

    const Placement& place = Place();
    const Vec3 origin = place.Position();
    const Vec3 forward = glm::normalize(place.Forward());
    const Vec3 right = glm::normalize(place.Right());
    const Vec3 up = glm::normalize(place.Up());
    const int rays = std::clamp(rayCount, 1, MAX_RAYS);
    // Sideways offset per unit of forward: 45 degrees gives 1. The 89 degree limit stays clear of
    // 90, where the tangent has no finite value.
    const float spread = std::tan(glm::radians(std::clamp(coneAngle, 0.0f, MAX_CONE_DEGREES)));
    // One random turn per frame rotates the whole pattern, so that successive frames do not hit
    // the same points.
    const float turn = GetWorld().GetRandom().Range(0.0f, glm::two_pi<float>());
    const float golden = glm::pi<float>() * (3.0f - std::sqrt(5.0f));
    Physics& physics = Physics::Of(GetWorld());
    const auto mask = static_cast<std::uint32_t>(layerMask);

    for (int i = 0; i < rays; ++i) {
        // Equal-area rings on the cone's cross-section (sqrt of the index), turned by the golden angle.
        const float r = i == 0 ? 0.0f : spread * std::sqrt(static_cast<float>(i) / static_cast<float>(rays - 1));
        // With 5 rays the radii are 0, 0.5, 0.71, 0.87 and 1 times the spread. Ray 0 is always the
        // axis, which also avoids 0 / 0 when there is a single ray.
        const float a = turn + golden * static_cast<float>(i);
        const Vec3 dir = glm::normalize(forward + right * (r * std::cos(a)) + up * (r * std::sin(a)));
        RaycastHit hit;
        if (!physics.Cast(Ray{origin, dir}, length, mask, hit)) continue;
        if (paint->PaintAt(hit)) ++mLastPainted;
    }
}

} // namespace Platform
