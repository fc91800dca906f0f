/*
 * Fades a set of graphics to one colour per button event, each from its own current colour. The
 * transition reaches colours only by index, through `ColorCount`, `ReadColor` and `WriteColor`, so
 * a subclass can add targets by overriding those three.
 */
#include "kit/OrinButtonSimpleTint.h"

#include <algorithm>

#include "kit/ButtonLookTransition.h"
#include "kit/OrinButton.h"

namespace Orin {

VELMORA_REGISTER(OrinButtonSimpleTint)

const OrinSoButtonTint& OrinButtonSimpleTint::So() const {
    const OrinSoButtonTint* asset = so.Get();
    return asset ? *asset : OrinSoButtonTint::Defaults();
}

bool OrinButtonSimpleTint::ReadColor(std::size_t i, Platform::Color& out) const {
    const Platform::Graphic* g = graphics[i].Get();
    if (!g) return false;
    out = g->color;
    return true;
}

void OrinButtonSimpleTint::WriteColor(std::size_t i, const Platform::Color& c) {
    if (Platform::Graphic* g = graphics[i].Get()) g->color = c;
}

void OrinButtonSimpleTint::OnStartEnterAnim(ButtonAnimationEvent state) {
    startColors.resize(ColorCount());
    OnEventSend(ButtonAnimationEvent::First);
    OnEventSend(state);
}

void OrinButtonSimpleTint::OnEventSend(ButtonAnimationEvent ev) {
    startColors.resize(ColorCount());
    // For a dead handle `ReadColor` leaves the slot as it was, and `WriteColor` skips that index
    // later.
    for (std::size_t i = 0; i < startColors.size(); ++i) ReadColor(i, startColors[i]);
    endColor = So().GetColor(ev);
    duraiton = timeLeft = static_cast<float>(So().GetDuration(ev)) * 0.001f;
    BeginLookTransition(*this, transition, timeLeft, duraiton, [this](float t) { Apply(t); });
}

void OrinButtonSimpleTint::Apply(float t) {
    // The lists can change during a transition, so only indices valid in both are used: 3 graphics
    // with 2 start colours tint 2.
    const std::size_t n = std::min(ColorCount(), startColors.size());
    for (std::size_t i = 0; i < n; ++i) WriteColor(i, Platform::Lerp(startColors[i], endColor, t));
}

} // namespace Orin
