/*
 * Checks that the stage label shows the number in full after "DAY" and that a controller without a
 * label logs the number instead.
 */
#include <gtest/gtest.h>

#include "game/hud/UIStageController.h"
#include "platform/ui/Text.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::Velmora::UIStageController;

namespace {

TEST(StageLabel, ShowsDayAndTheStageNumber) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("Stage", R"({"objects": [{"name": "Stage", "rect": {},
      "components": [{"type": "Text"}, {"type": "UIStageController", "mText": 1}], "id": 1}]})"));
    auto* stage = t.FindComponent<UIStageController>("Stage");
    // The number is neither padded nor grouped, as 100000 shows. The label and the controller sit
    // on one object here, so mText refers to the controller's own object.
    const std::pair<std::int32_t, const char*> cases[] = {{12, "DAY 12"}, {1, "DAY 1"}, {100000, "DAY 100000"}};
    for (const auto& [value, text] : cases) {
        stage->SetStageValue(value);
        EXPECT_EQ(t.FindComponent<Text>("Stage")->text, text);
    }
}

TEST(StageLabel, WithoutItsTextItLogs) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene(
        "Stage", R"({"objects": [{"name": "Stage", "rect": {}, "components": [{"type": "UIStageController"}]}]})"));
    t.FindComponent<UIStageController>("Stage")->SetStageValue(3);
    EXPECT_TRUE(t.Logged("UIStageController on Stage: mText is not set; stage 3 is not shown"));
}

} // namespace
