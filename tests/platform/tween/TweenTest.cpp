/*
 * Checks a single tween from creation to its end: loops, delays, relative and speed-based ends,
 * zero and negative durations, update phases, unscaled time, and what a handle does once its tween
 * is gone. Table tests call Fresh() for each case to get a new swatch and a frame count from 0,
 * then create a tween, step the world and compare values and marks. A step is 1/30 s, so 0.1 s is
 * 3 frames and 0.2 s is 6.
 */
#include <map>

#include "tests/platform/tween/TweenFixture.h"

using namespace Platform;
using Testing::LateWatcher;
using Testing::Swatch;
using Testing::TweenFixture;

namespace {

// One loop setting with the values expected after chosen frames. On the border between two loops a
// restarting tween already shows the next loop's start, so "restart twice" has 0 at frame 6, but
// its end value at frame 12, where no loop follows. In "endless yoyo" frame 63 is 3 frames into
// the eleventh loop, which runs forwards, and frame 66 is its far end.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    std::map<int, float> valueAtFrame; // linear 0 → 1 over 0.2 s (6 frames)
    int completeFrame;                 // 0: still running at the last frame sampled
};

const LoopCase LOOP_CASES[] = {
    {"restart twice", 2, LoopType::Restart, {{3, 0.5f}, {6, 0.0f}, {9, 0.5f}, {12, 1.0f}}, 12},
    {"yoyo twice", 2, LoopType::Yoyo, {{3, 0.5f}, {6, 1.0f}, {9, 0.5f}, {12, 0.0f}}, 12},
    {"yoyo three times", 3, LoopType::Yoyo, {{9, 0.5f}, {15, 0.5f}, {18, 1.0f}}, 18},
    {"endless restart", -1, LoopType::Restart, {{3, 0.5f}, {63, 0.5f}, {90, 0.0f}}, 0},
    {"endless yoyo", -1, LoopType::Yoyo, {{3, 0.5f}, {63, 0.5f}, {66, 1.0f}, {72, 0.0f}}, 0},
};

TEST_F(TweenFixture, LoopsRestartOrPlayBackAndForth) {
    for (const LoopCase& c : LOOP_CASES) {
        SCOPED_TRACE(c.name);
        Fresh();
        Tween tween = ValueTo(1, 0.2f).SetLoops(c.loops, c.type).OnComplete(Marker("complete"));
        // The map is sorted by frame, so its last key is the number of frames to play.
        const int last = c.valueAtFrame.rbegin()->first;
        for (int f = 1; f <= last; ++f) {
            t.Step();
            if (auto it = c.valueAtFrame.find(f); it != c.valueAtFrame.end()) {
                EXPECT_NEAR(swatch->value, it->second, 1e-4f) << "frame " << f;
            }
        }
        if (c.completeFrame) {
            // One mark for the whole tween: OnComplete fires after the last loop, not after each.
            EXPECT_EQ(events, std::vector<std::string>{"complete@" + std::to_string(c.completeFrame)});
            EXPECT_FALSE(tween.IsActive());
        } else {
            EXPECT_TRUE(events.empty());
            EXPECT_TRUE(tween.IsPlaying());
            tween.Kill();
        }
    }
}

// The placement flash: out to the flash colour and back, twice 0.25 s.
TEST_F(TweenFixture, TwoLoopYoyoEndsExactlyOnItsStartColour) {
    // The end is compared with == below, so the way back has to restore these numbers exactly, not
    // by arithmetic that rounds.
    const Color start{0.2f, 0.4f, 0.6f, 1.0f};
    swatch->color = start;
    Tween flash = ColorTo(Color{3, 0, 0, 3}, 0.25f)
                      .SetLoops(2, LoopType::Yoyo)
                      .SetEase(Ease::InOutBounce)
                      .OnComplete(Marker("complete"));
    // A loop of 0.25 s is 7.5 frames. Frame 7 is just before the turn, no frame falls right on it,
    // and both loops are over on frame 15.
    t.Step(7);
    EXPECT_GT(swatch->color.r, 2.0f); // near the flash colour at the turn
    t.Step(8);
    EXPECT_EQ(swatch->color, start);
    EXPECT_EQ(events, std::vector<std::string>{"complete@15"});
    EXPECT_FALSE(flash.IsActive());
}

// One way of ending a tween, with the marks and the value it must leave behind.
struct EndCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they get the
    // tween as their argument.
    void (*end)(Tween&);
    std::vector<std::string> events;
    float value;
};

