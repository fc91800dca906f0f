// The bot's parts that stand on their own: gestures, the headless hands, what it reads off the HUD, the
// policies, the thread pool and the progress bar.
#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <vector>

#include "bot/BotPolicy.h"
#include "bot/Gesture.h"
#include "bot/HeadlessPointerDriver.h"
#include "bot/ProgressBar.h"
#include "bot/Sight.h"
#include "bot/ThreadPool.h"
#include "kit/OrinButton.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerRouter.h"
#include "tests/harness/TestWorld.h"

namespace Orin::Velmora {
namespace {

using Platform::Vec2;

/// Records what a gesture does, frame by frame.
class RecordingDriver final : public PointerDriver {
public:
    // One entry for each call in the order of the calls, so the tests can check the order of
    // actions as well as their positions.
    std::vector<std::string> log;
    void Press(Vec2 p) override { log.push_back("press " + Text(p)); }
    void Move(Vec2 p) override { log.push_back("move " + Text(p)); }
    void Release(Vec2 p) override { log.push_back("release " + Text(p)); }

private:
    // Cuts the coordinates to whole pixels, so 47.9 is logged as 47 and the expected strings need
    // no decimals.
    static std::string Text(Vec2 p) {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
};

// A tap takes two frames: the move and the press share the first, the release comes in the second.
// Between them the gesture must not report itself done, or a loop on Done would leave the pointer
// down.
TEST(GestureTest, ATapPressesWhereItMovedAndReleasesInTheNextFrame) {
    RecordingDriver d;
    Gesture g = Gesture::Tap({10, 20});
    g.PlayFrame(d);
    EXPECT_EQ(d.log, (std::vector<std::string>{"move 10,20", "press 10,20"}));
    EXPECT_FALSE(g.Done());
    g.PlayFrame(d);
    EXPECT_EQ(d.log.back(), "release 10,20");
    EXPECT_TRUE(g.Done());
}

TEST(GestureTest, ADragLeavesTheDragThresholdAtOnceAndHoldsStillBeforeTheRelease) {
    RecordingDriver d;
    // A drag of 400 pixels in 10 steps with 2 frames of holding still at the end.
    Gesture g = Gesture::Drag({0, 0}, {400, 0}, 10, 2);
    while (!g.Done()) g.PlayFrame(d);
    // Guards the indexes below, which read the first three entries and the last three.
    ASSERT_GE(d.log.size(), 6u);
    EXPECT_EQ(d.log[1], "press 0,0");
    // The first move is far past the HUD's 15-pixel threshold, so the drag begins in that frame.
    EXPECT_EQ(d.log[2], "move 48,0");
    // The end position is logged twice in a row before the release, which shows that the pointer
    // rested there instead of letting go while still moving.
    EXPECT_EQ(d.log[d.log.size() - 3], "move 400,0");
    EXPECT_EQ(d.log[d.log.size() - 2], "move 400,0");
    EXPECT_EQ(d.log.back(), "release 400,0");
}

TEST(GestureTest, ASweepKeepsThePointerDownAlongThePath) {
    RecordingDriver d;
    // The first point gets the move and the press, the others one move each, and the release
    // repeats the last point.
    Gesture g = Gesture::Sweep({{0, 0}, {5, 0}, {10, 0}});
    while (!g.Done()) g.PlayFrame(d);
    EXPECT_EQ(d.log, (std::vector<std::string>{"move 0,0", "press 0,0", "move 5,0", "move 10,0", "release 10,0"}));
    // An empty path has no point to press, so the gesture is done before its first frame.
    Gesture none = Gesture::Sweep({});
    EXPECT_TRUE(none.Done());
}

// The driver only queues: an action shows in the input once the world has stepped. That is why
// each group of calls here is followed by a Step before anything is checked.
TEST(HeadlessPointerDriverTest, ActionsReachThePointerInputInTheNextFrame) {
    Testing::TestWorld t;
    HeadlessPointerDriver driver(t.world);
    driver.Move({30, 40});
    driver.Press({30, 40});
    t.Step();
    const Platform::Input& input = t.world.Ensure<Platform::Input>();
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), (Vec2{30, 40}));
    driver.Move({50, 40});
    t.Step();
    // PointerPressed is true only for the frame of the press. The pointer is still down here, but
    // a plain move does not count as a new press.
    EXPECT_FALSE(input.PointerPressed());
    EXPECT_EQ(input.PointerPosition(), (Vec2{50, 40}));
    driver.Release({50, 40});
    t.Step();
    // The release shows as an event in the same frame in which the held state ends.
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_FALSE(input.PointerHeld());
}

struct PriceCase {
    const char* text;
    // No value means that the text is not a price, which is different from a price of 0.
    std::optional<int> price;
};

class ParsePriceTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(ParsePriceTest, ReadsPricesAsTheHudWritesThem) {
    EXPECT_EQ(Sight::ParsePrice(GetParam().text), GetParam().price) << GetParam().text;
}

// An empty text reads as 0, while a lone "$" or "?" reads as nothing. The dollar sign is required,
// and everything after it must be digits: "$12a" is refused as a whole instead of being read as
// 12, and a minus sign is refused too.
INSTANTIATE_TEST_SUITE_P(Cases, ParsePriceTest,
                         ::testing::Values(PriceCase{"", 0}, PriceCase{"$1200", 1200}, PriceCase{"$0", 0},
                                           PriceCase{"?", std::nullopt}, PriceCase{"$", std::nullopt},
                                           PriceCase{"$12a", std::nullopt}, PriceCase{"1200", std::nullopt},
                                           PriceCase{"$-5", std::nullopt}));

// The buttons are found through the target and operation of their onClick call, not by their
// object names. Both calls point at id 9, the object that carries the GameLoopManager.
TEST(SightTest, FindsButtonsByTheirSceneBoundHandlerOnlyWhileShownAndEnabled) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("S", R"({"objects": [
      {"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}], "children": [
        {"name": "Retry", "rect": {}, "components": [{"type": "Image"}, {"type": "OrinButton", "onClick": {"calls": [
          {"target": 9, "component": "GameLoopManager", "operation": "RetryLevel"}]}}]},
        {"name": "Next", "rect": {"anchoredPosition": [0, -300]}, "components": [{"type": "Image"}, {"type": "OrinButton",
          "onClick": {"calls": [{"target": 9, "component": "GameLoopManager", "operation": "GoToNextLevel"}]}}]}]},
      {"name": "Flow", "id": 9, "components": [{"type": "GameLoopManager"}]}]})"));
    t.Step();
    Orin::OrinButton* next = Sight::PressableBoundButton(t.world, "GameLoopManager", "GoToNextLevel");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Owner().Name(), "Next");
    const std::optional<Vec2> at = Sight::ScreenCenter(next->Owner());
    ASSERT_TRUE(at.has_value());
    // The centre that Sight reports is checked against the router's own hit test, so the two have
    // to agree on where the button is.
    EXPECT_EQ(Platform::PointerRouter::Get().HitTest(*at)->Owner().Name(), "Next") << "a tap there reaches it";

    next->SetEnabled(false);
    EXPECT_EQ(Sight::PressableBoundButton(t.world, "GameLoopManager", "GoToNextLevel"), nullptr);
    // Enabled again first, so that the next lookup can fail only because the object is inactive.
    next->SetEnabled(true);
    next->Owner().SetActive(false);
    EXPECT_EQ(Sight::PressableBoundButton(t.world, "GameLoopManager", "GoToNextLevel"), nullptr);
    // The hidden button also drops out of the plain list of bound buttons, and the Retry button,
    // bound to the same component, is still found.
    EXPECT_TRUE(Sight::BoundButtons(t.world, "GameLoopManager", "GoToNextLevel").empty());
    EXPECT_EQ(Sight::BoundButtons(t.world, "GameLoopManager", "RetryLevel").size(), 1u);
}

