/*
 * Checks what happens to a drag that starts on a button inside a scroll list. The scene is built
 * with or without a component on each button that hands drags on, and the same press, drag and
 * release is played in both. The button must react alike in the two cases; only the position of
 * the list's content tells them apart.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/OrinButton.h"
#include "kit/OrinButton_ScrollView.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::ButtonAnimationEvent;
using Orin::OrinButton;

namespace {

// A strip of eight 200 wide buttons along the bottom (1740 wide in a 1080 wide viewport).
std::string StripScene(bool passDragsOn) {
    std::string buttons;
    for (int i = 0; i < 8; ++i) {
        if (i) buttons += ", ";
        buttons += R"({"name": "B)" + std::to_string(i) + R"(", "rect": {"sizeDelta": [200, 200]}, "components": [
            {"type": "Image"}, {"type": "OrinButton"})" +
                   (passDragsOn ? R"(, {"type": "OrinButton_ScrollView"})" : "") + "]}";
    }
    // Content is pinned to the left edge with its pivot there, so its anchored x starts at 0 and
    // goes negative as the list scrolls on. Inertia is off so that the content stays where the
    // drag left it.
    return R"({"objects": [{"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}], "children": [
      {"name": "Strip", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 300]},
       "components": [{"type": "Image"}, {"type": "ScrollView", "content": 2, "inertia": false}], "children": [
         {"name": "Content", "id": 2, "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5]},
          "components": [{"type": "LayoutFitter", "spacing": 20}], "children": [)" +
           buttons + "]}]}]}]}";
}

// `contentAfterDrag` is the expected anchored x of the content once the pointer is up.
struct ScrollCase {
    bool passDragsOn;
    float contentAfterDrag;
};

class ButtonInAScrollList : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ButtonInAScrollList, ADragStartingOnAButtonScrollsTheListWhenHandedOn) {
    const ScrollCase& c = GetParam();
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("Hud", StripScene(c.passDragsOn)));
    t.Step();
    auto* button = t.FindComponent<OrinButton>("Hud/Strip/Content/B1");
    int clicks = 0, drags = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->onBeginDragEvent.AddListener([&] { ++drags; });

    Input& input = t.world.Ensure<Input>();
    input.QueuePointerDown({320, 150}); // on B1 (x 220..420)
    t.Step();
    // Ten moves of 30 take the pointer from 320 to 20, a distance of 300. The content could scroll
    // 1740 − 1080 = 660, so the end of the list does not cut the drag short.
    for (float x = 290; x >= 20; x -= 30) {
        input.QueuePointerMove({x, 150});
        t.Step();
    }
    EXPECT_EQ(button->state, ButtonAnimationEvent::Cancel);
    input.QueuePointerUp({20, 150});
    t.Step();

    auto* content = t.Find("Hud/Strip/Content")->PlaceAs<RectPlacement>();
    // The full 300 counts, including the part travelled before the drag was recognised.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, c.contentAfterDrag);
    // The pointer is released over a button in both cases: over B1 if the list has scrolled, over
    // B0 if not. B1 still ends Idle and without a click.
    EXPECT_EQ(button->state, ButtonAnimationEvent::Idle);
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Strips, ButtonInAScrollList, ::testing::Values(ScrollCase{true, -300}, ScrollCase{false, 0}));

} // namespace
