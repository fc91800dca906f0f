/*
 * Checks a row of step markers at two levels: the progress controller, which copies a template
 * marker into a row and moves the copies on one by one, and a single marker, which changes between
 * three looks. A look shows by its scale, so the tests read scales and turn each marker into one
 * letter and a row into a string such as "DPNNN". The changes take time, so a test steps 0.6 s
 * before it reads a settled row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/hud/UIProgressController.h"
#include "game/hud/UIProgressStepController.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::Velmora::UIProgressController;
using Orin::Velmora::UIProgressStepController;

namespace {

// The template marker sits in the row its copies join; its three looks are its own children.
std::string Indicator(const std::string& stepFields = "") {
    // stepFields is pasted in after mDoneObj inside the marker's component, so it must be empty or
    // begin with a comma, as in , "mState": "Max".
    return R"({"objects": [{"name": "Hud", "rect": {}, "children": [
      {"name": "Steps", "rect": {}, "components": [
        {"type": "UIProgressController", "mStepParentTran": 2, "mStepBaseObj": 3}], "children": [
        {"name": "Row", "id": 2, "rect": {}, "children": [
          {"name": "Step", "id": 3, "rect": {}, "components": [
            {"type": "UIProgressStepController", "mProgressObj": 4, "mNotStartedObj": 5, "mDoneObj": 6)" +
           stepFields + R"(}], "children": [
            {"name": "Progress", "id": 4, "rect": {}},
            {"name": "NotStarted", "id": 5, "rect": {}},
            {"name": "Done", "id": 6, "rect": {}}]}]}]}]}]})";
}

/// Which look of a marker shows: N(ot started), P(rogress), D(one); '?' when not exactly one has scale 1
/// and the others 0.
char Look(const SceneObject& marker) {
    const auto scale = [&](const char* look) { return marker.FindChild(look)->Place().LocalScale().x; };
    const float n = scale("NotStarted"), p = scale("Progress"), d = scale("Done");
    const auto is = [](float v, float want) { return std::abs(v - want) < 1e-4f; };
    // A marker in the middle of a change gives '?', and so does the template as authored, with all
    // three looks at scale 1.
    if (is(n, 1) && is(p, 0) && is(d, 0)) return 'N';
    if (is(n, 0) && is(p, 1) && is(d, 0)) return 'P';
    if (is(n, 0) && is(p, 0) && is(d, 1)) return 'D';
    return '?';
}

struct Indicator_ : ::testing::Test {
    Testing::TestWorld t;
    UIProgressController* progress = nullptr;
    SceneObject* row = nullptr;

    void Load(const std::string& stepFields = "", const std::string& scene = "Indicator") {
        ASSERT_TRUE(t.LoadScene(scene, Indicator(stepFields)));
        progress = t.FindComponent<UIProgressController>("Hud/Steps");
        row = t.Find("Hud/Steps/Row");
        t.Step();
    }
    /// The looks of the copies, in row order (the template, first, is left out).
    std::string Looks() const {
        std::string out;
        for (std::size_t i = 1; i < row->ChildCount(); ++i) out += Look(*row->Child(i));
        return out;
    }
};

TEST_F(Indicator_, FiveMarkersMoveForwardOneStepAtATime) {
    Load();
    progress->Initialize(5);
    ASSERT_EQ(row->ChildCount(), 6u) << "five copies after the template";
    EXPECT_FALSE(row->Child(0)->ActiveSelf()) << "the template is hidden";
    for (std::size_t i = 1; i < row->ChildCount(); ++i) {
        EXPECT_TRUE(row->Child(i)->ActiveInHierarchy());
        ASSERT_NE(row->Child(i)->Get<UIProgressStepController>(), nullptr);
    }
    t.StepSeconds(0.6f);
    EXPECT_EQ(Looks(), "PNNNN");

    // Each advance finishes one marker and starts the next, so four advances take five markers to
    // the last one, which stays in progress.
    for (const char* expected : {"DPNNN", "DDPNN", "DDDPN", "DDDDP"}) {
        progress->AdvanceProgress();
        t.StepSeconds(0.6f);
        EXPECT_EQ(Looks(), expected);
    }
    EXPECT_EQ(t.ErrorCount(), 0u);
    for (const char* look : {"Progress", "NotStarted", "Done"})
        EXPECT_EQ(row->Child(0)->FindChild(look)->Place().LocalScale().x, 1) << "the template stays as authored";

    // The logged message counts steps from 0, so step 4 of 5 is the last.
    progress->AdvanceProgress();
    t.StepSeconds(0.6f);
    EXPECT_EQ(Looks(), "DDDDP") << "past the last marker nothing moves";
    EXPECT_TRUE(t.Logged("no step after step 4 of 5"));
}

TEST_F(Indicator_, BadStepCountsAndEarlyAdvancesBuildNothingAndLog) {
    Load();
    // No row has been built yet, so there are 0 steps to move through.
    progress->AdvanceProgress();
    EXPECT_TRUE(t.Logged("no step after step 0 of 0"));
    for (int count : {0, -3}) {
        // Cleared so that a message from the count before can't satisfy the check below.
        t.Logs().ClearLines();
        progress->Initialize(count);
        EXPECT_EQ(row->ChildCount(), 1u);
        EXPECT_TRUE(t.Logged(std::to_string(count) + " steps asked for"));
    }
    progress->AdvanceProgress();
    t.Step();
    EXPECT_EQ(row->ChildCount(), 1u);
}

TEST_F(Indicator_, ASecondBuildKeepsTheEarlierMarkersAndDrivesOnlyTheNewOnes) {
    Load();
    progress->Initialize(2);
    // The second call adds to the row: PN from the first build, then PNN. The advance below moves
    // only the third and fourth copies, giving PNDPN.
    progress->Initialize(3);
    t.StepSeconds(0.6f);
    EXPECT_EQ(Looks(), "PNPNN") << "a copy of the hidden template is shown";
    progress->AdvanceProgress();
    t.StepSeconds(0.6f);
    EXPECT_EQ(Looks(), "PNDPN");
}

TEST_F(Indicator_, AMarkerMovesNotStartedToInProgressToDoneAndStops) {
    Load();
    auto* marker = t.FindComponent<UIProgressStepController>("Hud/Steps/Row/Step");
    const char expected[] = {'N', 'P', 'D', 'D', 'D'};
    for (int steps = 0; steps < 5; ++steps) {
        // Initialize takes the marker back to not started without a frame passing, even from the
        // done look left by the turn before. The Progress calls then all come within one frame,
        // and extra ones after done change nothing.
        marker->Initialize();
        EXPECT_EQ(Look(marker->Owner()), 'N') << "at once";
        for (int i = 0; i < steps; ++i) marker->Progress();
        t.StepSeconds(0.6f);
        EXPECT_EQ(Look(marker->Owner()), expected[steps]) << steps << " steps";
    }
}

TEST_F(Indicator_, AMarkerOutsideItsStatesStaysAsItIs) {
    for (const char* state : {"Max", "None"}) {
        // The scene gets a name of its own for each state because both are loaded into one world.
        // Initialize is not called, since it would replace the state under test.
        Load(std::string(R"(, "mState": ")") + state + "\"", std::string("Indicator") + state);
        auto* marker = t.FindComponent<UIProgressStepController>("Hud/Steps/Row/Step");
        marker->Progress();
        t.StepSeconds(0.6f);
        for (const char* look : {"Progress", "NotStarted", "Done"})
            EXPECT_EQ(marker->Owner().FindChild(look)->Place().LocalScale().x, 1) << state << " " << look;
    }
}

TEST(IndicatorWithoutTemplate, LogsAndBuildsNothing) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("Bare", R"({"objects": [{"name": "Steps", "rect": {},
      "components": [{"type": "UIProgressController"}]}]})"));
    auto* progress = t.FindComponent<UIProgressController>("Steps");
    progress->Initialize(5);
    progress->AdvanceProgress();
    t.Step();
    EXPECT_TRUE(t.Logged("mStepBaseObj and mStepParentTran must be set"));
}

} // namespace
