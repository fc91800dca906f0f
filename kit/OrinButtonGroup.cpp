/*
 * Gathers the buttons below its object at creation, then either initialises them all at once or
 * hides them for a coroutine to reveal in turn.
 */
#include "kit/OrinButtonGroup.h"

#include "kit/EX_SceneObject.h"
#include "kit/OrinButton.h"
#include "platform/core/SceneObject.h"

namespace Orin {

VELMORA_REGISTER(OrinButtonGroup)

void OrinButtonGroup::OnCreate() {
    buttons.clear();
    for (OrinButton* b : Owner().GetAllInChildren<OrinButton>(true)) buttons.emplace_back(b);
    if (eachDelayEnter <= 0) {
        for (const auto& b : buttons)
            if (b) b->Init();
        return;
    }
    for (const auto& b : buttons) {
        if (!b) continue;
        b->Init();
        b->SetRequireDelay(true);
        EX_SceneObject::SetActiveSelf(*b, false);
    }
    // A task: hiding the group pauses nothing, only destroying it ends the entrance.
    StartTask(Co_DelayedEnter());
}

Platform::Routine OrinButtonGroup::Co_DelayedEnter() {
    co_await Platform::Delay{firstDelay};
    // A copy, because `buttons` is public and changing it during a suspension would invalidate the
    // loop's iterators.
    const std::vector<Platform::Handle<OrinButton>> list = buttons;
    for (const auto& handle : list) {
        if (OrinButton* b = handle.Get()) {
            b->SetRequireDelay(true);
            EX_SceneObject::SetActiveSelf(*b, true);
            // Activation can run code that destroys the button, so the handle is resolved again.
            if (OrinButton* still = handle.Get()) {
                still->StartEnterAnim();
                still->SetRequireDelay(false);
            }
        }
        // Delays of 200 and 50 show buttons at 200, 250 and 300 ms; a dead handle still takes up
        // its slot.
        co_await Platform::Delay{eachDelayEnter};
    }
}

} // namespace Orin
