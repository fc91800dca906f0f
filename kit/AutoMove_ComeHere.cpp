#include "kit/AutoMove_ComeHere.h"

namespace Orin {

VELMORA_REGISTER(AutoMove_ComeHere)

void AutoMove_ComeHere::Play() {
    const Platform::Vec3 target = OwnPosition();
    Platform::Vec3 start = PointOf(StartTransform, StartPosition, "StartTransform");
    if (SetRelative()) start += target;
    SetOwnPosition(start);
    t = MakeTween(target);
}

void AutoMove_ComeHere::OnDisable() {
    // A mover that plays only once keeps sliding while hidden.
    if (OnEachEnable && t.IsActive()) t.Complete();
}

} // namespace Orin
