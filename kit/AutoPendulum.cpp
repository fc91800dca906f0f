/*
 * Writes a centre value plus amplitude times a sine of the accumulated time, while the subclass's
 * Read and Write decide which part of the placement swings.
 */
#include "kit/AutoPendulum.h"

#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Orin {

void AutoPendulum::OnStart() {
    transform = &Place();
    originValue = Read(*transform);
    lastValue = originValue;
    mStill = !(std::abs(interval) > 0) || !std::isfinite(interval);
    if (mStill) {
        Platform::LogError("{0} on '{1}': interval {2} is not a period; it stays at its centre", Type().Name(),
                           Owner().Path(), interval);
        return;
    }
    lapse += interval * firstTimePosition;
}

void AutoPendulum::OnUpdate() {
    lapse += Platform::Time::DeltaTime();
    const float a = mStill ? 0.0f : std::sin(lapse * TWO_PI / interval);
    if (!canMoveByOther) {
        Write(*transform, originValue + amplitude * a);
        return;
    }
    // If the last value was 2.0 and the placement now reads 2.5, the centre moves by 0.5.
    originValue += Read(*transform) - lastValue;
    Write(*transform, originValue + amplitude * a);
    // Read back, because a placement may return another form of what was written, which would
    // otherwise count as an outside change.
    lastValue = Read(*transform);
}

} // namespace Orin
