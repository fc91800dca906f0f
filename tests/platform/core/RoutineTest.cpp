/*
 * Runs coroutines on a host component and checks in which frame and phase each wait lets them go
 * on, and what stops them. The coroutines append marks, mostly stamped with the clock's frame
 * number, and tests compare these with the frame read before starting. A started routine runs at
 * once up to its first wait; the later parts run inside Step. Deactivating the host ends its
 * routines, while its tasks carry on until it is destroyed.
 */
#include <gtest/gtest.h>

#include "tests/harness/TestWorld.h"
#include "tests/platform/core/Recorder.h"

using namespace Platform;
using Testing::Plain;
using Testing::Recorder;

namespace {

struct RoutineFixture : ::testing::Test {
    Testing::TestWorld t;
    Recorder* host = nullptr;
    std::vector<std::string> marks;

    void SetUp() override {
        host = t.world.CreateObject("host")->Add<Recorder>();
        // Takes the host through its first frame, so that each test begins with a component that
        // has already started.
        t.Step();
    }
    std::uint64_t Frame() const { return t.world.GetClock().frameCount; }
    void Mark(const std::string& what) { marks.push_back(what + "@" + std::to_string(Frame())); }
};

TEST_F(RoutineFixture, WaitsResumeAtTheirFrame) {
    // The fixture comes in as a parameter because parameters are kept in the coroutine frame. A
    // capture would live in the lambda object instead, which then has to outlive the coroutine.
    auto co = [](RoutineFixture& f) -> Routine {
        f.Mark("start");
        co_await NextFrame{};
        f.Mark("next");
        co_await WaitSeconds{0.1f}; // three frames of 1/30 s
        f.Mark("seconds");
        co_await EndOfFrame{};
        f.Mark("end-of-frame");
        co_await WaitUntil{[] { return true; }, true};
        f.Mark("until-now");
        co_await WaitUntil{[] { return true; }};
        f.Mark("until-next");
    };
    const std::uint64_t f0 = Frame();
    host->StartRoutine(co(*this));
    t.Step(10);
    const auto at = [&](int d) { return std::to_string(f0 + static_cast<std::uint64_t>(d)); };
    // After the mark at 1, a wait of 0.1 s takes three frames, giving 4. EndOfFrame goes on within
    // that same frame. WaitUntil with true as its second value tests its condition at once, so it
    // stays at 4; without it the first test comes a frame later, at 5.
    EXPECT_EQ(marks, (std::vector<std::string>{"start@" + at(0), "next@" + at(1), "seconds@" + at(4),
                                               "end-of-frame@" + at(4), "until-now@" + at(4), "until-next@" + at(5)}));
}

TEST_F(RoutineFixture, ScaledWaitsFreezeWithTheTimeScaleAndRealtimeOnesDoNot) {
    auto co = [](RoutineFixture& f, bool real) -> Routine {
        if (real) {
            co_await WaitSecondsRealtime{0.2f};
        } else {
            co_await WaitSeconds{0.2f};
        }
        f.Mark(real ? "real" : "scaled");
    };
    // Game time stands still while frames go on. Ten steps of 1/30 s are about 0.33 s, enough for
    // the 0.2 s wait in real time only.
    t.world.GetClock().timeScale = 0;
    host->StartRoutine(co(*this, false));
    host->StartRoutine(co(*this, true));
    t.Step(10);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].substr(0, 4), "real");
    t.world.GetClock().timeScale = 1;
    t.Step(10);
    EXPECT_EQ(marks.size(), 2u);
}

TEST_F(RoutineFixture, RoutinesStopWithTheirHostButTasksOnlyWhenItIsDestroyed) {
    auto loop = [](RoutineFixture& f, std::string name, bool task) -> Routine {
        for (;;) {
            // Both waits let go once per frame, so each loop leaves one mark per step.
            if (task) {
                co_await Delay{0};
            } else {
                co_await NextFrame{};
            }
            f.marks.push_back(name);
        }
    };
    host->StartRoutine(loop(*this, "routine", false));
    host->StartTask(loop(*this, "task", true));
    t.Step();
    EXPECT_EQ(marks, (std::vector<std::string>{"routine", "task"}));
    marks.clear();

    host->Owner().SetActive(false);
    t.Step(2);
    EXPECT_EQ(marks, (std::vector<std::string>{"task", "task"}));
    marks.clear();
    host->Owner().SetActive(true);
    t.Step();
    EXPECT_EQ(marks, (std::vector<std::string>{"task"})) << "a stopped routine does not come back";
    marks.clear();

    t.world.Destroy(&host->Owner());
    t.Step();
    EXPECT_EQ(marks, (std::vector<std::string>{"task"})) << "the destroy happens at the end of the frame";
    marks.clear();
    t.Step(2);
    EXPECT_TRUE(marks.empty());
    // Both loops are endless, so they can't have finished by themselves: a count of 0 means they
    // were removed.
    EXPECT_EQ(t.world.Routines().Count(), 0u);
}

