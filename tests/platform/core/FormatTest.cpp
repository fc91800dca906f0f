/*
 * Checks the text Format builds from numbered placeholders, and the bounds and repeatability of
 * Random. The format cases pair a finished string with the expected one, so a single loop compares
 * them. The random test draws from two generators with one seed, then samples integer and float
 * ranges from a third.
 */
#include <gtest/gtest.h>

#include "platform/core/Format.h"
#include "platform/core/Random.h"

using namespace Platform;

namespace {

// Pear prints as its listed name, while Unnamed has no name list and prints its number, 3.
enum class Fruit { Apple = 0, Pear = 1 };
VELMORA_ENUM_NAMES(Fruit, {0, "Apple"}, {1, "Pear"})
enum class Unnamed { A = 3 };

TEST(Format, PrintsTheWayTheGamesTextsExpect) {
    struct Case {
        std::string got;
        std::string want;
    };
    // An index with no argument stays in the text as written. The double 1.005 lies just below its
    // decimal value, so two places give 1.00, and -0.04 rounded to one place loses its minus sign.
    const Case cases[] = {
        {Format("PlaceSection #{0} score is {1}", 0, 1.0f), "PlaceSection #0 score is 1"},
        {Format("score pct = {0} / {1}", 2.99f, 3.0f - 0.01f), "score pct = 2.99 / 2.99"},
        {Format("{0}", 0.75f), "0.75"},
        {Format("{0}", 0.1f + 0.2f), "0.3"},
        {Format("{0}_{1:00000}", "Level", 7), "Level_00007"},
        {Format("icon_Part_{0:D3}", 8), "icon_Part_008"},
        {Format("${0}", 1234), "$1234"},
        {Format("ChosenCar={0} {1}", Fruit::Pear, Unnamed::A), "ChosenCar=Pear 3"},
        {Format("{0} {1}", true, false), "True False"},
        {Format("{{literal}} {0}", -5), "{literal} -5"},
        {Format("missing {3}", 1), "missing {3}"},
        {Format("{0:F2}", 1.005), "1.00"},
        {Format("{0:N0}", 1234567), "1,234,567"},
        {Format("{0:N0}", -1234567), "-1,234,567"},
        {Format("{0:N2}", 1234.5), "1,234.50"},
        {Format("{0:N0}", -999), "-999"},
        {Format("{0:N1}", -0.04), "0.0"},
        {Format("{0}", 1e20f), "1E+20"},
        {Format("{0}", 1e-5f), "1E-05"},
        {Format("{0}", -2.5e-7), "-2.5E-07"},
        {Format("{0}", 1e300), "1E+300"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Random, SameSeedSameSequenceAndRangesHoldTheirBounds) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextU64(), b.NextU64());
    Random r(7);
    bool sawMin = false, sawMax = false;
    // The integer range excludes its upper bound: Range(0, 3) gives 0, 1 or 2, and 2000 draws make
    // missing either end practically impossible. The float check accepts both ends.
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawMin |= v == 0;
        sawMax |= v == 2;
        const float f = r.Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(r.Range(5, 5), 5) << "an empty range yields its minimum";
}

} // namespace