/// What lies over a 200 × 100 price tag in the middle of the screen.
struct CoverCase {
    // Used as the test's name suffix, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    /// Children of the HUD drawn after the tag, and children of the tag itself.
    const char* over;
    // JSON put into the tag's own children array. Unlike the text in over, it goes inside the
    // brackets and so has no leading comma.
    const char* inside;
    /// Whether some point of the tag takes a tap.
    bool reachable;
};

class SightCoverTest : public ::testing::TestWithParam<CoverCase> {};

// Builds a scene from the case, asks Sight for a point where a tap lands, and then plays a real
// tap there. A point that only looked right would leave the click count at 0.
TEST_P(SightCoverTest, TapsOnlyWhereThePointerRouterHandsTheTapToTheButton) {
    const CoverCase& c = GetParam();
    const std::string rect = R"("anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5])";
    std::string scene = R"({"objects": [{"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}], "children": [
        {"name": "Tag", "rect": {)" +
                        rect + R"(, "sizeDelta": [200, 100]},
         "components": [{"type": "Image"}, {"type": "OrinButton"}], "children": [)" +
                        c.inside + "]}" + c.over + "]}]}";
    // Puts the centred anchors in place of each RECT mark. The search respects case, so the "rect"
    // keys stay as they are, and the inserted text holds no RECT, so the loop ends.
    for (std::size_t at; (at = scene.find("RECT")) != std::string::npos;) scene.replace(at, 4, rect);
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("S", scene));
    t.Step();
    Platform::SceneObject* tag = t.Find("Hud/Tag");
    ASSERT_NE(tag, nullptr);
    int clicks = 0;
    tag->Get<Orin::OrinButton>()->onClick.AddListener([&] { ++clicks; });

    const std::optional<Vec2> landing = Sight::LandingPoint(t.world, *tag);
    ASSERT_EQ(landing.has_value(), c.reachable) << c.name;
    // TouchPoint answers even for the covered tag: it needs the tag to be on screen, whereas
    // LandingPoint also needs the tap to get through.
    EXPECT_TRUE(Sight::TouchPoint(t.world, *tag).has_value()) << "the tag is on screen";
    if (!landing) return;
    EXPECT_TRUE(Sight::Lands(t.world, *tag, *landing));
    HeadlessPointerDriver driver(t.world);
    Gesture tap = Gesture::Tap(*landing);
    // One world step for each gesture frame. Without it the press and the release would be queued
    // together and the button would not see them in separate frames.
    while (!tap.Done()) {
        tap.PlayFrame(driver);
        t.Step();
    }
    t.Step();
    EXPECT_EQ(clicks, 1) << c.name << ": the tap at (" << landing->x << ", " << landing->y << ") reaches the tag";
}

