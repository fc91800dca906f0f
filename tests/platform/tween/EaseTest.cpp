/*
 * Checks EaseValue at points worked out beforehand, then at both ends and outside the range of
 * time, and last the text names of the curves. The first test walks a fixed table, while the
 * second walks the entries of the enum itself, so a curve missing from the table still has its
 * ends checked.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

using namespace Platform;

namespace {

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

// Reference values of the standard curves, worked out from their formulas.
const EasePoint POINTS[] = {
    {Ease::Unset, 0.5f, 0.75f}, // the default curve
    {Ease::Linear, 0.5f, 0.5f},          {Ease::Linear, 0.25f, 0.25f},           {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},       {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},     {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},     {Ease::InQuint, 0.5f, 0.03125f},        {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InSine, 0.5f, 0.2928932f},    {Ease::OutSine, 0.5f, 0.7071068f},      {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InCirc, 0.5f, 0.1339746f},       {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutElastic, 0.5f, 1.015625f},    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f}, // overshoots
    {Ease::InBounce, 0.5f, 0.234375f},   {Ease::OutBounce, 0.5f, 0.765625f},     {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::InOutBounce, 0.5f, 0.5f},     {Ease::InOutBounce, 0.75f, 0.8828125f},
};

// The table's sine, circle and back values are rounded decimals, hence a tolerance instead of
// equality. InOutCubic at 0.25, for example, gives 4 * 0.25^3 = 0.0625.
TEST(EaseTest, CurvesPassThroughTheirReferencePoints) {
    for (const EasePoint& p : POINTS)
        EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 1e-5f) << EnumName(p.ease) << " at " << p.t;
}

// Equality is exact here, so a formula that ends at 0.999999 fails and would need its ends handled
// apart.
TEST(EaseTest, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (const EnumEntry& entry : EnumEntries(Ease{})) {
        const Ease ease = static_cast<Ease>(entry.value);
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f) << entry.name;
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f) << entry.name;
        // Out of range times are clamped, never extrapolated.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << entry.name;
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << entry.name;
    }
}

// The names are spelled out as text, so renaming one of these enumerators fails here even though
// the code still compiles.
TEST(EaseTest, SceneDataNamesTheCurves) {
    EXPECT_EQ(EnumFromName<Ease>("InOutBounce"), Ease::InOutBounce);
    EXPECT_EQ(EnumFromName<Ease>("OutBack"), Ease::OutBack);
    EXPECT_EQ(EnumName(Ease::InCubic), "InCubic");
}

} // namespace
