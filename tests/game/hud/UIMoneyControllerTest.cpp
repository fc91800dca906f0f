/*
 * Runs the money counter in a test world, stepping frames of 1/30 s and reading back the label's
 * text and colour and the rectangle's scale. Counter loads the scene and finds these objects once;
 * GainCount repeats the gain test for several count times. The timing comes from the Data record,
 * which is replaced through a static call and not through the world, so it has to be set before a
 * count starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/flow/Data.h"
#include "game/hud/UIMoneyController.h"
#include "platform/ui/Text.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::Data;
using Orin::Velmora::UIMoneyController;

namespace {

// The counter scales its own rectangle and writes into a child label.
const char* kCounter = R"({"objects": [{"name": "Hud", "rect": {}, "children": [
  {"name": "Money", "id": 1, "rect": {"sizeDelta": [300, 100]},
   "components": [{"type": "UIMoneyController", "mRectTran": 1, "mText": 2}],
   "children": [{"name": "Amount", "id": 2, "rect": {}, "components": [{"type": "Text"}]}]}]}]})";

const Color kGreen{0, 1, 0, 1};
const Color kRed{1, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};

/// The record defaults (scale 1.5 over 0.5 s) with the given count time.
void UseTuning(float countTime) {
    Data data;
    data._LevelDesigns.moneyCountTime = countTime;
    Data::Override(std::make_shared<const Data>(data));
}

bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
}

struct Counter : ::testing::Test {
    Testing::TestWorld t;
    UIMoneyController* money = nullptr;
    Text* label = nullptr;
    SceneObject* rect = nullptr;

    void SetUp() override {
        UseTuning(1.0f);
        ASSERT_TRUE(t.LoadScene("Counter", kCounter));
        money = t.FindComponent<UIMoneyController>("Hud/Money");
        label = t.FindComponent<Text>("Hud/Money/Amount");
        rect = t.Find("Hud/Money");
        ASSERT_NE(money, nullptr);
        ASSERT_NE(label, nullptr);
        t.Step();
    }

    const std::string& Shown() const { return label->text; }
    /// The amount on show, without its "$".
    long long Amount() const {
        // The check reports a missing "$" but does not stop; stoll then throws when no number
        // follows, which also fails the test. For "$-250" the result is -250.
        EXPECT_EQ(Shown().substr(0, 1), "$") << Shown();
        return std::stoll(Shown().substr(1));
    }
    float Scale() const { return rect->Place().LocalScale().x; }
    bool Uniform() const {
        const Vec3 s = rect->Place().LocalScale();
        return s.x == s.y && s.y == s.z;
    }
    /// Steps `frames` frames, returning the amount shown after each.
    std::vector<long long> Amounts(int frames) {
        std::vector<long long> out;
        for (int i = 0; i < frames; ++i) {
            t.Step();
            out.push_back(Amount());
        }
        return out;
    }
};

TEST_F(Counter, TheAmountIsADollarAndThePlainNumber) {
    // The sign follows the dollar and the digits are not grouped. INT32_MIN is here because its
    // positive counterpart does not fit in 32 bits, so the sign can't be split off by negating the
    // value in that type.
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "$0"},
        {1500, "$1500"},
        {1234567, "$1234567"},
        {-250, "$-250"},
        {INT32_MAX, "$2147483647"},
        {INT32_MIN, "$-2147483648"},
    };
    for (const auto& [value, text] : cases) {
        money->SetText(value);
        EXPECT_EQ(Shown(), text);
    }
}

struct GainCase {
    float countTime;
    int endFrame;        // the first frame (of 1/30 s) that shows the end amount, give or take one
    long long beforeEnd; // about the amount on the frame before
};

void PrintTo(const GainCase& c, std::ostream* os) { *os << "count time " << c.countTime << " s"; }

class GainCount : public Counter, public ::testing::WithParamInterface<GainCase> {
public:
    void SetUp() override {
        Counter::SetUp();
        // Runs after the scene is loaded and replaces the 1 s set by Counter::SetUp, so the test
        // relies on the count time being read when a count starts.
        UseTuning(GetParam().countTime);
    }
};

// The amount moves over one second whatever the count time; the count time decides when the end amount is
// written and the enlarged green look is given back.
TEST_P(GainCount, CountsUpWhileEnlargedAndGreenThenRestores) {
    const GainCase c = GetParam();
    money->SetText(1000);
    money->IncreaseMoney(1000, 1500);
    // Enough frames for the count time and for the look to be given back after it: 2 s gives about
    // 2.7 * 30 = 81 frames.
    const int frames = static_cast<int>(std::ceil((c.countTime + 0.7f) * 30));
    std::vector<long long> shown;
    std::vector<float> scales;
    std::vector<Color> tints;
    for (int f = 0; f < frames; ++f) {
        t.Step();
        shown.push_back(Amount());
        scales.push_back(Scale());
        tints.push_back(label->color);
        ASSERT_TRUE(Uniform());
    }

    // end is an index from 0, so end + 1 is the frame number: for endFrame 30, frames 30 and 31
    // pass.
    int end = 0;
    while (end < frames && shown[static_cast<std::size_t>(end)] != 1500) ++end;
    ASSERT_LT(end, frames) << "the end amount is never shown";
    EXPECT_GE(end + 1, c.endFrame);
    EXPECT_LE(end + 1, c.endFrame + 1);
    // Keeps the index end - 1 below from going under 0.
    ASSERT_GT(end, 0);
    EXPECT_NEAR(shown[static_cast<std::size_t>(end - 1)], c.beforeEnd, 20);
    for (std::size_t f = 1; f < shown.size(); ++f) EXPECT_GE(shown[f], shown[f - 1]) << "frame " << f;
    EXPECT_GE(shown.front(), 1000);

    // Fully enlarged and green from the end of the scaling until the count time is up.
    for (int f = 18; f + 2 < static_cast<int>(c.countTime * 30); ++f) {
        // Reached for f from 18 to 27 with 1 s and from 18 to 57 with 2 s. With 0.5 s the loop has
        // no turn, because 18 + 2 is already past 15.
        EXPECT_FLOAT_EQ(scales[static_cast<std::size_t>(f)], 1.5f) << "frame " << f;
        EXPECT_TRUE(Near(tints[static_cast<std::size_t>(f)], kGreen)) << "frame " << f;
    }
    EXPECT_FLOAT_EQ(scales.back(), 1);
    EXPECT_TRUE(Near(tints.back(), kWhite));
    EXPECT_EQ(Shown(), "$1500");
    EXPECT_EQ(t.ErrorCount(), 0u);
}

// With 1 s the frame before the end shows 1000 + 500 * 29 / 30 = 1483. With 0.5 s the amount is
// only about halfway, near 1250, and then jumps to 1500. With 2 s it still arrives after 30
// frames, and only the look lasts longer.
INSTANTIATE_TEST_SUITE_P(CountTimes, GainCount,
                         ::testing::Values(GainCase{1.0f, 30, 1483}, GainCase{0.5f, 15, 1250},
                                           GainCase{2.0f, 30, 1483}));

TEST_F(Counter, ALossCountsDownWithoutAnyEffect) {
    money->SetText(1500);
    money->DecreaseMoney(1500, 1400);
    long long last = 1500;
    // 32 frames are a little over 1 s, the count time in use. Scale and colour are compared
    // exactly because a loss must not touch them.
    for (int f = 0; f < 32; ++f) {
        t.Step();
        EXPECT_LE(Amount(), last);
        EXPECT_GE(Amount(), 1400);
        last = Amount();
        EXPECT_EQ(Scale(), 1);
        EXPECT_EQ(label->color, kWhite);
    }
    EXPECT_EQ(Shown(), "$1400");
}

TEST_F(Counter, ALossDuringAGainKeepsTheGainLookUntilTheNextGainEnds) {
    money->IncreaseMoney(1000, 1500);
    t.Step(10);
    // The loss takes over a third of a second into the gain and cancels what was left of it,
    // including the step that would restore scale and colour.
    money->DecreaseMoney(1300, 1200);
    t.StepSeconds(1.1f);
    EXPECT_EQ(Shown(), "$1200");
    t.StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.5f) << "the gain's restore went with the loss";
    EXPECT_TRUE(Near(label->color, kGreen));

    // This gain starts from the enlarged green look but must still end at scale 1 and white.
    money->IncreaseMoney(1200, 1250);
    t.StepSeconds(1.7f);
    EXPECT_EQ(Shown(), "$1250");
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_TRUE(Near(label->color, kWhite));
}

TEST_F(Counter, TheNotEnoughMoneyFlashEndsWhiteAndLeavesTheAmount) {
    money->SetText(700);
    // Blue before the flash, so the white at the end can't be the old colour put back.
    label->SetColor({0, 0, 1, 1});
    money->NotEnoughMoney();
    bool sawRed = false;
    float largest = 0;
    for (int f = 0; f < 36; ++f) {
        t.Step();
        sawRed = sawRed || Near(label->color, kRed);
        largest = std::max(largest, Scale());
    }
    EXPECT_TRUE(sawRed);
    EXPECT_FLOAT_EQ(largest, 1.5f);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_TRUE(Near(label->color, kWhite)) << "white, whatever the colour before";
    EXPECT_EQ(Shown(), "$700");
}

TEST_F(Counter, TheWidestCountsStayWithinTheirAmounts) {
    money->IncreaseMoney(INT32_MIN, INT32_MAX);
    // 15 frames are half of the 1 s count, so the amount is near the middle of the range, -0.5.
    // The whole distance is 4294967295, more than a signed 32-bit number holds, so the steps have
    // to be worked out in a wider type.
    const std::vector<long long> up = Amounts(15);
    EXPECT_NEAR(static_cast<double>(up.back()), 0.0, 1.0e4) << "about halfway";
    for (long long a : up) EXPECT_GE(a, INT32_MIN);
    t.StepSeconds(0.6f);
    EXPECT_EQ(Shown(), "$2147483647");

    money->DecreaseMoney(INT32_MAX, INT32_MIN);
    for (long long a : Amounts(32)) EXPECT_LE(a, INT32_MAX);
    EXPECT_EQ(Shown(), "$-2147483648");
}

TEST(CounterWithoutReferences, LogsAndKeepsRunning) {
    Testing::TestWorld t;
    UseTuning(1.0f);
    ASSERT_TRUE(t.LoadScene("Bare", R"({"objects": [{"name": "Money", "rect": {},
      "components": [{"type": "UIMoneyController"}]}]})"));
    auto* money = t.FindComponent<UIMoneyController>("Money");
    money->SetText(5);
    money->IncreaseMoney(0, 10);
    money->NotEnoughMoney();
    t.StepSeconds(1.5f);
    EXPECT_TRUE(t.Logged("UIMoneyController on Money: mText is not set"));
    EXPECT_TRUE(t.Logged("NotEnoughMoney needs mRectTran and mText set"));
}

TEST(CounterGone, AFlashOnALabelThatOutlivesTheCounterStopsQuietly) {
    Testing::TestWorld t;
    UseTuning(1.0f);
    ASSERT_TRUE(t.LoadScene("Split", R"({"objects": [
      {"name": "Money", "id": 1, "rect": {}, "components": [{"type": "UIMoneyController", "mRectTran": 1, "mText": 2}]},
      {"name": "Label", "id": 2, "rect": {}, "components": [{"type": "Text"}]}]})"));
    t.FindComponent<UIMoneyController>("Money")->NotEnoughMoney();
    t.Step(5);
    // The label is a root object of its own, so destroying Money takes the controller and the
    // scaled rectangle but leaves the label.
    t.world.Destroy(t.Find("Money"));
    t.StepSeconds(1.5f);
    EXPECT_TRUE(Near(t.FindComponent<Text>("Label")->color, kRed)) << "no restore without the counter";
    EXPECT_EQ(t.ErrorCount(), 0u);
}

} // namespace