TEST_F(TweenFixture, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
    const EndCase cases[] = {
        {"kill", [](Tween& tw) { tw.Kill(); }, {"kill@3"}, 0.5f},
        {"complete", [](Tween& tw) { tw.Complete(); }, {"update@3", "complete@3", "kill@3"}, 1.0f},
        {"kill completing", [](Tween& tw) { tw.Kill(true); }, {"update@3", "complete@3", "kill@3"}, 1.0f},
    };
    // The tween is stopped after 3 of its 6 frames. The marks are all expected at frame 3, so the
    // callbacks must run inside the ending call and not in the next frame's pass.
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Tween tween = ValueTo(1, 0.2f).OnComplete(Marker("complete")).OnKill(Marker("kill"));
        t.Step(3);
        // Set this late so that the first three frames leave no update marks and the list shows
        // just the update made by the ending call.
        tween.OnUpdate(Marker("update"));
        c.end(tween);
        // These frames would bring the tween to its natural end; no further mark may appear.
        t.Step(3);
        EXPECT_EQ(events, c.events);
        EXPECT_NEAR(swatch->value, c.value, 1e-5f);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenFixture, RewindGoesBackToTheStartWithOrWithoutTheDelay) {
    for (const bool includeDelay : {true, false}) {
        SCOPED_TRACE(includeDelay ? "with the delay" : "without the delay");
        Fresh();
        Tween tween = ValueTo(1, 0.2f).SetDelay(0.1f);
        // 3 frames of delay and half of the 6 frames of play.
        t.Step(6);
        EXPECT_NEAR(swatch->value, 0.5f, 1e-4f);
        tween.Rewind(includeDelay);
        EXPECT_EQ(swatch->value, 0.0f);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_FALSE(tween.IsPlaying());
        t.Step(3);
        EXPECT_EQ(swatch->value, 0.0f); // paused
        tween.Play();
        // With the delay, these 3 frames are used up by waiting again. Without it, they play the
        // first half.
        t.Step(3);
        EXPECT_NEAR(swatch->value, includeDelay ? 0.0f : 0.5f, 1e-4f);
        t.Step(3);
        EXPECT_NEAR(swatch->value, includeDelay ? 0.5f : 1.0f, 1e-4f);
    }
}

TEST_F(TweenFixture, ADelayedTweenReadsItsStartWhenTheDelayIsOver) {
    ValueTo(1, 0.2f).SetDelay(0.1f);
    t.Step(2);
    EXPECT_EQ(swatch->value, 0.0f);
    swatch->value = 0.5f; // moved by someone else while the tween waits
    // Frame 3 ends the delay exactly, so the start is read as 0.5. Three frames later the tween is
    // halfway from there to 1, at 0.75.
    t.Step(1);
    EXPECT_NEAR(swatch->value, 0.5f, 1e-4f);
    t.Step(3);
    EXPECT_NEAR(swatch->value, 0.75f, 1e-4f);
}

// One combination of the relative and speed switches. `durationOrSpeed` is seconds, or units per
// second when `speedBased` is set, and `end` is an offset from the start value when `relative` is
// set.
struct StartCase {
    const char* name;
    float end;
    float durationOrSpeed;
    bool relative;
    bool speedBased;
    float endValue;
    int completeFrame;
};

TEST_F(TweenFixture, RelativeEndsAndSpeedsAreTakenFromTheStartValue) {
    // Each starts after a 0.1 s delay (frame 3), from the value 5 set during the delay.
    const StartCase cases[] = {
        {"absolute", 1, 0.2f, false, false, 1, 9},
        {"relative", 1, 0.2f, true, false, 6, 9},
        {"speed", 7, 4, false, true, 7, 18},          // 2 units at 4 per second: 0.5 s
        {"relative speed", -2, 4, true, true, 3, 18}, // the same distance, downwards
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        ValueTo(c.end, c.durationOrSpeed)
            .SetDelay(0.1f)
            .SetRelative(c.relative)
            .SetSpeedBased(c.speedBased)
            .OnComplete(Marker("complete"));
        // Stops one frame short of the delay's end, so that the 5 is in place when the start is
        // read. The relative cases then end at 5 + 1 = 6 and 5 - 2 = 3.
        t.Step(2);
        swatch->value = 5;
        // Together with the two frames before, this reaches the frame before completion. The empty
        // list there and the mark one frame later pin the end to a single frame.
        t.Step(c.completeFrame - 3);
        EXPECT_TRUE(events.empty());
        t.Step(1);
        EXPECT_EQ(events, std::vector<std::string>{"complete@" + std::to_string(c.completeFrame)});
        EXPECT_EQ(swatch->value, c.endValue);
    }
}

