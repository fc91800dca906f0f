/*
 * Drives a button through its states in a small scene and checks what its scale, tint and
 * animation looks do on screen. The Looks tests load one scene, then disable, hide or point at a
 * button and sample the scale and colours after a given number of frames, so the expected values
 * follow from the durations in the scene. Two assets on the Assets object feed the looks of button
 * B, while the button Plain names no asset and shows the default behaviour. The last two tests
 * stand apart: one reads the default assets directly, the other checks which button events reach
 * an AnimationPlayer.
 */
#include <gtest/gtest.h>

#include "kit/OrinButton.h"
#include "kit/OrinButtonSimpleScale.h"
#include "kit/OrinButtonSimpleTint_Sprites.h"
#include "kit/OrinButtonStateAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::ButtonAnimationEvent;
using Orin::OrinButton;

namespace {

// The assets live on one object of the scene; the button's looks refer to them.
const char* kScene = R"({"objects": [
  {"name": "Assets", "components": [
    {"type": "OrinSoButtonScale", "First_scale": 0.5, "Disable_scale": 0.8, "Disable_duration": 300,
     "Hover_scale": 1.2, "Hover_duration": 200},
    {"type": "OrinSoButtonTint", "Hover_color": [1, 0, 0, 1], "Hover_duration": 200,
     "Down_color": [0, 0, 1, 1], "Down_duration": 0}], "id": 1},
  {"name": "World", "children": [{"name": "Badge", "id": 5, "components": [{"type": "SpriteRenderer"}]}]},
  {"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "B", "id": 2, "rect": {"sizeDelta": [200, 100]}, "components": [
       {"type": "Image"},
       {"type": "OrinButton"},
       {"type": "OrinButtonSimpleScale", "so": 1},
       {"type": "OrinButtonSimpleTint_Sprites", "so": 1, "graphics": [2, 3], "sprites": [5]}],
     "children": [{"name": "Label", "id": 3, "rect": {}, "components": [{"type": "Text", "receivesPointer": false}]}]},
    {"name": "Plain", "rect": {"anchoredPosition": [0, 400], "sizeDelta": [200, 100]}, "components": [
       {"type": "Image"}, {"type": "OrinButton"}, {"type": "OrinButtonSimpleScale"}, {"type": "OrinButtonSimpleTint",
       "graphics": [6]}], "id": 6}
  ]}
]})";

struct Looks : ::testing::Test {
    Testing::TestWorld t;
    OrinButton* button = nullptr;
    // Loading already brings the button to Idle, so a test that wants a settled look first steps
    // past the 100 ms entrance.
    void SetUp() override {
        ASSERT_TRUE(t.LoadScene("Hud", kScene));
        button = t.FindComponent<OrinButton>("Hud/B");
    }
    // The scale look is read through x alone.
    float Scale() { return t.Find("Hud/B")->Place().LocalScale().x; }
    Color Tint() { return t.FindComponent<Image>("Hud/B")->color; }
};

// The entrance has two parts: First has no duration, so 0.5 is there before any frame has run, and
// Idle then takes its default 100 ms to reach 1. After one frame the scale is still in between; a
// further 0.1 s completes it and clears `transition`.
TEST_F(Looks, EveryEntranceSnapsToFirstAndAnimatesToIdle) {
    EXPECT_FLOAT_EQ(Scale(), 0.5f) << "First at once";
    t.Step();
    EXPECT_GT(Scale(), 0.5f);
    EXPECT_LT(Scale(), 1);
    t.StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FALSE(t.FindComponent<Orin::OrinButtonSimpleScale>("Hud/B")->transition);
}

TEST_F(Looks, DisablingSnapsToFirstThenAnimatesToDisableOverItsDuration) {
    t.StepSeconds(0.2f);
    button->SetEnabled(false);
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    t.StepSeconds(0.15f);
    EXPECT_NEAR(Scale(), 0.65f, 0.02f) << "half way after half of 300 ms";
    t.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(Scale(), 0.8f);
}

// Hiding replays the entrance rather than Disable: 0.5 at once, then 1, not the 0.8 that a
// disabled button would end at.
TEST_F(Looks, DeactivatingResetsTheLookToIdleForTheNextShowing) {
    t.StepSeconds(0.2f);
    t.Find("Hud/B")->SetActive(false);
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    t.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(Scale(), 1) << "the transition runs on while the button is hidden";
}

TEST_F(Looks, ANewStateMidWayRetargetsFromWhereTheLookIs) {
    t.StepSeconds(0.2f);
    Input& input = t.world.Ensure<Input>();
    input.QueuePointerMove({540, 960});
    t.Step(4); // the loop starts in the frame after the event: 100 of Hover's 200 ms
    // Hover's red has no green, so green falls from 1 to 0 and reads 0.5 half way. The button's
    // own image, its label and the world sprite are separate targets of one tint look and must
    // agree.
    EXPECT_NEAR(Tint().g, 0.5f, 0.02f);
    EXPECT_NEAR(t.FindComponent<Text>("Hud/B/Label")->color.g, 0.5f, 0.02f);
    EXPECT_NEAR(t.FindComponent<SpriteRenderer>("World/Badge")->color.g, 0.5f, 0.02f) << "world sprites too";
    // Scale runs from Idle's 1 to Hover's 1.2, so half of the 200 ms gives 1.1.
    EXPECT_NEAR(Scale(), 1.1f, 0.02f);

    // Down is instant, but a running transition finishes it at the next frame from where it is.
    input.QueuePointerDown({540, 960});
    t.Step();
    EXPECT_EQ(button->state, ButtonAnimationEvent::Down);
    EXPECT_EQ(Tint(), Color::Blue());
    EXPECT_FALSE(t.FindComponent<Orin::OrinButtonSimpleTint_Sprites>("Hud/B")->transition);
}

