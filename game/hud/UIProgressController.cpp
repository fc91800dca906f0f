/*
 * Builds a row of step markers by copying a template, then walks an index along it. Initialize
 * must succeed before AdvanceProgress has anything to move: each failed check leaves the list
 * empty, and AdvanceProgress then logs and returns. Each marker keeps its own state, so this class
 * only decides which marker receives the next Progress call.
 */
#include "game/hud/UIProgressController.h"

#include <cstdint>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(UIProgressController, [](auto& t) {
    t.Operation("Initialize", &UIProgressController::Initialize);
    t.Operation("AdvanceProgress", &UIProgressController::AdvanceProgress);
})

void UIProgressController::Initialize(std::int32_t step_count) {
    mControllerList.clear();
    mProgressCount = 0;
    Platform::SceneObject* base = mStepBaseObj.Get();
    Platform::SceneObject* parent = mStepParentTran.Get();
    if (!base || !parent) {
        Platform::LogError("UIProgressController on {0}: mStepBaseObj and mStepParentTran must be set; no markers",
                           Owner().Path());
        return;
    }
    // Checked once on the template so that the loop can use each copy's controller without a null
    // test.
    if (!base->Get<UIProgressStepController>()) {
        Platform::LogError("UIProgressController on {0}: the template {1} has no UIProgressStepController; no markers",
                           Owner().Path(), base->Path());
        return;
    }
    // Besides refusing a meaningless count, this guarantees that front() below has a marker to
    // return.
    if (step_count < 1) {
        Platform::LogError("UIProgressController on {0}: {1} steps asked for; no markers", Owner().Path(), step_count);
        base->SetActive(false);
        return;
    }
    for (std::int32_t i = 0; i < step_count; ++i) {
        Platform::SceneObject* copy = GetWorld().Instantiate(*base, parent);
        UIProgressStepController* marker = copy->Get<UIProgressStepController>();
        // The template may already be hidden by an earlier Initialize, so each copy is switched on
        // explicitly.
        copy->SetActive(true);
        marker->Initialize();
        mControllerList.emplace_back(marker);
    }
    base->SetActive(false);
    mControllerList.front()->Progress();
}

void UIProgressController::AdvanceProgress() {
    // Past the last marker there is no next one: the indicator stays as it is.
    const auto count = static_cast<std::int64_t>(mControllerList.size());
    // With three markers the index goes 0, 1, 2, and a further call stops at 2 + 1 >= 3. The sum
    // is done in 64 bits so that the largest int32 index cannot overflow.
    if (mProgressCount < 0 || std::int64_t{mProgressCount} + 1 >= count) {
        Platform::LogError("UIProgressController on {0}: no step after step {1} of {2}; the indicator stays",
                           Owner().Path(), mProgressCount, mControllerList.size());
        return;
    }
    if (UIProgressStepController* current = MarkerAt(mProgressCount)) current->Progress();
    ++mProgressCount;
    if (UIProgressStepController* marker = MarkerAt(mProgressCount)) marker->Progress();
}

// Does no range check of its own: the caller must pass an index inside the list, as
// AdvanceProgress does with its test.
UIProgressStepController* UIProgressController::MarkerAt(std::int32_t index) const {
    UIProgressStepController* marker = mControllerList[static_cast<std::size_t>(index)].Get();
    if (!marker) Platform::LogError("UIProgressController on {0}: marker {1} is gone", Owner().Path(), index);
    return marker;
}

} // namespace Orin::Velmora
