/*
 * Plays the animation state named after a button event, if the event is within the mask and a
 * player can be found.
 */
#include "kit/OrinButtonStateAnimation.h"

#include "kit/OrinButton.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Orin {

VELMORA_REGISTER(OrinButtonStateAnimation)

void OrinButtonStateAnimation::Play(ButtonAnimationEvent ev) {
    if (!IsWithin(ev, ButtonAnimationEvents)) return;
    Platform::AnimationPlayer* player = animationPlayer.Get();
    // Looked up on each call and not stored, so a player added later is still found.
    if (!player) player = Owner().Get<Platform::AnimationPlayer>();
    if (!player) {
        Platform::LogError("OrinButtonStateAnimation: '{0}' has no AnimationPlayer to play '{1}'", Owner().Path(), ev);
        return;
    }
    const std::string_view name = Platform::EnumName(ev);
    if (!name.empty()) player->Play(name);
}

} // namespace Orin
