/*
 * Play takes the end point and the tween from the base, then adds the relative flag and the loops
 * that only this mover has.
 */
#include "kit/AutoMove_GoToEnd.h"

namespace Orin {

VELMORA_REGISTER(AutoMove_GoToEnd)

void AutoMove_GoToEnd::Play() {
    const Platform::Vec3 end = PointOf(EndTransform, EndPosition, "EndTransform");
    t = MakeTween(end);
    t.SetRelative(SetRelative());
    if (LoopNum != 0) t.SetLoops(LoopNum, Platform::LoopType::Restart);
}

void AutoMove_GoToEnd::OnDisable() {
    if (t.IsActive()) t.Complete();
}

} // namespace Orin
