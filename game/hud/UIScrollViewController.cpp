/*
 * Drives the strip of item buttons by index. Each per-button setter first passes its index through
 * IsValid, which may add buttons, then fetches the button with ButtonAt and forwards the call, so
 * an index out of range or a destroyed button ends the call early. UnlockAnimation stands apart:
 * it spans frames, works through handles and never adds buttons. Scrolling is handled through
 * components found below this object, and OnStart hooks a listener there that removes itself after
 * its first call.
 */
#include "game/hud/UIScrollViewController.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutFitter.h"
#include "platform/ui/RectPlacement.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiTweens.h"
#include "services/AnalyticsEventManager.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(UIScrollViewController,
                      [](auto& t) { t.Operation("AllowScrolling", &UIScrollViewController::AllowScrolling); })

namespace {
// Length of the overlay fade alone; the wait passed to UnlockAnimation is separate and does not
// stretch it.
constexpr float UNLOCK_FADE_SECONDS = 0.6f;
} // namespace

// More than a test: a true result means the slot exists, and getting there may have created
// buttons. It does not promise a live button, since a slot inside the strip passes even when its
// handle has become empty.
bool UIScrollViewController::IsValid(std::int32_t index) {
    if (index < 0 || index > MAX_BUTTON_QTY) return false;
    if (index < buttonCount()) return true;

    // Button 0 is the template for every copy, so an empty strip cannot grow and needs at least
    // that one button set beforehand.
    UIScrollViewButtonController* model = mButtons.empty() ? nullptr : mButtons[0].Get();
    if (!model) {
        Platform::LogError("UIScrollViewController on {0}: button 0 is not set; cannot add button {1}", Owner().Path(),
                           index);
        return false;
    }
    Platform::SceneObject& original = model->Owner();
    Platform::World& world = GetWorld();
    // Fills every gap up to the index: with 3 buttons, asking for index 5 adds copies at 3, 4 and
    // 5. If a copy fails, the ones added before it stay in the strip.
    for (std::int32_t i = buttonCount(); i <= index; ++i) {
        Platform::SceneObject* copy = world.Instantiate(original, original.Parent());
        auto* button = copy ? copy->Get<UIScrollViewButtonController>() : nullptr;
        if (!button) {
            Platform::LogError("UIScrollViewController on {0}: the copy of button 0 has no button controller",
                               Owner().Path());
            return false;
        }
        mButtons.emplace_back(button);
    }
    return true;
}

// Does no range check of its own, so IsValid must have accepted the index first; otherwise the
// vector is read out of bounds. Null means the slot's button no longer exists, which is logged
// here so that callers only have to return.
UIScrollViewButtonController* UIScrollViewController::ButtonAt(std::int32_t index) const {
    UIScrollViewButtonController* button = mButtons[static_cast<std::size_t>(index)].Get();
    if (!button) Platform::LogError("UIScrollViewController on {0}: button {1} is gone", Owner().Path(), index);
    return button;
}

void UIScrollViewController::InitButton(std::int32_t index, std::shared_ptr<const Platform::Sprite> sprite,
                                        std::function<void()> on_click_callback,
                                        std::function<void()> on_drag_callback) {
    if (!IsValid(index)) return;
    // The setters below add listeners, so without this clearing a button set up again for another
    // item would also run the callbacks of the previous one.
    RemoveButtonCallback(index, true, true);
    UIScrollViewButtonController* button = ButtonAt(index);
    if (!button) return;
    button->Owner().SetActive(true);
    button->SetSprite(std::move(sprite));
    // An empty callback is not added, which leaves the button without a run-time listener for that
    // event after the clearing above.
    if (on_click_callback) button->SetOnClickCallback(std::move(on_click_callback));
    if (on_drag_callback) button->SetOnBeginDragCallback(std::move(on_drag_callback));
}

void UIScrollViewController::RemoveButtonCallback(std::int32_t index, bool can_remove_on_click,
                                                  bool can_remove_on_drag) {
    if (!IsValid(index)) return;
    UIScrollViewButtonController* button = ButtonAt(index);
    if (!button) return;
    if (can_remove_on_click) button->RemoveOnClickCallback();
    if (can_remove_on_drag) button->RemoveOnBeginDragCallback();
}

