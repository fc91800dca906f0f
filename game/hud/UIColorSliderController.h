// The HUD's colour panel: the smoothness and metallic sliders of the palette and the done button shared by
// every build phase, with its attention pulse.
#pragma once

#include <functional>
#include <string>

#include "kit/OrinButton.h"
#include "platform/core/Component.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Orin::Velmora {

class UIColorSliderController : public Platform::Behaviour {
    VELMORA_COMPONENT(UIColorSliderController, Platform::Behaviour)
public:
    void Initialize(std::function<void(float)> smoothness_callback, std::function<void(float)> metallic_callback);
    void SetDoneButtonActive(bool is_active);
    void SetOnClickDoneButtonCallback(std::function<void()> callback);
    void RemoveOnClickDoneButtonCallback();
    void SetDoneButtonText(const std::string& str);
    void AppealDoneButton();
    /// Scene set-up: the panel's widgets (scene data keeps them private).
    void SetWidgets(Platform::Slider* smoothness, Platform::Slider* metallic, OrinButton* done,
                    Platform::Text* doneText);

    OrinButton* DoneButton() const { return mDoneButton.Get(); }
    /// The running attention pulse of the done button (none at first).
    const Platform::Sequence& DoneAppealSeq() const { return mDoneAppealSeq; }
    void SetDoneAppealSeq(Platform::Sequence seq) { mDoneAppealSeq = std::move(seq); }

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("mSmoothnessSlider", mSmoothnessSlider);
        v("mMetallicSlider", mMetallicSlider);
        v("mDoneButton", mDoneButton);
        v("mDoneButtonText", mDoneButtonText);
    }

private:
    Platform::Handle<Platform::Slider> mSmoothnessSlider;
    Platform::Handle<Platform::Slider> mMetallicSlider;
    Platform::Handle<OrinButton> mDoneButton;
    Platform::Handle<Platform::Text> mDoneButtonText;
    Platform::Sequence mDoneAppealSeq;
};

} // namespace Orin::Velmora
