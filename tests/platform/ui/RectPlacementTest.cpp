/*
 * Checks how rects given as anchors, pivot, offsets and size turn into screen pixels, and how a
 * Canvas picks its scale. The tests load small JSON scenes into a TestWorld, find objects by path
 * and compare their world corners with figures worked out by hand. One layout is run on two screen
 * sizes through a parameter table; the remaining tests move rects after loading, copy one, or load
 * data that must be refused or reported.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneFile.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectPlacement.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

// A: centred 200 × 100. B: stretched with offsets. C: hung from the top-right corner by its own corner.
// D: bottom-left 50 × 50 with a stretched child scaled 2 about its centre.
const char* kLayout = R"({"objects": [
  {"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "A", "rect": {"sizeDelta": [200, 100]}},
    {"name": "B", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [10, 20], "offsetMax": [-30, -40]}},
    {"name": "C", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                           "anchoredPosition": [-50, -60], "sizeDelta": [100, 80]}},
    {"name": "D", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                           "anchoredPosition": [100, 200], "sizeDelta": [50, 50]}, "children": [
      {"name": "E", "scale": [2, 2, 1], "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}
    ]}
  ]}
]})";

// One row of the table below. Pixel y grows upwards, so min is the lower-left corner and max the
// upper-right.
struct CornerCase {
    ScreenSize screen;
    const char* path;
    Vec2 min; // screen pixels
    Vec2 max;
};

// GoogleTest finds this by argument-dependent lookup when it names a failing case, so it has to
// stay in the namespace of CornerCase. Without it the struct would be printed as raw bytes.
void PrintTo(const CornerCase& c, std::ostream* os) {
    *os << c.path << " on " << c.screen.width << "x" << c.screen.height;
}

class RectCorners : public ::testing::TestWithParam<CornerCase> {};

// Example for C on 540 × 960: its top-right corner hangs at (1080 - 50, 1920 - 60) = (1030, 1860)
// units, which is (515, 930) pixels at scale 0.5. Its size of 100 × 80 units takes 50 × 40 pixels
// off that, giving (465, 890). E fills D, 100..150 by 200..250, and doubling about the centre
// (125, 225) makes it 75..175 by 175..275 units.
TEST_P(RectCorners, FollowAnchorsPivotAndOffsetsOnTheScreen) {
    const CornerCase& c = GetParam();
    Testing::TestWorld t;
    // The size is set before the load, so the scene meets this screen from the start.
    t.world.Screen() = c.screen;
    ASSERT_TRUE(t.LoadScene("Layout", kLayout));
    auto* rect = t.Find(c.path)->PlaceAs<RectPlacement>();
    ASSERT_NE(rect, nullptr);
    // Corners run from lower-left through upper-left and upper-right to lower-right, so 0 and 2
    // span the rect and 1 proves the direction.
    const auto corners = rect->WorldCorners();
    EXPECT_NEAR(corners[0].x, c.min.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, c.min.y, 1e-3f);
    EXPECT_NEAR(corners[2].x, c.max.x, 1e-3f);
    EXPECT_NEAR(corners[2].y, c.max.y, 1e-3f);
    EXPECT_NEAR(corners[1].x, c.min.x, 1e-3f) << "upper-left";
    EXPECT_NEAR(corners[1].y, c.max.y, 1e-3f) << "upper-left";
}

// 540 × 960 is the reference at half scale; 1080 × 2340 matches the width and gains 420 units of height.
INSTANTIATE_TEST_SUITE_P(Screens, RectCorners,
                         ::testing::Values(CornerCase{{540, 960}, "Hud/A", {220, 455}, {320, 505}},
                                           CornerCase{{540, 960}, "Hud/B", {5, 10}, {525, 940}},
                                           CornerCase{{540, 960}, "Hud/C", {465, 890}, {515, 930}},
                                           CornerCase{{540, 960}, "Hud/D/E", {37.5f, 87.5f}, {87.5f, 137.5f}},
                                           CornerCase{{1080, 2340}, "Hud/A", {440, 1120}, {640, 1220}},
                                           CornerCase{{1080, 2340}, "Hud/B", {10, 20}, {1050, 2300}},
                                           CornerCase{{1080, 2340}, "Hud/C", {930, 2200}, {1030, 2280}},
                                           CornerCase{{1080, 2340}, "Hud/D/E", {75, 175}, {175, 275}}));

// The scale is the smaller of width / 1080 and height / 1920, so the reference area fits both ways
// and the other axis gains units. For 1440 × 1920 that is min(1.33, 1) = 1. An empty screen must
// still give a positive scale, here the one a 1 × 1 screen would have.
TEST(Canvas, FitsTheWholeReferenceAreaOnEveryScreen) {
    const struct {
        ScreenSize screen;
        float scale;
        Vec2 units;
    } cases[] = {{{1080, 1920}, 1, {1080, 1920}},
                 {{540, 960}, 0.5f, {1080, 1920}},
                 {{1080, 2340}, 1, {1080, 2340}},
                 {{1440, 1920}, 1, {1440, 1920}}, // wider than 9:16: heights match
                 {{0, 0}, 1 / 1920.0f, {1080, 1920}}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Canvas::ScaleFor(c.screen), c.scale) << c.screen.width << "x" << c.screen.height;
    }
    // Here the size comes from a loaded canvas: at scale 1 the 2340 pixels of height are 2340
    // units.
    Testing::TestWorld t;
    t.world.Screen() = {1080, 2340};
    ASSERT_TRUE(t.LoadScene("Layout", kLayout));
    EXPECT_EQ(t.FindComponent<Canvas>("Hud")->ReferenceSize(), Vec2(1080, 2340));
}

// Top hangs 10 below the upper edge of Panel, which fills the 1080 × 1920 area, so its upper side
// starts at 1920 - 10 = 1910.
TEST(RectPlacementModel, ChildrenFollowTheirParentsSizeAndOutsideMovesAreKept) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("Layout", R"({"objects": [
      {"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "children": [
          {"name": "Top", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                   "anchoredPosition": [0, -10], "sizeDelta": [100, 50]}}
        ]}
      ]}
    ]})"));
    auto* panel = t.Find("Hud/Panel")->PlaceAs<RectPlacement>();
    auto* top = t.Find("Hud/Panel/Top")->PlaceAs<RectPlacement>();
    EXPECT_NEAR(top->WorldCorners()[2].y, 1910, 1e-3f);

    // Shrinking the parent from the top keeps the child hanging from the new top edge.
    panel->SetOffsetMax({0, -100});
    // Panel now ends at 1820, and the same offset of -10 gives 1810.
    EXPECT_NEAR(top->WorldCorners()[2].y, 1810, 1e-3f);

    // A tween or code moving the local position is taken over as the anchored position.
    Vec3 local = top->LocalPosition();
    // Moving down by 30 turns the anchored y from -10 into -40. The new offset has to survive the
    // next change of the parent: with Panel back at 1920 the upper side is at 1880, not 1910.
    local.y -= 30;
    top->SetLocalPosition(local);
    EXPECT_NEAR(top->AnchoredPosition().y, -40, 1e-3f);
    panel->SetOffsetMax({0, 0});
    EXPECT_NEAR(top->WorldCorners()[2].y, 1880, 1e-3f);

    // Offsets are measured from the anchors to the rect's sides: half of the 100 width lies left
    // of the centre pivot, and the pivot on the upper edge makes the upper offset equal the
    // anchored y.
    EXPECT_NEAR(top->OffsetMin().x, -50, 1e-3f);
    EXPECT_NEAR(top->OffsetMax().y, -40, 1e-3f);
    // The rect now covers 490..590 by 1830..1880, so the two points lie just inside and just above
    // it.
    EXPECT_TRUE(top->ContainsScreenPoint({540, 1850}));
    EXPECT_FALSE(top->ContainsScreenPoint({540, 1890}));
}

TEST(RectPlacementModel, ClonesKeepTheRectAndDescribeWritesIt) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("Layout", kLayout));
    SceneObject* c = t.Find("Hud/C");
    // The copy gets the same parent as the source, so equal rect values must also give equal
    // corners.
    SceneObject* copy = t.world.Instantiate(*c, t.Find("Hud"));
    auto* rect = copy->PlaceAs<RectPlacement>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(-50, -60));
    EXPECT_EQ(rect->WorldCorners()[0], c->PlaceAs<RectPlacement>()->WorldCorners()[0]);
    EXPECT_NE(Describe(*copy).find("\"anchoredPosition\""), std::string::npos);

    // Objects made from code must get a rect placement too, not the plain kind.
    SceneObject* made = RectPlacement::CreateObject(t.world, "Made", t.Find("Hud"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "Made");
    EXPECT_EQ(made->Parent(), t.Find("Hud"));
    EXPECT_TRUE(made->Place().IsRect());
}

// A misspelt field and a pivot with one number instead of two each fail the whole load, and the
// log has to name the field so the scene's author can find it.
TEST(RectPlacementModel, BadRectDataIsRefusedWithThePlace) {
    Testing::TestWorld t;
    EXPECT_FALSE(t.LoadScene("Bad", R"({"objects": [{"name": "Hud", "rect": {"anchorMn": [0, 0]}}]})"));
    EXPECT_TRUE(t.Logged("anchorMn")) << "the unknown field is named";
    EXPECT_FALSE(t.LoadScene("Bad2", R"({"objects": [{"name": "Hud", "rect": {"pivot": [0]}}]})"));
    EXPECT_TRUE(t.Logged("pivot"));
}

// A missing rect is milder than a malformed one: the scene still loads, the problem is logged, and
// a frame must run without the rect.
TEST(Canvas, WithoutARectItSaysSo) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("NoRect", R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas"}]}]})"));
    EXPECT_TRUE(t.Logged("Canvas: 'Hud' has no rect placement"));
    t.Step(); // and nothing breaks
}

} // namespace
