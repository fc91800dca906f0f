// Hooks on states of an animation controller: when the controller enters the state named `state` (any
// state when empty), switch the controller off or hide its object. The controller is `animator`, or the
// first one on this component's object when none is set.
#pragma once

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Orin::AnimationStateHooks {

class AnimationStateHook : public Platform::Behaviour {
    VELMORA_BASE(AnimationStateHook, Platform::Behaviour)

public:
    Platform::Handle<Platform::Animator> animator;
    std::string state;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("animator", animator);
        v("state", state);
    }

    void OnCreate() override;

protected:
    virtual void OnStateEnter(Platform::Animator& entered) = 0;
};

class DisableOnEnter : public AnimationStateHook {
    VELMORA_COMPONENT(DisableOnEnter, AnimationStateHook)

protected:
    void OnStateEnter(Platform::Animator& entered) override { entered.SetEnabled(false); }
};

class InactiveOnEnter : public AnimationStateHook {
    VELMORA_COMPONENT(InactiveOnEnter, AnimationStateHook)

protected:
    void OnStateEnter(Platform::Animator& entered) override;
};

} // namespace Orin::AnimationStateHooks