void UIScrollViewController::SetButtonColor(std::int32_t index, const Platform::Color& color) {
    if (!IsValid(index)) return;
    if (UIScrollViewButtonController* button = ButtonAt(index)) button->SetColor(color);
}

// Hiding can also add buttons: on a strip of 3, switching off index 5 creates 3, 4 and 5 and then
// hides only 5.
void UIScrollViewController::SetButtonActive(std::int32_t index, bool is_active) {
    if (!IsValid(index)) return;
    if (UIScrollViewButtonController* button = ButtonAt(index)) button->Owner().SetActive(is_active);
}

void UIScrollViewController::SetButtonText(std::int32_t index, const std::string& str) {
    if (!IsValid(index)) return;
    if (UIScrollViewButtonController* button = ButtonAt(index)) button->SetText(str);
}

void UIScrollViewController::SetVideoButtonActive(std::int32_t index, bool is_enable) {
    if (!IsValid(index)) return;
    if (UIScrollViewButtonController* button = ButtonAt(index)) button->SetVideoButtonActive(is_enable);
}

void UIScrollViewController::SetStoreButtonActive(std::int32_t index, bool is_enable) {
    if (!IsValid(index)) return;
    if (UIScrollViewButtonController* button = ButtonAt(index)) button->SetStoreButtonActive(is_enable);
}

void UIScrollViewController::SetBangButtonActive(std::int32_t index, bool is_enable) {
    if (!IsValid(index)) return;
    if (UIScrollViewButtonController* button = ButtonAt(index)) button->SetBangButtonActive(is_enable);
}

void UIScrollViewController::SetOnClickVideoButtonCallback(std::int32_t index, std::function<void()> callback) {
    if (!IsValid(index)) return;
    UIScrollViewButtonController* button = ButtonAt(index);
    if (!button) return;
    // Clearing first keeps a single run-time listener, so calling this on every refresh does not
    // make one press run the callback several times. RemoveVideoButtonCallback clears without
    // setting a new one.
    button->RemoveOnClickVideoButtonCallback();
    button->SetOnClickVideoButtonCallback(std::move(callback));
}

void UIScrollViewController::SetOnClickStoreButtonCallback(std::int32_t index, std::function<void()> callback) {
    if (!IsValid(index)) return;
    UIScrollViewButtonController* button = ButtonAt(index);
    if (!button) return;
    button->RemoveOnClickStoreButtonCallback();
    button->SetOnClickStoreButtonCallback(std::move(callback));
}

void UIScrollViewController::RemoveVideoButtonCallback(std::int32_t index) {
    if (!IsValid(index)) return;
    if (UIScrollViewButtonController* button = ButtonAt(index)) button->RemoveOnClickVideoButtonCallback();
}

void UIScrollViewController::RemoveStoreButtonCallback(std::int32_t index) {
    if (!IsValid(index)) return;
    if (UIScrollViewButtonController* button = ButtonAt(index)) button->RemoveOnClickStoreButtonCallback();
}

void UIScrollViewController::NotEnoughMoney(std::int32_t index) {
    if (!IsValid(index)) return;
    if (UIScrollViewButtonController* button = ButtonAt(index)) button->NotEnoughMoney();
}

