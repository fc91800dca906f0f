// The kit's button: a small state machine driven by the HUD's pointer events. It reports every state
// change to the look components on its object (IOrinButtonEventHandler, in component order) and fires
// onClick on a release after a press, onBeginDragEvent when a drag begins on it. A disabled component is
// the disabled button: it ignores the pointer and shows the Disable look.
#pragma once

#include <vector>

#include "kit/ButtonAnimationEvent.h"
#include "kit/IOrinButtonEventHandler.h"
#include "kit/OrinButton_ExtraFunction.h"
#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiEvent.h"

namespace Orin {

class OrinButton : public Platform::Behaviour,
                   public Platform::IPointerEntered,
                   public Platform::IPointerLeft,
                   public Platform::IPointerPressed,
                   public Platform::IPointerReleased,
                   public Platform::IDragBegan,
                   public Platform::IDragging,
                   public Platform::IDragEnded {
    VELMORA_COMPONENT(OrinButton, Platform::Behaviour)
public:
    /// How long the Click look stays after a click.
    enum class EnClickKeep : std::int32_t {
        Lv0_マウスExitで解除 = 0, // until the pointer leaves
        Lv1_再Hoverで解除 = 1,    // until the pointer enters again
        Lv2_再Downで解除 = 2,     // until the next press
    };

    EnClickKeep ClickKeep = EnClickKeep::Lv1_再Hoverで解除;
    ButtonAnimationEvent state = ButtonAnimationEvent::First;
    /// The first extra function on this object, or none (set by Init).
    Platform::Handle<OrinButton_ExtraFunction> extraFunction;
    Platform::UiEvent<> onClick;
    Platform::UiEvent<> onBeginDragEvent;
    /// The look components on this object, in component order (set by Init).
    std::vector<Platform::Handle<Platform::Component>> eventHandler;
    /// While set, being enabled does not start the entrance (a group shows its buttons one by one).
    bool requiredDelay = false;
    bool inited = false;

    /// Once: collects the look components and the extra function and hands them this button.
    void Init();
    /// Idle when enabled, Disable otherwise; every look snaps to First and animates to that state.
    void StartEnterAnim();
    void SendEvent_ON_OFF(bool flg);
    void SetRequireDelay(bool flg) { requiredDelay = flg; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnPointerEntered(const Platform::PointerEvent& e) override;
    void OnPointerLeft(const Platform::PointerEvent& e) override;
    void OnPointerPressed(const Platform::PointerEvent& e) override;
    void OnPointerReleased(const Platform::PointerEvent& e) override;
    void OnDragBegan(const Platform::PointerEvent& e) override;
    void OnDragging(const Platform::PointerEvent&) override {}
    void OnDragEnded(const Platform::PointerEvent& e) override;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("ClickKeep", ClickKeep);
        v("state", state);
        v("onClick", onClick);
        v("onBeginDragEvent", onBeginDragEvent);
        v("requiredDelay", requiredDelay);
    }

private:
    bool interactive() const { return Enabled(); }
    void SetState(ButtonAnimationEvent s);
    /// Calls `fn` on every look component still there.
    template <class Fn>
    void ForEachHandler(Fn&& fn);
};

VELMORA_ENUM_NAMES(OrinButton::EnClickKeep, {0, "Lv0_マウスExitで解除"}, {1, "Lv1_再Hoverで解除"},
                   {2, "Lv2_再Downで解除"})

} // namespace Orin
