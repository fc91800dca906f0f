/*
 * At creation each hook settles on one animator and registers a listener on it. The listener
 * passes matching state entries to the virtual OnStateEnter, where a subclass acts on the animator
 * that reported them.
 */
#include "kit/AnimationStateHooks.h"

#include "kit/EX_SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Orin::AnimationStateHooks {

VELMORA_REGISTER(DisableOnEnter)
VELMORA_REGISTER(InactiveOnEnter)

void AnimationStateHook::OnCreate() {
    // The found animator is stored in the field, so a configured one takes precedence.
    if (!animator) animator = Owner().Get<Platform::Animator>();
    Platform::Animator* target = animator.Get();
    if (!target) {
        Platform::LogError("{0} on '{1}': no animation controller to listen to", Type().Name(), Owner().Path());
        return;
    }
    if (!state.empty() && !target->HasState(state))
        Platform::LogError("{0} on '{1}': the controller has no state '{2}'; the hook never fires", Type().Name(),
                           Owner().Path(), state);
    // A name the controller lacks is still hashed and registered after the log above.
    const std::int32_t hash = state.empty() ? Platform::Animator::ANY_STATE : Platform::Animator::StringToHash(state);
    // The listener is dropped with this component.
    target->AddStateEnterListener(*this, hash, [this](Platform::Animator& entered, std::int32_t) {
        // Disabling the component does not remove the listener, so the enabled state is tested on
        // every event.
        if (Enabled()) OnStateEnter(entered);
    });
}

void InactiveOnEnter::OnStateEnter(Platform::Animator& entered) { EX_SceneObject::SetActiveSelf(entered, false); }

} // namespace Orin::AnimationStateHooks
