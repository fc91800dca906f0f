// What a button's look components implement: the button hands itself over (Provider) and reports its
// entrance and every state change.
#pragma once

#include "kit/ButtonAnimationEvent.h"

namespace Orin {

class OrinButton;

class IOrinButtonEventHandler {
public:
    virtual ~IOrinButtonEventHandler() = default;
    virtual OrinButton* Provider() const = 0;
    virtual void SetProvider(OrinButton* button) = 0;
    /// The button enters in `state` (Idle or Disable).
    virtual void OnStartEnterAnim(ButtonAnimationEvent state) = 0;
    virtual void OnEventSend(ButtonAnimationEvent ev) = 0;
    /// ON or OFF from a toggle or radio.
    virtual void OnEventSend_ON_OFF(ButtonAnimationEvent ev) = 0;
};

} // namespace Orin