TEST_F(TweenFixture, SpeedBasedDurationIsKnownOnceItStarts) {
    Tween tween = ValueTo(2, 4).SetSpeedBased();
    // The duration needs the distance, and that is unknown until the start value is read: from 0
    // to 2 at 4 per second gives 0.5 s.
    EXPECT_EQ(tween.Duration(), 0.0f);
    t.Step();
    EXPECT_NEAR(tween.Duration(), 0.5f, 1e-6f);
}

TEST_F(TweenFixture, ZeroDurationAppliesWhenItStarts) {
    for (const float delay : {0.0f, 0.1f}) {
        SCOPED_TRACE(delay);
        Fresh();
        Tween tween = ValueTo(1, 0).SetDelay(delay).OnComplete(Marker("complete"));
        // Creating the tween writes nothing, even with no time to wait; the value changes in a
        // tween pass.
        EXPECT_EQ(swatch->value, 0.0f);
        // A delay of 0.1 s is over on frame 3; without one the first pass applies the value.
        const int startFrame = delay > 0 ? 3 : 1;
        t.Step(startFrame - 1);
        EXPECT_EQ(swatch->value, 0.0f);
        t.Step();
        EXPECT_EQ(swatch->value, 1.0f);
        EXPECT_EQ(events, std::vector<std::string>{"complete@" + std::to_string(startFrame)});
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenFixture, AnEndlessLoopThatTakesNoTimePlaysOnceWithALogLine) {
    ValueTo(1, 0).SetLoops(-1, LoopType::Yoyo).OnComplete(Marker("complete"));
    t.Step();
    // The single loop runs forwards, so the yoyo stays at its far end.
    EXPECT_EQ(swatch->value, 1.0f);
    EXPECT_EQ(events, std::vector<std::string>{"complete@1"});
    EXPECT_TRUE(t.Logged("endless loops of a tween that takes no time"));
}

TEST_F(TweenFixture, ANegativeDurationIsLoggedAndPlaysAsZero) {
    ValueTo(1, -2);
    // The line is logged when the tween is made, before a frame has run.
    EXPECT_TRUE(t.Logged("Tween on Swatch of Thing: duration -2 is not a length of time"));
    t.Step();
    EXPECT_EQ(swatch->value, 1.0f);
}

TEST_F(TweenFixture, ATweenMadeDuringTheTweenPassStartsNextFrame) {
    for (const UpdatePhase phase : {UpdatePhase::Normal, UpdatePhase::Late}) {
        SCOPED_TRACE(EnumName(phase));
        Fresh();
        ValueTo(1, 0.1f).OnComplete([this, phase] {
            Mark("first done");
            // Only this second tween gets the phase under test. Its duration of 0 makes it write
            // in its first update, so the mark names the frame it started in: 4, though it was
            // made during frame 3.
            Tweens().Float(nullptr, 0, 1, 0, [this](float) { Mark("second applied"); }).SetUpdate(phase);
        });
        t.Step(5);
        EXPECT_EQ(events, (std::vector<std::string>{"first done@3", "second applied@4"}));
    }
}

TEST_F(TweenFixture, ATweenLandsExactlyOnItsEndValue) {
    swatch->value = 0.6f; // 0.6 + (0.2 - 0.6) misses 0.2 in single precision
    ValueTo(0.2f, 0.2f);
    t.Step(6);
    EXPECT_EQ(swatch->value, 0.2f);
}

TEST_F(TweenFixture, HandlesOfGoneTweensControlNothing) {
    Tween gone = ValueTo(1, 0);
    t.Step();
    EXPECT_FALSE(gone.IsActive());
    // Likely in the recycled slot of the first one: the old handle must not reach it.
    Tween next = ValueTo(2, 0.5f).OnKill(Marker("next killed"));
    gone.Kill();
    gone.Complete();
    gone.Rewind();
    gone.Pause();
    gone.SetLoops(3).SetDelay(1).OnComplete(Marker("wrong"));
    EXPECT_FALSE(gone == next);
    EXPECT_TRUE(next.IsPlaying());
    t.Step(15);
    EXPECT_EQ(swatch->value, 2.0f);
    EXPECT_EQ(events, std::vector<std::string>{"next killed@16"});

    // A handle that never had a tween accepts calls in the same way.
    Tween none;
    none.Kill();
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsPlaying());
}

