// The HUD's scroll selector: a strip of item buttons addressed by index. It grows on demand by copying
// button 0, shows what it is told, reports presses and drag starts to the given callbacks, and plays the
// unlock animation, the not-enough-money flash and the snap-back when scrolling is switched off.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/hud/UIScrollViewButtonController.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiEvent.h"

namespace Platform {
class ScrollView;
class LayoutFitter;
} // namespace Platform

namespace Orin::Velmora {

class UIScrollViewController : public Platform::Behaviour {
    VELMORA_COMPONENT(UIScrollViewController, Platform::Behaviour)
public:
    /// The highest index the strip accepts: at most 26 buttons.
    static constexpr std::int32_t MAX_BUTTON_QTY = 25;

    /// The lock overlay the most recent unlock animation faded out; kept between animations.
    Platform::Handle<Platform::SceneObject> IconObject;

    std::int32_t buttonCount() const { return static_cast<std::int32_t>(mButtons.size()); }
    /// Button `index` as it stands (null outside the strip); read by the autoplay bot.
    UIScrollViewButtonController* Button(std::int32_t index) const {
        return index >= 0 && index < buttonCount() ? mButtons[static_cast<std::size_t>(index)].Get() : nullptr;
    }

    /// False for indexes outside 0..MAX_BUTTON_QTY; otherwise grows the strip so `index` exists.
    bool IsValid(std::int32_t index);
    /// Clears the button's run-time item callbacks, shows it, sets its icon and adds the given callbacks.
    void InitButton(std::int32_t index, std::shared_ptr<const Platform::Sprite> sprite,
                    std::function<void()> on_click_callback, std::function<void()> on_drag_callback);
    void RemoveButtonCallback(std::int32_t index, bool can_remove_on_click, bool can_remove_on_drag);
    void SetButtonColor(std::int32_t index, const Platform::Color& color);
    void SetButtonActive(std::int32_t index, bool is_active);
    void SetButtonText(std::int32_t index, const std::string& str);
    void SetVideoButtonActive(std::int32_t index, bool is_enable);
    void SetStoreButtonActive(std::int32_t index, bool is_enable);
    void SetBangButtonActive(std::int32_t index, bool is_enable);
    /// Replaces the badge's run-time click listeners by `callback`.
    void SetOnClickVideoButtonCallback(std::int32_t index, std::function<void()> callback);
    void SetOnClickStoreButtonCallback(std::int32_t index, std::function<void()> callback);
    void RemoveVideoButtonCallback(std::int32_t index);
    void RemoveStoreButtonCallback(std::int32_t index);
    /// The unlock routine of button `index`, not yet started: the caller hosts it.
    Platform::Routine UnlockAnimation(std::int32_t index, float seconds);
    void NotEnoughMoney(std::int32_t index);
    /// Switches scrolling on or off; off snaps the content back to the strip's start.
    void AllowScrolling(bool allow);
    /// The scroll area's value-changed handler: reports the first scroll once, then unsubscribes.
    void OnScroll(Platform::Vec2 pos);

    void OnStart() override;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("mButtons", mButtons);
        v("IconObject", IconObject);
    }

private:
    UIScrollViewButtonController* ButtonAt(std::int32_t index) const;
    Platform::ScrollView* FindScrollView() const;
    Platform::LayoutFitter* FindLayoutFitter() const;

    std::vector<Platform::Handle<UIScrollViewButtonController>> mButtons;
    Platform::UiListenerId mScrollListener = 0;
};

} // namespace Orin::Velmora
