/*
 * Checks how a stretched rect is inset at the bottom and top on screens taller than 9:16, and that
 * the insets can be removed again. Each case gives a screen size, optional caps from an asset and
 * the two insets expected. The screen is set before the scene is loaded, and the result is read
 * without stepping a frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/OrinCanvasLimitter.h"
#include "platform/ui/RectPlacement.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

// One screen, its optional caps and the insets that should result, in canvas units.
struct LimitCase {
    ScreenSize screen;
    const char* limitMax; // the asset's fields, or null for no asset
    float bottomInset;
    float topInset;
};

// GoogleTest finds this by argument-dependent look-up and uses it to print the parameter of a
// failing case.
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.screen.width << "x" << c.screen.height << " " << (c.limitMax ? c.limitMax : "no caps");
}

// Without caps both the asset and the limitter's reference to it are left out, which is the case
// of an unset `limitMax`.
std::string Scene(const char* limitMax) {
    const std::string asset = limitMax ? std::string(R"({"name": "Caps", "id": 5, "components": [{"type":
        "OrinCanvasLimitMax", )") + limitMax +
                                             "}]}, "
                                       : "";
    return R"({"objects": [)" + asset + R"({"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}], "children": [
      {"name": "Safe", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "components": [{"type": "OrinCanvasLimitter")" +
           (limitMax ? R"(, "limitMax": 5)" : "") + "}]}]}]}";
}

class CanvasLimitter : public ::testing::TestWithParam<LimitCase> {};

// A cap can only make an inset smaller: with 210 to spare on each side, a cap of 100 gives 100,
// while 300 leaves 210. A cap of −1 means no cap. At 1440 × 1920 a 9:16 area would be 2560 high,
// more than the screen has, so the insets stay 0 instead of turning negative.
TEST_P(CanvasLimitter, InsetsTallScreensToANineBySixteenArea) {
    const LimitCase& c = GetParam();
    Testing::TestWorld t;
    t.world.Screen() = c.screen;
    ASSERT_TRUE(t.LoadScene("Hud", Scene(c.limitMax)));
    auto* rect = t.Find("Hud/Safe")->PlaceAs<RectPlacement>();
    EXPECT_EQ(rect->OffsetMin(), Vec2(0, c.bottomInset));
    // The upper offset counts from the top right anchor, so an inset there is negative.
    EXPECT_EQ(rect->OffsetMax(), Vec2(0, -c.topInset));
    EXPECT_FLOAT_EQ(rect->WorldCorners()[0].y, c.bottomInset);
    // For example 2340 − 210 = 2130 where the top edge is not capped.
    EXPECT_FLOAT_EQ(rect->WorldCorners()[2].y, static_cast<float>(c.screen.height) - c.topInset);

    // Clearing sets both offsets to 0, so the rect fills its parent again.
    t.FindComponent<Orin::OrinCanvasLimitter>("Hud/Safe")->ClearLimit();
    EXPECT_TRUE(t.Logged("CanvasLimitter.ClearLimit"));
    EXPECT_EQ(rect->OffsetMin(), Vec2(0, 0));
    EXPECT_EQ(rect->OffsetMax(), Vec2(0, 0));
}

// On 1080 × 2340, c = (2340 − 1920) ÷ 2 = 210. The bottom edge takes the `top` cap, the top edge the `bottom` cap.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasLimitter,
                         ::testing::Values(LimitCase{{1080, 2340}, R"("top": 100, "bottom": -1)", 100, 210},
                                           LimitCase{{1080, 2340}, R"("top": -1, "bottom": 50)", 210, 50},
                                           LimitCase{{1080, 2340}, R"("top": 300, "bottom": 300)", 210, 210},
                                           LimitCase{{1080, 2340}, nullptr, 210, 210},
                                           LimitCase{{1080, 1920}, R"("top": 100, "bottom": -1)", 0, 0},
                                           LimitCase{{1440, 1920}, nullptr, 0, 0}));

} // namespace
