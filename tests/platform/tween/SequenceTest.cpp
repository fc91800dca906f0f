/*
 * Checks that a sequence plays appended, joined, inserted and prepended tweens, pauses and
 * callbacks at their places on one timeline, and how loops, nesting, rewind, kill and refused
 * builds behave. Tests build a sequence from the fixture's tweens, advance the world by frames of
 * 1/30 s or hand chosen seconds to ManualUpdate, then compare the swatches' values and the list of
 * marks. Where a test uses ManualUpdate without stepping the world, its marks carry "@0".
 */
#include "platform/tween/PlacementTweens.h"
#include "tests/platform/tween/TweenFixture.h"

using namespace Platform;
using Testing::Swatch;
using Testing::TweenFixture;

namespace {

// Adds a second swatch on an object of its own, so that two tweens can overlap without writing the
// same value. Fresh() replaces `swatch` but leaves `other` as it is.
struct SequenceFixture : TweenFixture {
    Swatch* other = nullptr;
    void SetUp() override {
        // The base call creates `swatch`; without it ValueTo would fall back to a null target.
        TweenFixture::SetUp();
        other = t.world.CreateObject("Other")->Add<Swatch>();
    }
};

TEST_F(SequenceFixture, IntervalJoinAndCallbackFireInOrderAtTheirTimes) {
    Sequence seq = Tweens().NewSequence();
    // The interval takes 3 frames. A runs from 0.1 s to 0.3 s and ends on frame 9; Join starts B
    // together with A, so B ends on frame 6. The callback sits right behind A, and C ends at 0.4
    // s, frame 12.
    seq.AppendInterval(0.1f)
        .Append(ValueTo(1, 0.2f).OnComplete(Marker("A")))
        .Join(ValueTo(1, 0.1f, other).OnComplete(Marker("B")))
        .AppendCallback(Marker("callback"))
        .Append(ValueTo(0, 0.1f).OnComplete(Marker("C")))
        .OnComplete(Marker("sequence"))
        .OnKill(Marker("killed"));
    t.Step(2);
    swatch->value = 0.5f; // A has not started: it reads its start when it does
    t.Step(4);
    // Halfway from the 0.5 read at frame 3 to the end value: 0.5 + 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(swatch->value, 0.75f, 1e-4f);
    EXPECT_NEAR(other->value, 1.0f, 1e-6f);
    t.Step(10);
    // Order within one frame counts too: A completes before the callback appended after it, and
    // the sequence completes before it reports its kill.
    EXPECT_EQ(events, (std::vector<std::string>{"B@6", "A@9", "callback@9", "C@12", "sequence@12", "killed@12"}));
    EXPECT_EQ(swatch->value, 0.0f);
    EXPECT_FALSE(seq.IsActive());
}

// Times in eighths and sixteenths of a second, exact in binary, so that steps land right on items.
TEST_F(SequenceFixture, InsertAndPrependIntervalPlaceItemsOnTheTimeline) {
    Sequence seq = Tweens().NewSequence().SetUpdate(UpdatePhase::Manual);
    // Append puts the first tween at 0 to 0.125, Insert the second at 0.0625 to 0.1875, and
    // PrependInterval moves both by 0.125. They end up at 0.125 to 0.25 and 0.1875 to 0.3125, so
    // the whole lasts 0.3125.
    seq.Append(ValueTo(1, 0.125f)).Insert(0.0625f, ValueTo(1, 0.125f, other)).PrependInterval(0.125f);
    // Added after the prepend, these times count from the new beginning and are not shifted.
    seq.InsertCallback(0.1875f, Marker("on the step")).InsertCallback(0.0625f, Marker("early")); // out of order
    EXPECT_EQ(seq.Duration(), 0.3125f);
    Tweens().ManualUpdate(0.09375f, 0.09375f);
    EXPECT_EQ(events, std::vector<std::string>{"early@0"});
    EXPECT_EQ(swatch->value, 0.0f);
    Tweens().ManualUpdate(0.09375f, 0.09375f); // ends right on the second callback
    EXPECT_NEAR(swatch->value, 0.5f, 1e-6f);
    EXPECT_EQ(other->value, 0.0f);
    Tweens().ManualUpdate(0.0625f, 0.0625f); // starts on it: it does not fire again
    EXPECT_EQ(swatch->value, 1.0f);
    EXPECT_NEAR(other->value, 0.5f, 1e-6f);
    EXPECT_EQ(events, (std::vector<std::string>{"early@0", "on the step@0"}));
}

TEST_F(SequenceFixture, OneBigStepSplitsExactlyAcrossItemsAndLoops) {
    int callbacks = 0, firstDone = 0;
    Sequence seq = Tweens().NewSequence().SetUpdate(UpdatePhase::Manual).SetLoops(2);
    seq.Append(ValueTo(1, 0.1f).OnComplete([&] { ++firstDone; })).Append(ValueTo(1, 0.1f, other)).AppendCallback([&] {
        ++callbacks;
    });
    Tweens().ManualUpdate(0.25f, 0.25f); // the whole first loop, then half of the first item again
    EXPECT_EQ(callbacks, 1);
    EXPECT_NEAR(swatch->value, 0.5f, 1e-5f);
    EXPECT_EQ(other->value, 0.0f); // back at its start for the second loop
    // 0.35 s in total is 0.15 s into the second loop, halfway through its second item.
    Tweens().ManualUpdate(0.1f, 0.1f);
    EXPECT_EQ(swatch->value, 1.0f);
    EXPECT_NEAR(other->value, 0.5f, 1e-5f);
    EXPECT_EQ(callbacks, 1);
    // The total of 0.45 s passes the end at 0.4 s, which fires the last callback and ends the
    // sequence.
    Tweens().ManualUpdate(0.1f, 0.1f);
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(firstDone, 2); // once per loop
    EXPECT_FALSE(seq.IsActive());
}

// A restart puts later items back first, so that the earliest item's start value is the one left standing
// while the loop waits out its opening pause.
TEST_F(SequenceFixture, ALoopingSequenceRestartsEveryItemFromItsStart) {
    Sequence seq = Tweens().NewSequence().SetUpdate(UpdatePhase::Manual).SetLoops(-1);
    seq.AppendInterval(0.1f).Append(ValueTo(1, 0.1f)).Append(ValueTo(0.5f, 0.1f));
    // 0.09 s into the last item, which goes from 1 down to 0.5: 1 - 0.9 * 0.5 = 0.55.
    Tweens().ManualUpdate(0.29f, 0.29f);
    EXPECT_NEAR(swatch->value, 0.55f, 1e-5f);
    Tweens().ManualUpdate(0.06f, 0.06f); // into the pause of the second loop
    EXPECT_EQ(swatch->value, 0.0f);
    // 0.45 s in total is 0.15 s into the second loop: past the pause and halfway from 0 to 1
    // again.
    Tweens().ManualUpdate(0.1f, 0.1f);
    EXPECT_NEAR(swatch->value, 0.5f, 1e-5f);
    EXPECT_TRUE(seq.IsActive());
}

TEST_F(SequenceFixture, AnUnscaledSequenceRunsWhileTheTimeScaleIsZero) {
    t.world.GetClock().timeScale = 0;
    // Setting the sequence is enough: the tween inside it, not set itself, follows unscaled time
    // as well.
    Tweens().NewSequence().Append(ValueTo(1, 0.2f)).AppendCallback(Marker("unscaled")).SetUnscaled();
    Tweens().NewSequence().Append(ValueTo(1, 0.2f, other)).AppendCallback(Marker("scaled"));
    t.Step(7);
    EXPECT_EQ(swatch->value, 1.0f);
    EXPECT_EQ(other->value, 0.0f);
    EXPECT_EQ(events, std::vector<std::string>{"unscaled@6"});
}

// The done button's attention pulse: hiding the button rewinds it (without its pause) and kills it.
TEST_F(SequenceFixture, RewindingALoopingPulseRestoresItsStartBeforeTheKill) {
    Placement& place = object->Place();
    Sequence pulse = Tweens().NewSequence();
    pulse.AppendInterval(1).Append(TweenLocalScale(place, 1.05f, 0.37f).SetLoops(2, LoopType::Yoyo)).SetLoops(-1);
    // 36 frames are 1.2 s: the pause of 1 s and 0.2 s of the 0.37 s growth.
    t.Step(36);
    EXPECT_GT(place.LocalScale().x, 1.01f);
    // Kill leaves a value where it stands, so the rewind must come first to bring the scale back
    // to 1.
    pulse.Rewind(false);
    EXPECT_EQ(place.LocalScale(), Vec3(1, 1, 1));
    EXPECT_FALSE(pulse.IsPlaying());
    pulse.Kill();
    t.Step(10);
    EXPECT_EQ(place.LocalScale(), Vec3(1, 1, 1));
    EXPECT_FALSE(pulse.IsActive());
}

TEST_F(SequenceFixture, KillEndsItsTweensWhileCompleteRunsTheRestOfTheTimeline) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "kill");
        Fresh();
        Tween inner = ValueTo(1, 0.2f).OnComplete(Marker("inner done")).OnKill(Marker("inner killed"));
        Sequence seq = Tweens().NewSequence();
        seq.Append(inner).AppendCallback(Marker("callback")).OnComplete(Marker("done")).OnKill(Marker("killed"));
        t.Step(3);
        inner.Kill(); // owned by the sequence: ignored
        EXPECT_TRUE(t.Logged("Kill on a tween inside a sequence is ignored"));
        // A plain kill ends the inner tween first, then the sequence. With `complete` the rest of
        // the timeline plays before that, in its order, and all of it happens inside this call,
        // hence frame 3 on each mark.
        seq.Kill(complete);
        t.Step(3);
        const std::vector<std::string> expected =
            complete ? std::vector<std::string>{"inner done@3", "callback@3", "done@3", "inner killed@3", "killed@3"}
                     : std::vector<std::string>{"inner killed@3", "killed@3"};
        EXPECT_EQ(events, expected);
        EXPECT_NEAR(swatch->value, complete ? 1.0f : 0.5f, 1e-4f);
        EXPECT_FALSE(inner.IsActive());
    }
}

