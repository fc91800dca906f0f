// A button look that plays the animation player's state named after each state or event ("Idle", "Down",
// "ON", ...), for the members in its mask only.
#pragma once

#include "kit/IOrinButtonEventHandler.h"
#include "kit/OrinButton.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Component.h"

namespace Orin {

class OrinButtonStateAnimation : public Platform::Behaviour, public IOrinButtonEventHandler {
    VELMORA_COMPONENT(OrinButtonStateAnimation, Platform::Behaviour)
public:
    /// The player; empty means the first one on this object.
    Platform::Handle<Platform::AnimationPlayer> animationPlayer;
    /// The states and events this look plays; others are ignored.
    ButtonAnimationEvent ButtonAnimationEvents = ButtonAnimationEvent::First | ButtonAnimationEvent::Idle |
                                                 ButtonAnimationEvent::Hover | ButtonAnimationEvent::Down |
                                                 ButtonAnimationEvent::Cancel | ButtonAnimationEvent::Click |
                                                 ButtonAnimationEvent::Disable;

    /// Plays the state named after `ev` unless `ev` has a bit outside the mask.
    void Play(ButtonAnimationEvent ev);

    OrinButton* Provider() const override { return mProvider.Get(); }
    void SetProvider(OrinButton* button) override { mProvider = button; }
    void OnStartEnterAnim(ButtonAnimationEvent state) override {
        Play(ButtonAnimationEvent::First);
        Play(state);
    }
    void OnEventSend(ButtonAnimationEvent ev) override { Play(ev); }
    void OnEventSend_ON_OFF(ButtonAnimationEvent ev) override { Play(ev); }

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("animationPlayer", animationPlayer);
        v("ButtonAnimationEvents", ButtonAnimationEvents);
    }

private:
    Platform::Handle<OrinButton> mProvider;
};

} // namespace Orin
