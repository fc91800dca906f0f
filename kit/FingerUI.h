// The finger cursor of screen recordings: follows the pointer, tilts and shows a press circle while the
// pointer is held. Shown only in the Capture game mode; the end screens fade it out.
#pragma once

#include "kit/SceneSingleton.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace Orin {

class FingerUI : public SceneSingleton<FingerUI> {
    VELMORA_COMPONENT(FingerUI, SceneSingleton<FingerUI>)
public:
    static constexpr float PRESSED_TILT_RAD = 0.5235988f;
    static constexpr float TILT_FACTOR = 0.2f;
    static constexpr float PRESSED_CIRCLE_ALPHA = 0.5f;
    static constexpr float CIRCLE_FACTOR = 0.1f;
    static constexpr float FADE_OUT_SEC = 1.0f;

    /// The whole cursor, moved to the pointer.
    Platform::Handle<Platform::SceneObject> viewTf;
    /// The finger, tilted while pressed.
    Platform::Handle<Platform::SceneObject> fingerTf;
    /// The press circle, whose alpha follows the press.
    Platform::Handle<Platform::Image> circle;
    /// The finger picture, faded out by FadeOut.
    Platform::Handle<Platform::Image> finger;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("viewTf", viewTf);
        v("fingerTf", fingerTf);
        v("circle", circle);
        v("finger", finger);
    }

    /// Freezes the cursor where it is and fades the finger out; only the first call does anything.
    void FadeOut();

    void OnStart() override;
    void OnLateUpdate() override;

protected:
    void OnSingletonAwake() override {}
};

} // namespace Orin
