/*
 * Runs the layout fitter, scroll view, slider and image tweens in small canvases and checks
 * positions and values after simulated frames. Input goes through queued pointer events or the
 * Drag and Tap helpers, so hit areas and widgets are tested together. Layout, scrolling and tweens
 * move on with the world's steps, so the tests step before they read a result. Screen pixels equal
 * canvas units here, which lets finger distances be compared directly with content positions.
 */
#include <gtest/gtest.h>

#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutFitter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTweens.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

// A strip along the bottom of the screen: six 200 × 100 items, padding 10, spacing 20 → 1320 wide in a
// 1080 wide viewport, so it scrolls by at most 240.
const char* kStrip = R"({"objects": [
  {"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Strip", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 300]},
     "components": [{"type": "Image"}, {"type": "ScrollView", "content": 2, "inertia": false}], "children": [
       {"name": "Content", "id": 2, "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5]},
        "components": [{"type": "LayoutFitter", "spacing": 20, "paddingLeft": 10, "paddingRight": 10}],
        "children": [
          {"name": "I0", "rect": {"sizeDelta": [200, 100]}, "components": [{"type": "Image"}]},
          {"name": "I1", "rect": {"sizeDelta": [200, 100]}, "components": [{"type": "Image"}]},
          {"name": "I2", "rect": {"sizeDelta": [200, 100]}, "components": [{"type": "Image"}]},
          {"name": "I3", "rect": {"sizeDelta": [200, 100]}, "components": [{"type": "Image"}]},
          {"name": "I4", "rect": {"sizeDelta": [200, 100]}, "components": [{"type": "Image"}]},
          {"name": "I5", "rect": {"sizeDelta": [200, 100]}, "components": [{"type": "Image"}]}
        ]}
    ]}
  ]}
]})";

// Shared set-up for the strip. The pointers belong to the world in t. The last step gives the
// fitter a frame to size the content, which the scroll range depends on.
struct Strip : ::testing::Test {
    Testing::TestWorld t;
    ScrollView* scroll = nullptr;
    RectPlacement* content = nullptr;
    void SetUp() override {
        ASSERT_TRUE(t.LoadScene("Strip", kStrip));
        scroll = t.FindComponent<ScrollView>("Hud/Strip");
        content = t.Find("Hud/Strip/Content")->PlaceAs<RectPlacement>();
        t.Step();
    }
    // Lower-left corner in pixels; the path must exist and have a rect.
    Vec2 Corner(const char* path) { return t.Find(path)->PlaceAs<RectPlacement>()->WorldCorners()[0]; }
};

// The width is 6 × 200 + 5 × 20 + 2 × 10 = 1320. Item 3 starts at 10 + 3 × 220 = 670, and 100 high
// items centred in the 300 high strip start at y 100.
TEST_F(Strip, TheFitterLaysItemsOutAndSizesTheContent) {
    EXPECT_FLOAT_EQ(content->Size().x, 1320);
    EXPECT_EQ(Corner("Hud/Strip/Content/I0"), Vec2(10, 100));
    EXPECT_EQ(Corner("Hud/Strip/Content/I3"), Vec2(670, 100));
    // With five items left the width is 5 × 200 + 4 × 20 + 20 = 1100, and I3 moves up to third
    // place at 10 + 2 × 220 = 450. The change shows after the next step.
    t.Find("Hud/Strip/Content/I1")->SetActive(false);
    t.Step();
    EXPECT_FLOAT_EQ(content->Size().x, 1100);
    EXPECT_EQ(Corner("Hud/Strip/Content/I3"), Vec2(450, 100)) << "inactive items leave no gap";
}

// The height is padding 10 + 100 + spacing 5 + 50 = 165. B's upper side lies 10 + 100 + 5 = 115
// below the top of the screen, and (300 - 200) / 2 = 50 is its left edge.
TEST(LayoutFitterColumn, StacksDownwardsFromTheTopAndCentresAcross) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("Column", R"({"objects": [{"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}],
      "children": [{"name": "List", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                             "sizeDelta": [300, 0]},
        "components": [{"type": "LayoutFitter", "horizontal": false, "spacing": 5, "paddingTop": 10}], "children": [
          {"name": "A", "rect": {"sizeDelta": [100, 100]}}, {"name": "B", "rect": {"sizeDelta": [200, 50]}}]}]}]})"));
    t.Step();
    EXPECT_FLOAT_EQ(t.Find("Hud/List")->PlaceAs<RectPlacement>()->Size().y, 165);
    const auto b = t.Find("Hud/List/B")->PlaceAs<RectPlacement>()->WorldCorners();
    EXPECT_EQ(b[1], Vec2(50, 1920 - 115)) << "below A and the spacing, centred in the 300 wide column";
    EXPECT_EQ(b[3], Vec2(250, 1920 - 165));
}

// Positions run from 0 to -(1320 - 1080) = -240, and the normalized value is the distance moved
// divided by 240. The drags start at y 150, inside the 300 high strip.
TEST_F(Strip, ADragScrollsWithinTheEnds) {
    std::vector<float> reported;
    scroll->onValueChanged.AddListener([&](Vec2 p) { reported.push_back(p.x); });
    t.Drag({600, 150}, {400, 150}, 5);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -200) << "the content follows the finger from the press";
    EXPECT_NEAR(scroll->NormalizedPosition().x, 200.0f / 240.0f, 1e-4f);
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back(), 200.0f / 240.0f, 1e-4f);

    // From -200 another 300 to the left would give -500, which is held at -240. The 700 back to
    // the right would overshoot to 460 and is held at 0.
    t.Drag({600, 150}, {300, 150}, 5);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -240) << "stops at the end";
    t.Drag({300, 150}, {1000, 150}, 5);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0) << "stops at the start";
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0) << "a horizontal strip never moves up or down";

    // Half of the 240 range.
    scroll->SetNormalizedPosition({0.5f, 0});
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -120);
}

