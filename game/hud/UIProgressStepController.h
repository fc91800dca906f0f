// One marker of the HUD's step indicator: a not-started, an in-progress and a done look, of which only the
// current one is shown (scale 1; the others scale 0).
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Enum.h"
#include "platform/core/SceneObject.h"

namespace Orin::Velmora {

class UIProgressStepController : public Platform::Behaviour {
    VELMORA_COMPONENT(UIProgressStepController, Platform::Behaviour)
public:
    enum class State : std::int32_t {
        NotStarted = 0,
        Progress = 1,
        Done = 2,
        Max = 3,
        None = -1,
    };

    /// The not-started look at once.
    void Initialize();
    /// Not started → in progress → done; nothing after that.
    void Progress();

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("mProgressObj", mProgressObj);
        v("mNotStartedObj", mNotStartedObj);
        v("mDoneObj", mDoneObj);
        v("mState", mState);
    }

private:
    /// Seconds a look takes to grow or shrink.
    static constexpr float STEP_SCALE_SECONDS = 0.5f;

    void ScaleNow(const Platform::Handle<Platform::SceneObject>& look, const char* name, float scale);
    void ScaleTo(const Platform::Handle<Platform::SceneObject>& look, const char* name, float scale);

    Platform::Handle<Platform::SceneObject> mProgressObj;
    Platform::Handle<Platform::SceneObject> mNotStartedObj;
    Platform::Handle<Platform::SceneObject> mDoneObj;
    State mState = State::NotStarted;
};

VELMORA_ENUM_NAMES(UIProgressStepController::State, {0, "NotStarted"}, {1, "Progress"}, {2, "Done"}, {3, "Max"},
                   {-1, "None"})

} // namespace Orin::Velmora
