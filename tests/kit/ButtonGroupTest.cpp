/*
 * Tests how a button group brings in its buttons over time. Each test loads the same small canvas
 * with three buttons, varying the two delays, and watches when the buttons become active and reach
 * their idle state.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/OrinButton.h"
#include "kit/OrinButtonGroup.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::ButtonAnimationEvent;
using Orin::OrinButton;

namespace {

// Both delays are in milliseconds: 300 is expected to show the first button at 0.3 s.
std::string GroupScene(int firstDelay, int eachDelay) {
    std::string buttons;
    for (int i = 0; i < 3; ++i) {
        if (i) buttons += ", ";
        buttons += R"({"name": "B)" + std::to_string(i) + R"(", "rect": {"sizeDelta": [200, 100]},
                      "components": [{"type": "Image"}, {"type": "OrinButton"}]})";
    }
    return R"({"objects": [{"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}], "children": [
      {"name": "Group", "rect": {}, "components": [{"type": "OrinButtonGroup", "firstDelay": )" +
           std::to_string(firstDelay) + R"(, "eachDelayEnter": )" + std::to_string(eachDelay) + R"(}], "children": [)" +
           buttons + "]}]}]}";
}

TEST(ButtonGroup, EntersItsButtonsOneByOneAfterTheFirstDelay) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("Hud", GroupScene(300, 100)));
    ASSERT_EQ(t.FindComponent<Orin::OrinButtonGroup>("Hud/Group")->buttons.size(), 3u);
    // A time of -1 marks a button not yet shown. One that never appears keeps it and fails the
    // lower bound below.
    double shownAt[3] = {-1, -1, -1};
    for (int frame = 0; frame < 30; ++frame) {
        t.Step();
        const double now = t.world.GetClock().time;
        for (int i = 0; i < 3; ++i) {
            SceneObject* b = t.Find("Hud/Group/B" + std::to_string(i));
            if (shownAt[i] < 0 && b->ActiveSelf()) {
                shownAt[i] = now;
                EXPECT_EQ(b->Get<OrinButton>()->state, ButtonAnimationEvent::Idle) << "it entered when shown";
                EXPECT_FALSE(b->Get<OrinButton>()->requiredDelay);
            }
        }
    }
    // Shown in the first frame that reaches each time: 0.3 s, then every 0.1 s.
    const double expected[3] = {0.3, 0.4, 0.5};
    // Each button gets a window of one frame, shifted by 1e-4 to absorb rounding in the clock.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(shownAt[i], expected[i] - 1e-4) << "button " << i;
        EXPECT_LT(shownAt[i], expected[i] + FIXED_STEP_SECONDS - 1e-4) << "button " << i;
    }
}

// No frame is stepped, so the entrance must happen during the load. An each-delay of 0 also
// cancels the first delay of 300.
TEST(ButtonGroup, WithoutADelayEveryButtonEntersAtOnce) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("Hud", GroupScene(300, 0)));
    for (int i = 0; i < 3; ++i) {
        auto* b = t.FindComponent<OrinButton>("Hud/Group/B" + std::to_string(i));
        EXPECT_TRUE(b->inited);
        EXPECT_EQ(b->state, ButtonAnimationEvent::Idle);
    }
}

TEST(ButtonGroup, DestroyingTheGroupEndsTheEntrance) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("Hud", GroupScene(100, 100)));
    SceneObject* b2 = t.Find("Hud/Group/B2");
    Handle<SceneObject> kept(b2);
    // Moved out of the group so that it outlives it. Its turn would come at 0.1 + 2 * 0.1 = 0.3 s,
    // well within the second that follows, so staying hidden shows that the entrance ended.
    b2->SetParent(t.Find("Hud"));
    t.world.Destroy(t.Find("Hud/Group"));
    t.StepSeconds(1);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->ActiveSelf()) << "the entrance stopped with its group";
}

} // namespace
