/*
 * Fetches the renderer's materials once at start, then on each update adds the frame time to a
 * running total and writes a sine of it into every material's alpha, leaving the other colour
 * channels as they are.
 */
#include "kit/AutoAlpha_Pendulum.h"

#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Renderer.h"

VELMORA_REGISTER(AutoAlpha_Pendulum)

void AutoAlpha_Pendulum::OnStart() {
    if (Platform::Renderer* renderer = Owner().Get<Platform::Renderer>()) {
        // Own copies, so that the shared materials of the other renderers keep their alpha.
        materials = renderer->Materials();
    } else {
        Platform::LogError("AutoAlpha_Pendulum on '{0}': no renderer whose alpha could pulse", Owner().Path());
    }
    originValue = ORIGIN_ALPHA;
    // The negated comparison also catches NaN, which a plain test for zero would let through.
    mStill = !(std::abs(interval) > 0) || !std::isfinite(interval);
    if (mStill)
        Platform::LogError("AutoAlpha_Pendulum on '{0}': interval {1} is not a period; the alpha stays at {2}",
                           Owner().Path(), interval, originValue);
    // With the defaults, lapse starts at 0.6 of a 1 second period: the sine is about -0.59 and the
    // alpha about 0.51, before any frame time is added.
    lapse += interval * firstTimePosition;
    OnUpdate();
}

void AutoAlpha_Pendulum::OnUpdate() {
    lapse += Platform::Time::DeltaTime();
    const float a = mStill ? 0.0f : std::sin(lapse * TWO_PI / interval);
    for (const auto& material : materials) {
        if (!material) continue;
        Platform::Color c = material->MainColor();
        c.a = originValue + amplitude * a;
        material->SetMainColor(c);
    }
}
