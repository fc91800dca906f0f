/*
 * Turns each button event into a scale transition: it captures the current scale, takes target and
 * duration from the asset, and lets `BeginLookTransition` drive `Apply`.
 */
#include "kit/OrinButtonSimpleScale.h"

#include "kit/ButtonLookTransition.h"
#include "kit/OrinButton.h"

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
    // Order matters: First takes 0 ms and sets the scale that `state` then starts from.
    OnEventSend(ButtonAnimationEvent::First);
    OnEventSend(state);
}

void OrinButtonSimpleScale::OnEventSend(ButtonAnimationEvent ev) {
    // Only x is read, because `Apply` writes one value to all three axes.
    startScale = Target().LocalScale().x;
    endScale = So().GetScale(ev);
    duraiton = timeLeft = static_cast<float>(So().GetDuration(ev)) * 0.001f;
    BeginLookTransition(*this, transition, timeLeft, duraiton, [this](float t) { Apply(t); });
}

void OrinButtonSimpleScale::Apply(float t) {
    // From 1 to 0.9, a `t` of 0.5 gives 0.95.
    const float s = startScale + (endScale - startScale) * t;
    Target().SetLocalScale({s, s, s});
}

} // namespace Orin
