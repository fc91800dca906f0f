#include "kit/OrinButtonSimpleScale.h"

#include <algorithm>

#include "kit/ButtonLookTransition.h"
#include "kit/OrinButton.h"
#include "platform/core/Clock.h"

namespace Orin {

VELMORA_REGISTER(OrinButtonSimpleScale)

const OrinSoButtonScale& OrinButtonSimpleScale::So() const {
    const OrinSoButtonScale* asset = so.Get();
    return asset ? *asset : OrinSoButtonScale::Defaults();
}

Platform::Placement& OrinButtonSimpleScale::Target() const {
    Platform::SceneObject* o = scaleChangeTransform.Get();
    return o ? o->Place() : Place();
}

void OrinButtonSimpleScale::OnStartEnterAnim(ButtonAnimationEvent state) {
    OnEventSend(ButtonAnimationEvent::First);
    OnEventSend(state);
}

void OrinButtonSimpleScale::OnEventSend(ButtonAnimationEvent ev) {
    startScale = Target().LocalScale().x;
    endScale = So().GetScale(ev);
    duraiton = timeLeft = static_cast<float>(So().GetDuration(ev)) * 0.001f;
    if (transition) return; // the running loop picks up the new start, end and time
    if (duraiton == 0) {
        Apply(1);
        return;
    }
    transition = true;
    StartTask(Co_Transition());
}

void OrinButtonSimpleScale::Apply(float t) {
    const float s = startScale + (endScale - startScale) * t;
    Target().SetLocalScale({s, s, s});
}

Platform::Routine OrinButtonSimpleScale::Co_Transition() {
    for (;;) {
        co_await Platform::NextFrame{};
        Apply(StepLookTransition(timeLeft, duraiton));
        if (timeLeft == 0) {
            transition = false;
            co_return;
        }
    }
}

} // namespace Orin
