/*
 * Turns pointer and enable notifications into a button state and passes changes on to the looks
 * collected by Init. SetState stores the new state before telling the looks, so one that asks the
 * button back sees the current value. A plain click goes through Hover, Down and Click; a drag
 * replaces Down with Cancel, so the release that follows is no click.
 */
#include "kit/OrinButton.h"

#include "platform/core/SceneObject.h"

namespace Orin {

using Platform::PointerEvent;

VELMORA_REGISTER_WITH(OrinButton, [](auto& t) {
    t.Operation("Init", &OrinButton::Init);
    t.Operation("StartEnterAnim", &OrinButton::StartEnterAnim);
    t.Operation("SendEvent_ON_OFF", &OrinButton::SendEvent_ON_OFF);
    t.Operation("SetRequireDelay", &OrinButton::SetRequireDelay);
})

template <class Fn>
void OrinButton::ForEachHandler(Fn&& fn) {
    // A copy: a look may remove components while it reacts.
    const std::vector<Platform::Handle<Platform::Component>> handlers = eventHandler;
    // A look that has been destroyed yields null from its handle, the cast keeps it null, and it
    // is skipped.
    for (const auto& h : handlers)
        if (auto* look = dynamic_cast<IOrinButtonEventHandler*>(h.Get())) fn(*look);
}

void OrinButton::Init() {
    if (inited) return;
    // Set before the looks are told, so a look that calls back into Init returns at once and the
    // list is not rebuilt during the round.
    inited = true;
    eventHandler.clear();
    extraFunction.Reset();
    const Platform::SceneObject& o = Owner();
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        Platform::Component* c = o.ComponentAt(i);
        if (c->IsDestroyPending()) continue;
        if (dynamic_cast<IOrinButtonEventHandler*>(c)) eventHandler.emplace_back(c);
        if (auto* extra = dynamic_cast<OrinButton_ExtraFunction*>(c); extra && !extraFunction) extraFunction = extra;
    }
    ForEachHandler([this](IOrinButtonEventHandler& look) { look.SetProvider(this); });
}

void OrinButton::StartEnterAnim() {
    if (!inited) Init();
    state = interactive() ? ButtonAnimationEvent::Idle : ButtonAnimationEvent::Disable;
    // Copied so that every look gets the same entry state, even if one of them changes the button
    // while reacting.
    const ButtonAnimationEvent s = state;
    ForEachHandler([s](IOrinButtonEventHandler& look) { look.OnStartEnterAnim(s); });
}

// ON and OFF are only passed on; the button's own state stays as it is.
void OrinButton::SendEvent_ON_OFF(bool flg) {
    const ButtonAnimationEvent ev = flg ? ButtonAnimationEvent::ON : ButtonAnimationEvent::OFF;
    ForEachHandler([ev](IOrinButtonEventHandler& look) { look.OnEventSend_ON_OFF(ev); });
}

void OrinButton::SetState(ButtonAnimationEvent s) {
    state = s;
    ForEachHandler([s](IOrinButtonEventHandler& look) { look.OnEventSend(s); });
}

void OrinButton::OnCreate() {
    Init();
    // A button created switched off gets no enable notification: show Disable now.
    if (!Enabled()) StartEnterAnim();
}

void OrinButton::OnEnable() {
    // With the delay set, the old state remains until someone calls StartEnterAnim. Disabling
    // ignores the flag.
    if (!requiredDelay) StartEnterAnim();
}

void OrinButton::OnDisable() { StartEnterAnim(); }

void OrinButton::OnPointerEntered(const PointerEvent&) {
    if (!interactive()) return;
    // After a click, leaving and entering again gives Hover with Lv1, while Lv2 stays in Click
    // until the next press.
    if (state == ButtonAnimationEvent::Click && ClickKeep == EnClickKeep::Lv2_再Downで解除) return;
    if (state == ButtonAnimationEvent::Click || state == ButtonAnimationEvent::Idle)
        SetState(ButtonAnimationEvent::Hover);
}

void OrinButton::OnPointerPressed(const PointerEvent&) {
    if (!interactive()) return;
    SetState(ButtonAnimationEvent::Down);
}

void OrinButton::OnPointerReleased(const PointerEvent&) {
    // Only a press still in Down counts: leaving the button has made it Idle and a drag has made
    // it Cancel.
    if (!interactive() || state != ButtonAnimationEvent::Down) return;
    SetState(ButtonAnimationEvent::Click);
    // A click handler may destroy this button, so no member is touched afterwards until the handle
    // confirms it still exists.
    const Platform::Handle<OrinButton> self(this);
    onClick.Invoke();
    if (!self) return; // a handler replaced the scene
    if (OrinButton_ExtraFunction* extra = extraFunction.Get()) extra->OnClick();
}

void OrinButton::OnDragBegan(const PointerEvent&) {
    if (!interactive()) return;
    SetState(ButtonAnimationEvent::Cancel);
    onBeginDragEvent.Invoke();
}

void OrinButton::OnDragEnded(const PointerEvent&) {
    // If the state has moved on during the drag, for example to Disable, the end of the drag must
    // not bring back Idle.
    if (state != ButtonAnimationEvent::Cancel) return;
    SetState(ButtonAnimationEvent::Idle);
}

void OrinButton::OnPointerLeft(const PointerEvent&) {
    if (!interactive()) return;
    // A drag that leaves the button keeps Cancel, and OnDragEnded resets it.
    if (state == ButtonAnimationEvent::Cancel) return;
    if (state == ButtonAnimationEvent::Click && ClickKeep != EnClickKeep::Lv0_マウスExitで解除) return;
    SetState(ButtonAnimationEvent::Idle);
}

} // namespace Orin