// Hides the price and bang badge, fades out the lock overlay, waits for the given seconds, then
// switches the overlay object and the price on again. The bang badge and mOnImage are left as the
// start of the routine set them.
Platform::Routine UIScrollViewController::UnlockAnimation(std::int32_t index, float seconds) {
    // Runs on the HUD controller, across frames: everything is read again through handles after each wait.
    const Platform::Handle<UIScrollViewController> self(this);
    // Tests the bounds directly instead of calling IsValid, so a wrong index is logged rather than
    // answered with new buttons.
    if (index < 0 || index >= buttonCount() || !mButtons[static_cast<std::size_t>(index)]) {
        Platform::LogError("UIScrollViewController on {0}: no button {1} to unlock", Owner().Path(), index);
        co_return;
    }
    const Platform::Handle<UIScrollViewButtonController> button = mButtons[static_cast<std::size_t>(index)];

    const bool storeOn = button->mStoreOverlay && button->mStoreOverlay->ActiveSelf();
    const bool videoOn = button->mVideoOverlay && button->mVideoOverlay->ActiveSelf();
    // Only an unambiguous state picks the icon: store alone or video alone. With both or neither
    // active, IconObject keeps its earlier value, which may be empty.
    if (storeOn && !videoOn) {
        IconObject = button->mStoreOverlay;
    } else if (!storeOn && videoOn) {
        IconObject = button->mVideoOverlay;
    }
    const Platform::Handle<Platform::Image> icon(IconObject ? IconObject->Get<Platform::Image>() : nullptr);

    if (button->mValue) button->mValue->SetActive(false);
    button->SetBangButtonActive(false);
    if (button->mOnImage) button->mOnImage->SetAlpha(0);

    // Without an icon there is nothing to fade; the rest of the animation still runs.
    if (icon) {
        // Once faded, the image gets its alpha back before its object is switched off, so the
        // overlay is opaque when it is next shown. Both handles are tested because the scene may
        // be gone by then.
        Platform::TweenAlpha(*icon, 0, UNLOCK_FADE_SECONDS).OnComplete([self, icon] {
            if (icon) icon->SetAlpha(1);
            if (self && self->IconObject) self->IconObject->SetActive(false);
        });
    }

    // A wait longer than the 0.6-second fade keeps the order intact: with 1 second, the overlay is
    // hidden at 0.6 and its object switched on again at 1.
    co_await Platform::WaitSeconds{seconds};

    if (self && self->IconObject) self->IconObject->SetActive(true);
    if (button && button->mValue) button->mValue->SetActive(true);
}

Platform::ScrollView* UIScrollViewController::FindScrollView() const {
    return Owner().GetInChildren<Platform::ScrollView>(true);
}

Platform::LayoutFitter* UIScrollViewController::FindLayoutFitter() const {
    return Owner().GetInChildren<Platform::LayoutFitter>(true);
}

// Scroll area and layout fitter are switched independently, so a missing one is logged and the
// other still follows the flag. Only switching off goes on to reset the content offsets, and that
// needs the scroll area.
void UIScrollViewController::AllowScrolling(bool allow) {
    Platform::ScrollView* scroll = FindScrollView();
    if (scroll) {
        scroll->SetEnabled(allow);
    } else {
        Platform::LogError("UIScrollViewController on {0}: no scroll area below the strip", Owner().Path());
    }
    if (Platform::LayoutFitter* fitter = FindLayoutFitter()) {
        fitter->SetEnabled(allow);
    } else {
        Platform::LogError("UIScrollViewController on {0}: no layout fitter below the strip", Owner().Path());
    }
    if (allow || !scroll) return;
    if (Platform::RectPlacement* content = scroll->ContentRect()) {
        content->SetOffsetMin({0, 0});
        content->SetOffsetMax({0, 0});
    }
}

void UIScrollViewController::OnStart() {
    Platform::ScrollView* scroll = FindScrollView();
    if (!scroll) {
        Platform::LogError("UIScrollViewController on {0}: no scroll area; scrolls are not reported", Owner().Path());
        return;
    }
    const Platform::Handle<UIScrollViewController> self(this);
    // The listener holds a handle instead of the bare pointer, so a scroll event arriving after
    // this component is destroyed does nothing. The returned id is kept because OnScroll needs it
    // to remove exactly this listener.
    mScrollListener = scroll->onValueChanged.AddListener([self](Platform::Vec2 pos) {
        if (self) self->OnScroll(pos);
    });
}

void UIScrollViewController::OnScroll(Platform::Vec2) {
    if (AnalyticsEventManager* analytics = AnalyticsEventManager::Inst()) {
        analytics->SendEventItemScroll();
    } else {
        Platform::LogError("UIScrollViewController on {0}: no analytics manager; the first scroll is not reported",
                           Owner().Path());
    }
    // Runs in both cases above, so a missing analytics manager is logged once and not on every
    // scroll movement.
    if (Platform::ScrollView* scroll = FindScrollView()) scroll->onValueChanged.RemoveListener(mScrollListener);
}

} // namespace Orin::Velmora