// Measured from the screen's centre, the tag spans -100 to 100. The header, 200 wide and shifted
// by -40, spans -140 to 60 and leaves 60 to 100 free. The badge spans -75 to 75 and leaves 25 at
// either end. The 400 by 300 cover leaves nothing, so no landing point may be found.
INSTANTIATE_TEST_SUITE_P(
    Cases, SightCoverTest,
    ::testing::Values(CoverCase{"Uncovered", "", "", true},
                      // A header over the middle and the left of the tag: the right end is still the tag's.
                      CoverCase{"HeaderOverItsMiddle",
                                R"(, {"name": "Header", "rect": {RECT, "anchoredPosition": [-40, 0],
            "sizeDelta": [200, 120]}, "components": [{"type": "Image"}]})",
                                "", true},
                      // A badge button inside the tag takes the taps on it: the tag is reached beside it.
                      CoverCase{"BadgeButtonInside", "", R"({"name": "Badge", "rect": {RECT, "sizeDelta": [150, 100]},
            "components": [{"type": "Image"}, {"type": "OrinButton"}]})",
                                true},
                      CoverCase{"CoveredAllOver", R"(, {"name": "Gauge", "rect": {RECT, "sizeDelta": [400, 300]},
            "components": [{"type": "Image"}]})",
                                "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Parsing respects case: "Perfect" with a capital is refused, and so is the empty name.
TEST(BotPolicyTest, NamesRoundTripAndAnUnknownNameIsNone) {
    for (BotPolicy p : {BotPolicy::Perfect, BotPolicy::Casual, BotPolicy::Spender})
        EXPECT_EQ(ParseBotPolicy(BotPolicyName(p)), p);
    EXPECT_FALSE(ParseBotPolicy("Perfect").has_value());
    EXPECT_FALSE(ParseBotPolicy("").has_value());
}

// The thread counts include 0, which must still run the jobs, and 64, which is more than the 37
// jobs there are.
TEST(ThreadPoolTest, EveryJobRunsExactlyOnceWhateverTheThreadCount) {
    for (int threads : {0, 1, 3, 8, 64}) {
        // The counters are atomic because jobs may run at the same time; a job that ran twice
        // shows as 2 and a skipped one as 0.
        std::vector<std::atomic<int>> runs(37);
        ParallelFor(runs.size(), threads, [&](std::size_t i) { runs[i] += 1; });
        // Reading the counters straight after the call relies on ParallelFor returning only when
        // its jobs have finished.
        for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].load(), 1) << threads << " threads, job " << i;
    }
    bool ran = false;
    ParallelFor(0, 4, [&](std::size_t) { ran = true; });
    EXPECT_FALSE(ran);
}

struct BarCase {
    // Here done may be larger than total, and total may be 0.
    std::size_t done, total;
    int width;
    const char* expected;
};

class ProgressBarTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(ProgressBarTest, FillsInProportionAndNeverOverflows) {
    const BarCase& c = GetParam();
    EXPECT_EQ(ProgressBar::Render("p", c.done, c.total, c.width), c.expected);
}

// The filled part is rounded down: 1 of 3 at width 10 is 3.33, so 3 marks. With 12 of 10 the bar
// stays at its full width while the numbers are printed as given, and 0 of 0 shows a full bar.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressBarTest,
                         ::testing::Values(BarCase{0, 10, 10, "p [----------] 0/10"},
                                           BarCase{5, 10, 10, "p [#####-----] 5/10"},
                                           BarCase{1, 3, 10, "p [###-------] 1/3"},
                                           BarCase{10, 10, 4, "p [####] 10/10"}, BarCase{12, 10, 4, "p [####] 10/10"},
                                           BarCase{0, 0, 4, "p [####] 0/0"}));

} // namespace
} // namespace Orin::Velmora
