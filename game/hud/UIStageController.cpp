/*
 * Writes the stage number into the HUD label, so a value of 7 reads "DAY 7"; without a label it
 * changes nothing and logs the number that could not be shown.
 */
#include "game/hud/UIStageController.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(UIStageController,
                      [](auto& t) { t.Operation("SetStageValue", &UIStageController::SetStageValue); })

void UIStageController::SetStageValue(std::int32_t value) {
    if (Platform::Text* text = mText.Get()) {
        text->SetText(Platform::Format("DAY {0}", value));
        return;
    }
    Platform::LogError("UIStageController on {0}: mText is not set; stage {1} is not shown", Owner().Path(), value);
}

} // namespace Orin::Velmora
