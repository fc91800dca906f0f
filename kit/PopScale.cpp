#include "kit/PopScale.h"

#include "platform/core/World.h"
#include "platform/tween/Ease.h"

namespace Orin {

using namespace Platform;

void PopScale::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("target", target);
    v("scale", scale);
    v("rise", rise);
    v("settle", settle);
    v("popOnEnable", popOnEnable);
    v("delay", delay);
}

SceneObject* PopScale::Target() { return target ? target.Get() : &Owner(); }

void PopScale::Apply(float factor) {
    if (SceneObject* o = Target()) o->Place().SetLocalScale(mRest * factor);
}

void PopScale::OnEnable() {
    // Played on the next update, once the object's screen has finished switching on.
    mPending = popOnEnable;
}

void PopScale::OnDisable() {
    mPending = false;
    if (!mRunning) return;
    mRunning = false;
    Apply(1);
}

void PopScale::Pop() {
    SceneObject* o = Target();
    if (!o) return;
    // A pop during a pop starts again from the resting size, not from the swollen one.
    if (!mHasRest) {
        mRest = o->Place().LocalScale();
        mHasRest = true;
    }
    const bool waits = popOnEnable && delay > 0;
    mTime = waits ? -delay : 0;
    mRunning = true;
    // Waiting its turn, the object is not yet there.
    Apply(waits ? 0 : 1);
}

void PopScale::OnUpdate() {
    if (mPending) {
        mPending = false;
        Pop();
    }
    if (!mRunning) return;
    mTime += GetWorld().GetClock().deltaTime;
    if (mTime < 0) return;
    const float start = popOnEnable && delay > 0 ? 0.0f : 1.0f;
    if (mTime < rise) {
        Apply(start + (scale - start) * EaseValue(Ease::OutQuad, rise > 0 ? mTime / rise : 1));
    } else if (mTime < rise + settle) {
        Apply(scale + (1 - scale) * EaseValue(Ease::OutBack, (mTime - rise) / settle));
    } else {
        mRunning = false;
        Apply(1);
    }
}

VELMORA_REGISTER_WITH(PopScale, [](auto& t) { t.Operation("Pop", &PopScale::Pop); })

} // namespace Orin