// The tween writes into the swatch; it dies in the first tween pass once the swatch is marked for destruction
// (at once when the component itself is destroyed, at the end of the frame when its object is).
TEST_F(TweenFixture, ADestroyedTargetKillsItsTweensQuietly) {
    for (const bool wholeObject : {false, true}) {
        SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
        Fresh();
        Tween tween = ValueTo(1, 0.5f).OnUpdate([] {}).OnComplete(Marker("complete")).OnKill(Marker("kill"));
        // A paused tween does not advance, but it must still notice that its target is gone.
        Tween paused = ValueTo(1, 0.5f).OnKill(Marker("paused kill"));
        paused.Pause();
        t.Step(3);
        if (wholeObject) {
            t.world.Destroy(object);
        } else {
            t.world.Destroy(swatch);
        }
        // Longer than the 15 frames the tween lasts, so a tween that lived on would leave its
        // "complete" mark.
        t.Step(20);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_FALSE(paused.IsActive());
        const std::string at = wholeObject ? "@5" : "@4";
        EXPECT_EQ(events, (std::vector<std::string>{"kill" + at, "paused kill" + at}));
    }
}

// What a late update sees of a tween in the given phase. One frame is 1/6 of the 0.2 s, and a Late
// tween shows one frame less because it moves after the watcher has looked.
struct PhaseCase {
    UpdatePhase phase;
    std::vector<float> seenInLateUpdate; // frames 1 and 2
};

TEST_F(TweenFixture, UpdatePhasesAdvanceAtTheirPointOfTheFrame) {
    const PhaseCase cases[] = {
        {UpdatePhase::Normal, {1.0f / 6, 2.0f / 6}}, // before the late updates
        {UpdatePhase::Late, {0.0f, 1.0f / 6}},       // after them
        {UpdatePhase::Manual, {0.0f, 0.0f}},
    };
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(EnumName(c.phase));
        Fresh();
        // Goes on the object made by Fresh(), because the watcher looks up the swatch on its own
        // owner.
        auto* watcher = object->Add<LateWatcher>();
        ValueTo(1, 0.2f).SetUpdate(c.phase);
        t.Step(2);
        ASSERT_EQ(watcher->seen.size(), 2u);
        EXPECT_NEAR(watcher->seen[0], c.seenInLateUpdate[0], 1e-5f);
        EXPECT_NEAR(watcher->seen[1], c.seenInLateUpdate[1], 1e-5f);
        if (c.phase == UpdatePhase::Manual) {
            // The two frames left a Manual tween at 0; these 0.1 s alone bring it to half.
            Tweens().ManualUpdate(0.1f, 0.1f);
            EXPECT_NEAR(swatch->value, 0.5f, 1e-5f);
        }
    }
}

TEST_F(TweenFixture, UnscaledTweensPlayWhileTimeIsFrozen) {
    Swatch* frozen = t.world.CreateObject("Frozen")->Add<Swatch>();
    t.world.GetClock().timeScale = 0;
    Tween unscaled = ValueTo(1, 0.2f).SetUnscaled();
    ValueTo(1, 0.2f, frozen);
    t.Step(6);
    EXPECT_EQ(swatch->value, 1.0f);
    EXPECT_FALSE(unscaled.IsActive());
    EXPECT_EQ(frozen->value, 0.0f);
}

TEST_F(TweenFixture, OneBigStepSplitsExactlyAcrossTheDelayAndLoops) {
    ValueTo(1, 0.1f).SetDelay(0.05f).SetLoops(3, LoopType::Yoyo).SetUpdate(UpdatePhase::Manual);
    // 0.05 + 0.1 + 0.1 leaves 0.05 s for the third loop, which runs forwards again: 0.5. The next
    // 0.04 s take it to 0.9.
    Tweens().ManualUpdate(0.3f, 0.3f); // the delay, two loops and half of the third
    EXPECT_NEAR(swatch->value, 0.5f, 1e-5f);
    Tweens().ManualUpdate(0.04f, 0.04f);
    EXPECT_NEAR(swatch->value, 0.9f, 1e-5f);
}

} // namespace
