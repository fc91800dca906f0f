// The HUD's step indicator: a row of markers built from a template for the level's steps, moved forward
// one step at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "game/hud/UIProgressStepController.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace Orin::Velmora {

class UIProgressController : public Platform::Behaviour {
    VELMORA_COMPONENT(UIProgressController, Platform::Behaviour)
public:
    /// Builds `step_count` markers from the template (earlier ones stay) and puts the first in progress.
    void Initialize(std::int32_t step_count);
    /// The current marker done, the next in progress; the last marker is never done.
    void AdvanceProgress();

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("mStepParentTran", mStepParentTran);
        v("mStepBaseObj", mStepBaseObj);
        v("mControllerList", mControllerList);
        v("mProgressCount", mProgressCount);
    }

private:
    /// The marker at `index`, or null (logged) when there is none.
    UIProgressStepController* MarkerAt(std::int32_t index) const;

    Platform::Handle<Platform::SceneObject> mStepParentTran;
    /// The template marker; carries a UIProgressStepController.
    Platform::Handle<Platform::SceneObject> mStepBaseObj;
    std::vector<Platform::Handle<UIProgressStepController>> mControllerList;
    /// The marker in progress.
    std::int32_t mProgressCount = 0;
};

} // namespace Orin::Velmora