// Plain's centre is at y 960 + 400 = 1360, so the first point presses and clicks it, while the
// second at y 100 misses both buttons and takes the pointer away. Neither may alter the scale or
// colour, because the default assets hold 1 and white for these states.
TEST_F(Looks, WithDefaultAssetsNothingVisibleChanges) {
    Input& input = t.world.Ensure<Input>();
    auto* plain = t.Find("Hud/Plain");
    for (Vec2 p : {Vec2{540, 1360}, Vec2{540, 100}}) {
        input.QueuePointerDown(p);
        t.Step(2);
        input.QueuePointerUp(p);
        t.Step(5);
        EXPECT_EQ(plain->Place().LocalScale(), Vec3(1, 1, 1));
        EXPECT_EQ(plain->Get<Image>()->color, Color::White());
    }
    // Disabling goes through First and Disable, and both have a default scale of 1.
    plain->Get<OrinButton>()->SetEnabled(false);
    t.StepSeconds(0.2f);
    EXPECT_EQ(plain->Place().LocalScale(), Vec3(1, 1, 1));
}

// ON and the combination Idle | Hover have no entry of their own, so the look-ups fall back to 100
// ms, scale 1 and a clear colour. That differs from the white of a real state, so a tint look must
// not take its colour from such an event.
TEST(LookAssets, LookUpsOutsideTheSevenStatesFallBack) {
    const Orin::OrinSoButtonScale& scale = Orin::OrinSoButtonScale::Defaults();
    const Orin::OrinSoButtonTint& tint = Orin::OrinSoButtonTint::Defaults();
    const struct {
        ButtonAnimationEvent ev;
        int duration;
        float scale;
        Color color;
    } cases[] = {{ButtonAnimationEvent::First, 0, 1, Color::White()},
                 {ButtonAnimationEvent::Idle, 100, 1, Color::White()},
                 {ButtonAnimationEvent::Disable, 100, 1, Color::White()},
                 {ButtonAnimationEvent::ON, 100, 1, Color::Clear()},
                 {ButtonAnimationEvent::Idle | ButtonAnimationEvent::Hover, 100, 1, Color::Clear()}};
    for (const auto& c : cases) {
        EXPECT_EQ(scale.GetDuration(c.ev), c.duration) << static_cast<int>(c.ev);
        EXPECT_EQ(tint.GetDuration(c.ev), c.duration) << static_cast<int>(c.ev);
        EXPECT_EQ(scale.GetScale(c.ev), c.scale) << static_cast<int>(c.ev);
        EXPECT_EQ(tint.GetColor(c.ev), c.color) << static_cast<int>(c.ev);
    }
    EXPECT_EQ(Orin::OrinSoButtonTint::First_duration, 0);
    EXPECT_EQ(Orin::OrinSoButtonScale::Disable, "Disable");
}

// An event outside the mask leaves the player in the state it was in, instead of stopping it or
// going back to Idle.
TEST(StateAnimation, PlaysTheStatesInItsMaskOnly) {
    Testing::TestWorld t;
    // The mask holds First, Idle, Down and ON (2 + 4 + 16 + 256).
    ASSERT_TRUE(t.LoadScene("Hud", R"({"objects": [{"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}],
      "children": [{"name": "B", "rect": {"sizeDelta": [200, 100]}, "components": [
        {"type": "Image"}, {"type": "OrinButton"},
        {"type": "AnimationPlayer", "playAutomatically": false,
         "states": [{"name": "First"}, {"name": "Idle"}, {"name": "Down"}, {"name": "ON"}]},
        {"type": "OrinButtonStateAnimation", "ButtonAnimationEvents": 278}]}]}]})"));
    auto* player = t.FindComponent<AnimationPlayer>("Hud/B");
    auto* button = t.FindComponent<OrinButton>("Hud/B");
    // With playAutomatically off, it is the button's entrance that has put the player into Idle,
    // before any frame.
    EXPECT_EQ(player->CurrentState(), "Idle");
    Input& input = t.world.Ensure<Input>();
    input.QueuePointerMove({540, 960});
    t.Step();
    EXPECT_EQ(player->CurrentState(), "Idle") << "Hover is not in the mask";
    input.QueuePointerDown({540, 960});
    t.Step();
    EXPECT_EQ(player->CurrentState(), "Down");
    // SendEvent_ON_OFF reaches the player within the call, so no step is needed before the check.
    button->SendEvent_ON_OFF(true);
    EXPECT_EQ(player->CurrentState(), "ON");
    button->SendEvent_ON_OFF(false);
    EXPECT_EQ(player->CurrentState(), "ON") << "OFF is not in the mask";
    // Hover and OFF have no state in the player, and skipping them must not log an error.
    EXPECT_EQ(t.ErrorCount(), 0u);
}

} // namespace