// The same drag moves an enabled view by 200.
TEST_F(Strip, ASwitchedOffScrollViewIgnoresDrags) {
    scroll->SetEnabled(false);
    t.Drag({600, 150}, {400, 150}, 5);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0);
}

TEST_F(Strip, AFlickGlidesOnAndStopsAtTheEnd) {
    // The scene switches inertia off so that the drag tests end exactly where the finger does;
    // this test needs the glide.
    scroll->inertia = true;
    Input& input = t.world.Ensure<Input>();
    // Each pointer event gets a frame of its own, so the finger has a measurable speed when it
    // lifts. Two moves of 40 put the content at -80 before the release.
    input.QueuePointerDown({600, 150});
    t.Step();
    input.QueuePointerMove({560, 150});
    t.Step();
    input.QueuePointerMove({520, 150});
    t.Step();
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -80);
    input.QueuePointerUp({520, 150});
    t.Step();
    EXPECT_LT(content->AnchoredPosition().x, -80) << "keeps moving after the release";
    // Five seconds are plenty to reach the end. The velocity must then be exactly zero, or the
    // view would go on pushing against its limit.
    t.StepSeconds(5);
    EXPECT_NEAR(content->AnchoredPosition().x, -240, 1e-3f) << "a fast flick glides to the end and stops there";
    EXPECT_EQ(scroll->Velocity(), Vec2(0, 0));
}

// The bound call to Target has no fixed argument, so it passes on the slider's new value. Target
// is a slider without rect, fill or handle and serves as a plain receiver.
const char* kSlider = R"({"objects": [
  {"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Target", "id": 9, "components": [{"type": "Slider"}]},
    {"name": "Slider", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                "anchoredPosition": [40, 500], "sizeDelta": [1000, 60]},
     "components": [{"type": "Image"}, {"type": "Slider", "value": 0.5, "fillRect": 3, "handleRect": 4,
                    "onValueChanged": {"calls": [{"target": 9, "component": "Slider", "operation": "SetValue"}]}}],
     "children": [
       {"name": "Fill", "id": 3, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
       {"name": "Knob", "id": 4, "rect": {"sizeDelta": [40, 40]}}
     ]}
  ]}
]})";

// The slider spans x 40 to 1040, so a press at 290 means (290 - 40) / 1000 = 0.25. The fill shows
// this through its right anchor, which puts its right side back at 40 + 250 = 290, under the
// finger.
TEST(SliderWidget, PressAndDragSetTheValueAndTheFillFollows) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("Slider", kSlider));
    auto* slider = t.FindComponent<Slider>("Hud/Slider");
    auto* mirror = t.FindComponent<Slider>("Hud/Target");
    EXPECT_FLOAT_EQ(t.Find("Hud/Slider/Fill")->PlaceAs<RectPlacement>()->AnchorMax().x, 0.5f);

    t.Tap({290, 530});
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    EXPECT_FLOAT_EQ(mirror->Value(), 0.25f) << "the bound call got the new value";
    EXPECT_FLOAT_EQ(t.Find("Hud/Slider/Fill")->PlaceAs<RectPlacement>()->WorldCorners()[2].x, 290);
    EXPECT_FLOAT_EQ(t.Find("Hud/Slider/Knob")->PlaceAs<RectPlacement>()->AnchorMin().x, 0.25f);

    // The pointer leaves the slider far to the right; (2000 - 40) / 1000 = 1.96 becomes 1.
    t.Drag({290, 530}, {2000, 530}, 4);
    EXPECT_FLOAT_EQ(slider->Value(), 1) << "clamped at the end";

    // The listener is added after the press and drag, so it counts just the calls below.
    int changes = 0;
    slider->onValueChanged.AddListener([&](float) { ++changes; });
    slider->SetValueWithoutNotify(0.1f);
    slider->SetValue(0.1f);
    EXPECT_EQ(changes, 0) << "no change, no event";
    // Out of range is clamped before it is stored. The value goes from 0.1 to 0, a real change, so
    // this one is reported.
    slider->SetValue(-3);
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    EXPECT_EQ(changes, 1);
}

// Both tweens last 0.5 s. Halfway the linear fill should be near 0.5, and the wide bounds leave
// room for whole frames. After 0.55 s both must have landed exactly on their targets.
TEST(UiTweenShorthands, ChangeColourAlphaAndFillAndDieWithTheirElement) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("Hud", R"({"objects": [{"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}],
      "children": [{"name": "Gauge", "rect": {}, "components": [{"type": "Image", "fillType": "Radial",
                                                                  "fillAmount": 0}]}]}]})"));
    auto* gauge = t.FindComponent<Image>("Hud/Gauge");
    TweenFillAmount(*gauge, 1, 0.5f).SetEase(Ease::Linear);
    TweenAlpha(*gauge, 0, 0.5f);
    t.StepSeconds(0.25f);
    EXPECT_GT(gauge->fillAmount, 0.3f);
    EXPECT_LT(gauge->fillAmount, 0.7f);
    t.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(gauge->fillAmount, 1);
    EXPECT_FLOAT_EQ(gauge->color.a, 0);
    EXPECT_EQ(gauge->color.r, 1) << "an alpha tween leaves the colour";

    // This tween has most of its second left when its image is destroyed. It must end with the
    // image instead of writing to it; gauge is not to be used from here on, so the handle is
    // asked.
    const Tween colour = TweenColor(*gauge, Color::Red(), 1);
    t.Step();
    t.world.Destroy(&gauge->Owner());
    t.Step(2);
    EXPECT_FALSE(colour.IsActive());
}

} // namespace