TEST_F(RoutineFixture, ARoutineCanDeactivateItsOwnHost) {
    auto co = [](RoutineFixture& f) -> Routine {
        co_await NextFrame{};
        // The host stops this routine while the routine itself is running, so its coroutine frame
        // must not be destroyed on the spot. It is dropped at the next wait instead.
        f.host->Owner().SetActive(false);
        f.Mark("after-deactivate"); // runs on until its next wait
        co_await NextFrame{};
        f.Mark("never");
    };
    host->StartRoutine(co(*this));
    t.Step(3);
    ASSERT_EQ(marks.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the text
    // before the frame stamp.
    EXPECT_EQ(marks[0].rfind("after-deactivate", 0), 0u);
}

TEST_F(RoutineFixture, NestedRoutinesRunToTheirEnd) {
    auto inner = [](RoutineFixture& f) -> Routine {
        f.Mark("inner-start");
        co_await NextFrame{};
        f.Mark("inner-end");
    };
    auto outer = [inner](RoutineFixture& f) -> Routine {
        // The inner routine starts within this await, in the same frame, and the outer one goes on
        // in the frame where the inner ends. Both later marks therefore carry f0 + 1.
        co_await inner(f);
        f.Mark("outer");
    };
    const std::uint64_t f0 = Frame();
    host->StartRoutine(outer(*this));
    t.Step(2);
    EXPECT_EQ(marks,
              (std::vector<std::string>{"inner-start@" + std::to_string(f0), "inner-end@" + std::to_string(f0 + 1),
                                        "outer@" + std::to_string(f0 + 1)}));
}

TEST_F(RoutineFixture, ARoutineMadeEarlierRunsOnAnotherHost) {
    auto co = [](RoutineFixture& f) -> Routine {
        f.Mark("ran");
        co_return;
    };
    Routine made = co(*this);
    EXPECT_TRUE(marks.empty()) << "a routine does not run until started";
    Recorder* other = t.world.CreateObject("other")->Add<Recorder>();
    // With no wait in it, the routine runs to its end inside this call, so no step is needed.
    other->StartRoutine(std::move(made));
    EXPECT_EQ(marks.size(), 1u);
}

TEST_F(RoutineFixture, StartingOnAnInactiveHostIsRefused) {
    host->Owner().SetActive(false);
    auto co = [](RoutineFixture& f) -> Routine {
        f.Mark("ran");
        co_return;
    };
    // The result 0 stands for a routine that was not started.
    EXPECT_EQ(host->StartRoutine(co(*this)), 0u);
    EXPECT_TRUE(marks.empty());
    EXPECT_TRUE(t.Logged("inactive"));
}

TEST_F(RoutineFixture, TasksYieldToALaterPhaseOfTheSameFrame) {
    auto co = [](RoutineFixture& f) -> Routine {
        f.Mark("update");
        // LateUpdate is still ahead in this frame, so the wait ends at f0 + 1. By then Update has
        // passed, so the next wait ends in the following frame, f0 + 2.
        co_await YieldTo{FramePhase::LateUpdate};
        f.Mark("late");
        co_await YieldTo{FramePhase::Update};
        f.Mark("update-again");
    };
    // The captured co is read only after the first wait, inside Step, so this lambda has to stay
    // alive in the test body until then. Starting the task from a resumed routine places its first
    // part in the middle of a frame.
    auto outer = [co](RoutineFixture& f) -> Routine {
        co_await NextFrame{};
        f.host->StartTask(co(f));
    };
    const std::uint64_t f0 = Frame();
    host->StartRoutine(outer(*this));
    t.Step(3);
    EXPECT_EQ(marks, (std::vector<std::string>{"update@" + std::to_string(f0 + 1), "late@" + std::to_string(f0 + 1),
                                               "update-again@" + std::to_string(f0 + 2)}));
}

TEST_F(RoutineFixture, DelayedCallsRunTheNamedOperationInGameTime) {
    Testing::Hooks().clear();
    host->tag = "h";
    host->Invoke("Ping", 0.1f);
    EXPECT_TRUE(host->IsInvoking("Ping"));
    // The delay of 0.1 s spans three frames of 1/30 s: nothing may have run after two steps, and
    // the call comes with the third.
    t.Step(2);
    EXPECT_TRUE(std::find(Testing::Hooks().begin(), Testing::Hooks().end(), "h:Ping") == Testing::Hooks().end());
    t.Step(1);
    EXPECT_EQ(std::count(Testing::Hooks().begin(), Testing::Hooks().end(), "h:Ping"), 1);
    EXPECT_FALSE(host->IsInvoking("Ping"));

    host->Invoke("Ping", 0.1f);
    host->CancelInvoke("Ping");
    // Five steps go well past the delay, so a call still pending would raise the count to 2.
    t.Step(5);
    EXPECT_EQ(std::count(Testing::Hooks().begin(), Testing::Hooks().end(), "h:Ping"), 1);

    host->Invoke("NoSuchOperation", 1);
    EXPECT_TRUE(t.Logged("no operation named 'NoSuchOperation'"));

    host->Invoke("Ping", 0.1f);
    t.world.Destroy(&host->Owner());
    t.Step(5);
    EXPECT_EQ(std::count(Testing::Hooks().begin(), Testing::Hooks().end(), "h:Ping"), 1) << "cancelled with its target";
}

} // namespace