TEST_F(SequenceFixture, ATweenWhoseTargetIsGoneStopsWritingAndTheSequenceGoesOn) {
    Sequence seq = Tweens().NewSequence();
    seq.Append(ValueTo(1, 0.2f, other)).AppendCallback(Marker("callback")).OnKill(Marker("killed"));
    t.Step(3);
    t.world.Destroy(&other->Owner());
    // The dead tween keeps its 0.2 s on the timeline, so the callback still comes on frame 6 and
    // not at once.
    t.Step(4);
    EXPECT_EQ(events, (std::vector<std::string>{"callback@6", "killed@6"}));
}

TEST_F(SequenceFixture, BadBuildsAreRefusedWithALogLine) {
    Tween running = ValueTo(1, 1);
    // One frame is enough to make the tween a started one, which a sequence no longer accepts.
    t.Step();
    Sequence seq = Tweens().NewSequence();
    seq.Append(running);
    EXPECT_TRUE(t.Logged("Append of a tween on Swatch of Thing that has already started is ignored"));
    seq.Append(seq);
    EXPECT_TRUE(t.Logged("is the sequence itself"));
    seq.Append(ValueTo(1, 0.1f, other).SetLoops(-1));
    EXPECT_TRUE(t.Logged("Append of an endless tween on Swatch of Other; it plays one loop"));
    t.Step();
    seq.AppendInterval(1);
    EXPECT_TRUE(t.Logged("AppendInterval after the sequence has started is ignored"));
    // The sequence starts on frame 2 and its one accepted tween lasts 3 frames, so it is over on
    // frame 4. Had the interval of 1 s been taken, it would still be active.
    t.Step(3);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(other->value, 1.0f);
    EXPECT_TRUE(running.IsActive());
}

