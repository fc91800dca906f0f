// The tutorial hand: a looping drag gesture (fade in, slide, fade out, pause) shown at the start of part
// placement for the tutorial vehicles, stopped once a part is placed.
#pragma once

#include "kit/SceneSingleton.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Image.h"

namespace Orin {

class HandTutorial : public SceneSingleton<HandTutorial> {
    VELMORA_COMPONENT(HandTutorial, SceneSingleton<HandTutorial>)
public:
    static constexpr float FADE_SEC = 0.2f;
    static constexpr float MOVE_SEC = 1.5f;
    static constexpr float PAUSE_SEC = 1.0f;
    static constexpr Platform::Vec3 MOVE_TO{110, 740, 0};

    /// The screen-space placement of the hand picture; it slides from where it starts.
    Platform::Handle<Platform::SceneObject> handTransform;
    /// The hand picture, whose alpha fades in and out.
    Platform::Handle<Platform::Image> handImage;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("handTransform", handTransform);
        v("handImage", handImage);
    }

    /// Stops the gesture where it is and hides the hand's object.
    void Stop();
    /// The running gesture (inactive once stopped).
    const Platform::Sequence& Gesture() const { return sec; }

    void OnStart() override;

protected:
    void OnSingletonAwake() override {}

private:
    Platform::Sequence sec;
};

} // namespace Orin
