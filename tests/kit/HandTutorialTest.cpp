/*
 * Checks the looping hand gesture by stepping a scene to chosen frames and comparing the hand's
 * position and alpha with what that part of the loop should show. A frame lasts 1/30 s and a whole
 * loop 2.9 s, or 87 frames. Two more tests stop the gesture in mid-slide and leave out the
 * picture, which the movement must not depend on.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/HandTutorial.h"
#include "platform/ui/Image.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::HandTutorial;

namespace {

// The fields are pasted into the component's JSON, so a test can leave out a reference.
std::string Scene(const char* handFields) {
    return std::string(R"({"objects": [{"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}], "children": [
      {"name": "Tutorial", "rect": {}, "components": [{"type": "HandTutorial", )") +
           handFields + R"(}], "children": [
        {"name": "Hand", "id": 2, "rect": {}, "components": [{"type": "Image", "color": [1, 1, 1, 0]}]}]}]}]})";
}

struct Hand : ::testing::Test {
    Testing::TestWorld t;
    Vec3 start;
    void Load(const char* fields = R"("handTransform": 2, "handImage": 2)") {
        ASSERT_TRUE(t.LoadScene("Hud", Scene(fields)));
        // Read before the first step, as later checks compare the hand with where it began.
        start = Position();
    }
    Vec3 Position() { return t.Find("Hud/Tutorial/Hand")->Place().LocalPosition(); }
    float Alpha() { return t.FindComponent<Image>("Hud/Tutorial/Hand")->color.a; }
    // The bounds are strict, so a hand still resting at its start does not count as sliding.
    bool Between(const Vec3& p) { return p.x > start.x && p.x < 110 && p.y > start.y && p.y < 740; }
};

TEST_F(Hand, FadesInSlidesFadesOutPausesAndStartsOverEvery29Seconds) {
    Load();
    ASSERT_EQ(HandTutorial::Inst(), t.FindComponent<HandTutorial>("Hud/Tutorial"));
    const Vec3 end = HandTutorial::MOVE_TO;
    // Checkpoints a frame or more away from each step's edges: fade in 0–0.2 s, slide 0.2–1.7 s, fade out
    // 1.7–1.9 s, pause 1.9–2.9 s.
    const struct {
        int frame;
        const char* phase;
    } checks[] = {{3, "fading in"}, {9, "sliding"}, {54, "fading out"}, {60, "pausing"},
                  {85, "pausing"},  {90, "again"},  {96, "sliding"},    {177, "third loop"}};
    int frame = 0;
    for (const auto& c : checks) {
        // Steps just the difference, since checkpoints are counted from the start. Frame 90 is 3.0
        // s, 0.1 s into the second loop; frame 177 is 5.9 s, 0.1 s into the third.
        t.Step(c.frame - frame);
        frame = c.frame;
        SCOPED_TRACE(std::string(c.phase) + " at frame " + std::to_string(frame));
        const std::string phase = c.phase;
        const Vec3 p = Position();
        if (phase == "fading in" || phase == "again" || phase == "third loop") {
            EXPECT_EQ(p, start);
            EXPECT_GT(Alpha(), 0);
            EXPECT_LT(Alpha(), 1);
        } else if (phase == "sliding") {
            EXPECT_TRUE(Between(p)) << p.x << " " << p.y;
            EXPECT_FLOAT_EQ(Alpha(), 1);
        } else if (phase == "fading out") {
            EXPECT_EQ(p, end);
            EXPECT_GT(Alpha(), 0);
            EXPECT_LT(Alpha(), 1);
        } else {
            EXPECT_EQ(p, end);
            EXPECT_FLOAT_EQ(Alpha(), 0);
        }
    }
    EXPECT_TRUE(t.FindComponent<HandTutorial>("Hud/Tutorial")->Gesture().IsActive());
}

TEST_F(Hand, StopFreezesTheHandAndHidesTheTutorial) {
    Load();
    // One second in, well inside the slide.
    t.Step(30);
    auto* hand = HandTutorial::Inst();
    ASSERT_NE(hand, nullptr);
    hand->Stop();
    EXPECT_FALSE(hand->Gesture().IsActive());
    EXPECT_FALSE(t.Find("Hud/Tutorial")->ActiveSelf());
    const Vec3 stoppedAt = Position();
    EXPECT_TRUE(Between(stoppedAt)) << "killed, not completed";
    t.Step(30);
    EXPECT_EQ(Position(), stoppedAt);
}

TEST_F(Hand, AMissingPictureKeepsTheRhythm) {
    Load(R"("handTransform": 2)");
    // Frame 54 is 1.8 s, when the hand has arrived. The fades must take up their time even with
    // nothing to fade, or frame 90 would not find the hand back at its start.
    t.Step(54);
    EXPECT_TRUE(t.Logged("HandTutorial on 'Hud/Tutorial': no handImage"));
    EXPECT_EQ(Position(), HandTutorial::MOVE_TO);
    t.Step(36);
    EXPECT_EQ(Position(), start);
    EXPECT_FLOAT_EQ(Alpha(), 0) << "nothing fades it";
}

} // namespace