TEST_F(SequenceFixture, AnEndlessSequenceThatTakesNoTimePlaysOnce) {
    int calls = 0;
    // A callback has no length, so endless loops would never use up any time.
    Sequence seq = Tweens().NewSequence().AppendCallback([&] { ++calls; }).SetLoops(-1);
    t.Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(t.Logged("endless loops of a tween that takes no time"));
}

TEST_F(SequenceFixture, NestedSequencesPlayOnTheirParentsTimeline) {
    Sequence inner = Tweens().NewSequence();
    inner.Append(ValueTo(1, 0.1f)).AppendCallback(Marker("inner callback")).SetLoops(2);
    Sequence outer = Tweens().NewSequence().SetUpdate(UpdatePhase::Manual);
    outer.AppendInterval(0.1f).Append(inner).Append(ValueTo(1, 0.1f, other)).OnComplete(Marker("outer done"));
    // A pause of 0.1, two inner loops of 0.1 and the last tween's 0.1.
    EXPECT_NEAR(outer.Duration(), 0.4f, 1e-6f);
    // Moves the inner sequence too, though only the outer one was set to Manual. It stands at 0.25
    // - 0.1 = 0.15 s, halfway through its second loop.
    Tweens().ManualUpdate(0.25f, 0.25f);
    EXPECT_NEAR(swatch->value, 0.5f, 1e-5f); // the inner sequence's second loop
    Tweens().ManualUpdate(0.2f, 0.2f);
    EXPECT_EQ(other->value, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"inner callback@0", "inner callback@0", "outer done@0"}));
}

} // namespace
