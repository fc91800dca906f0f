/*
 * Steps an AnimationPlayer through a one-shot clip and a looping one and compares its clock and
 * the animated objects with values worked out from the keys. The fixture loads a button whose
 * default state is already playing when a test begins. Since frames have a fixed length, a number
 * of steps stands for an exact time.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationPlayer.h"
#include "platform/core/SceneObject.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

// Press: 0.2 s down to scale 0.8 and held; Pulse: 1 s looping up and down.
const char* kButton = R"({"objects": [
  {"name": "Button", "components": [{"type": "AnimationPlayer", "defaultState": "Pulse",
    "states": [
      {"name": "Press", "clip": {"length": 0.2, "tracks": [{"property": "Scale", "keys": [[0, 1, 1, 1], [0.2, 0.8, 0.8, 0.8]]}]}},
      {"name": "Pulse", "clip": {"length": 1, "loop": true,
        "tracks": [{"path": "Glow", "property": "Position", "keys": [[0, 0, 0, 0], [0.5, 0, 1, 0], [1, 0, 0, 0]]}]}}]}],
   "children": [{"name": "Glow"}]}
]})";

class Players : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.LoadScene("Button", kButton));
        button = t.Find("Button");
        player = button->Get<AnimationPlayer>();
        ASSERT_NE(player, nullptr);
    }
    Testing::TestWorld t;
    SceneObject* button = nullptr;
    AnimationPlayer* player = nullptr;
};

TEST_F(Players, PlayTheDefaultStateWhenEnabledAndLoopIt) {
    EXPECT_TRUE(player->IsPlaying("Pulse"));
    // 45 frames of 1/30 s are 1.5 s, or one and a half passes of the 1 s clip. Halfway through a
    // pass the glow is at its top key, y = 1.
    t.Step(45);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(player->NormalizedTime(), 1.5f, 1e-4);
    EXPECT_NEAR(t.Find("Button/Glow")->Place().LocalPosition().y, 1, 1e-3);
}

TEST_F(Players, PlayANamedStateFromTheStartAndStopAtItsEndHoldingThePose) {
    t.Step(10);
    ASSERT_TRUE(player->Play("Press"));
    EXPECT_EQ(player->CurrentState(), "Press");
    EXPECT_FLOAT_EQ(player->NormalizedTime(), 0);
    // 3 frames are 0.1 s, half of Press, so the scale is halfway from 1 to 0.8.
    t.Step(3);
    EXPECT_TRUE(player->IsPlaying("Press"));
    EXPECT_NEAR(button->Place().LocalScale().x, 0.9f, 1e-3) << "midway";
    // 7 frames in all are about 0.23 s, past the 0.2 s end.
    t.Step(4);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->CurrentState(), "Press");
    EXPECT_NEAR(button->Place().LocalScale().x, 0.8f, 1e-3);

    // Pulse was left partway up, so the glow would move again if Pulse were still running or came
    // back after Press.
    const float glow = t.Find("Button/Glow")->Place().LocalPosition().y;
    t.Step(5);
    EXPECT_FLOAT_EQ(t.Find("Button/Glow")->Place().LocalPosition().y, glow) << "nothing else plays";

    EXPECT_FALSE(player->Play("Hover"));
    EXPECT_TRUE(t.Logged("AnimationPlayer on 'Button': no state 'Hover' to play"));
    EXPECT_EQ(player->CurrentState(), "Press");
}

TEST_F(Players, ADisabledPlayerDoesNotAdvance) {
    t.Step(6);
    const float time = player->NormalizedTime();
    player->SetEnabled(false);
    t.Step(6);
    EXPECT_FLOAT_EQ(player->NormalizedTime(), time);
    // The restart happens within SetEnabled, so the time is 0 before any further frame.
    player->SetEnabled(true);
    EXPECT_TRUE(player->IsPlaying("Pulse"));
    EXPECT_FLOAT_EQ(player->NormalizedTime(), 0) << "enabling plays the default state again";
}

} // namespace
