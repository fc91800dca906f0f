/*
 * Checks how a window size is read from text and how frames are timed. The pacer is given the
 * clock as plain numbers, so no test waits for real time.
 */
#include <gtest/gtest.h>

#include "platform/gl/FramePacer.h"
#include "platform/gl/WindowOptions.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

TEST(WindowOptions, ReadsWidthByHeightAndKeepsTheSizeOnBadInput) {
    Testing::TestWorld t;
    WindowOptions o;
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    EXPECT_TRUE(o.SetSizeFromText("720x1280"));
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    // "10x10" has the right form but is below 64; like the malformed ones, it must leave both
    // width and height as they were.
    for (const char* bad : {"", "720", "x1280", "720x", "720x1280x3", "big", "-5x10", "10x10", "720 x 1280"}) {
        EXPECT_FALSE(o.SetSizeFromText(bad)) << bad;
        EXPECT_EQ(o.width, 720) << bad;
        EXPECT_EQ(o.height, 1280) << bad;
    }
    EXPECT_TRUE(t.Logged("is not WIDTHxHEIGHT"));
    EXPECT_TRUE(t.Logged("outside 64..8192"));
    EXPECT_TRUE(o.SetSizeFromText("300X400")) << "either x";
}

TEST(FramePacer, HandsTheWorldRealTimeClampedToTheLongestFrame) {
    FramePacer p(0.1f);
    EXPECT_FLOAT_EQ(p.BeginFrame(100.0, 30), 1.0f / 30) << "the first frame has no past: one target frame";
    EXPECT_NEAR(p.BeginFrame(100.04, 30), 0.04f, 1e-5f);
    // 105 - 100.04 is 4.96 seconds, cut to 0.1.
    EXPECT_FLOAT_EQ(p.BeginFrame(105.0, 30), 0.1f) << "a stall steps the world by the clamp only";
    EXPECT_FLOAT_EQ(p.BeginFrame(104.0, 30), 0.0f) << "a clock that went back gives nothing, not a negative step";
    FramePacer uncapped(0.1f);
    // A target of -1 means no target rate, so the first frame falls back to the fixed step.
    EXPECT_FLOAT_EQ(uncapped.BeginFrame(1.0, -1), FIXED_STEP_SECONDS);
}

TEST(FramePacer, SleepsToTheNextSlotOfTheTargetRate) {
    FramePacer p(0.1f);
    p.BeginFrame(10.0, 30);
    // The next slot is 10 + 1/30 and 0.01 has passed, leaving about 0.023 seconds.
    EXPECT_NEAR(p.SleepBeforeNext(10.01, 30), 1.0 / 30 - 0.01, 1e-9);
    p.BeginFrame(10.0 + 1.0 / 30, 30);
    // A little late this time: the next slot stays on the grid, so the wait is shorter.
    EXPECT_NEAR(p.SleepBeforeNext(10.0 + 1.0 / 30 + 0.02, 30), 1.0 / 30 - 0.02, 1e-9);
    // Far behind: no catching up with a burst of frames, the grid starts again.
    EXPECT_EQ(p.SleepBeforeNext(20.0, 30), 0.0);
    // The call before moved the grid to 20.0, so asking again at the same time gives a whole
    // frame's wait.
    EXPECT_NEAR(p.SleepBeforeNext(20.0, 30), 1.0 / 30, 1e-9);
    EXPECT_EQ(p.SleepBeforeNext(20.0, -1), 0.0) << "no target: as fast as it goes";
}

} // namespace
