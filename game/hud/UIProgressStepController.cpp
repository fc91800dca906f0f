/*
 * Shows one step marker as one of three stacked looks, choosing between them by scale: the current
 * look stands at 1 and the others at 0. Initialize sets the scales at once, and each Progress call
 * then tweens one look out and the next in. The state only moves forward, from not started through
 * in progress to done, until Initialize resets it.
 */
#include "game/hud/UIProgressStepController.h"

#include "platform/core/Log.h"
#include "platform/tween/PlacementTweens.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(UIProgressStepController, [](auto& t) {
    t.Operation("Initialize", &UIProgressStepController::Initialize);
    t.Operation("Progress", &UIProgressStepController::Progress);
})

void UIProgressStepController::Initialize() {
    ScaleNow(mNotStartedObj, "mNotStartedObj", 1);
    ScaleNow(mProgressObj, "mProgressObj", 0);
    ScaleNow(mDoneObj, "mDoneObj", 0);
    mState = State::NotStarted;
}

void UIProgressStepController::Progress() {
    switch (mState) {
    case State::Progress:
        ScaleTo(mProgressObj, "mProgressObj", 0);
        ScaleTo(mDoneObj, "mDoneObj", 1);
        // The state changes at once, without waiting for the tweens, and also when a look is not
        // set, so the step order never depends on the visuals.
        mState = State::Done;
        break;
    case State::NotStarted:
        ScaleTo(mNotStartedObj, "mNotStartedObj", 0);
        ScaleTo(mProgressObj, "mProgressObj", 1);
        mState = State::Progress;
        break;
    // A finished marker ignores further calls: the first starts it, the second completes it, a
    // third does nothing.
    default:
        break;
    }
}

void UIProgressStepController::ScaleNow(const Platform::Handle<Platform::SceneObject>& look, const char* name,
                                        float scale) {
    if (Platform::SceneObject* object = look.Get()) {
        object->Place().SetLocalScale({scale, scale, scale});
        return;
    }
    Platform::LogError("UIProgressStepController on {0}: {1} is not set", Owner().Path(), name);
}

void UIProgressStepController::ScaleTo(const Platform::Handle<Platform::SceneObject>& look, const char* name,
                                       float scale) {
    if (Platform::SceneObject* object = look.Get()) {
        Platform::TweenLocalScale(object->Place(), scale, STEP_SCALE_SECONDS);
        return;
    }
    Platform::LogError("UIProgressStepController on {0}: {1} is not set", Owner().Path(), name);
}

} // namespace Orin::Velmora
