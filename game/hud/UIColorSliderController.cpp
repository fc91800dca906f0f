/*
 * Wires the two finish sliders and runs the done button that the build phases share. Setting a
 * handler clears the widget's listeners first, so the latest caller replaces the one before.
 * AppealDoneButton stores its pulse in mDoneAppealSeq, where SetDoneButtonActive(false) finds it
 * to stop it. Showing, wiring or pulsing a missing done button logs an error and returns, while
 * missing sliders or text are passed over silently.
 */
#include "game/hud/UIColorSliderController.h"

#include "game/hud/InGameUIManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(UIColorSliderController, [](auto& t) {
    t.Operation("SetDoneButtonActive", &UIColorSliderController::SetDoneButtonActive);
    t.Operation("AppealDoneButton", &UIColorSliderController::AppealDoneButton);
    t.Operation("RemoveOnClickDoneButtonCallback", &UIColorSliderController::RemoveOnClickDoneButtonCallback);
})

void UIColorSliderController::Initialize(std::function<void(float)> smoothness_callback,
                                         std::function<void(float)> metallic_callback) {
    if (Platform::Slider* slider = mSmoothnessSlider.Get()) {
        slider->onValueChanged.RemoveAllListeners();
        slider->onValueChanged.AddListener(std::move(smoothness_callback));
    }
    // Checked apart from the smoothness slider, so a panel with just one of them still gets that
    // one wired.
    if (Platform::Slider* slider = mMetallicSlider.Get()) {
        slider->onValueChanged.RemoveAllListeners();
        slider->onValueChanged.AddListener(std::move(metallic_callback));
    }
}

void UIColorSliderController::SetWidgets(Platform::Slider* smoothness, Platform::Slider* metallic, OrinButton* done,
                                         Platform::Text* doneText) {
    mSmoothnessSlider = smoothness;
    mMetallicSlider = metallic;
    mDoneButton = done;
    mDoneButtonText = doneText;
}

void UIColorSliderController::SetDoneButtonActive(bool is_active) {
    // Comes before the button check, so an active pulse is stopped even when the button handle is
    // empty.
    if (!is_active && mDoneAppealSeq.IsActive()) {
        // Back to the button's resting look before the pulse goes.
        mDoneAppealSeq.Rewind(false);
        mDoneAppealSeq.Kill();
    }
    OrinButton* button = mDoneButton.Get();
    if (!button) {
        Platform::LogError("UIColorSliderController on {0}: mDoneButton is not set", Owner().Path());
        return;
    }
    if (button->Owner().ActiveSelf() != is_active) button->Owner().SetActive(is_active);
}

void UIColorSliderController::SetOnClickDoneButtonCallback(std::function<void()> callback) {
    OrinButton* button = mDoneButton.Get();
    if (!button) {
        Platform::LogError("UIColorSliderController on {0}: mDoneButton is not set; the handler is dropped",
                           Owner().Path());
        return;
    }
    // Without the clear, one press would also run the handler an earlier phase left behind.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(callback));
}

void UIColorSliderController::RemoveOnClickDoneButtonCallback() {
    if (OrinButton* button = mDoneButton.Get()) button->onClick.RemoveAllListeners();
}

void UIColorSliderController::SetDoneButtonText(const std::string& str) {
    if (Platform::Text* text = mDoneButtonText.Get()) text->SetText(str);
}

void UIColorSliderController::AppealDoneButton() {
    OrinButton* button = mDoneButton.Get();
    if (!button) {
        Platform::LogError("UIColorSliderController on {0}: mDoneButton is not set; no pulse", Owner().Path());
        return;
    }
    // The pulse is endless, so it is kept for hiding the button to end it; false leaves the
    // button's colour untinted.
    mDoneAppealSeq = InGameUIManager::Appeal(*button, false);
}

} // namespace Orin::Velmora
