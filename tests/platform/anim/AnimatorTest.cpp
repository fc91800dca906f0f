/*
 * Tests the Animator state machine: its clock, poses, triggers, exit times, pausing, entry
 * listeners, cloning and handling of broken data. Most tests share one rig whose Idle, Once, Pan
 * and Rest states have round lengths, so expected times and poses follow from counting frames.
 * Play changes the state at once, whereas triggers, exit times and entry notices are handled while
 * the world steps. Checks therefore differ on purpose in whether a Step comes before them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace Testing {

/// Plays a state from its per-frame update, when asked to.
class PlayOnUpdate : public Behaviour {
    VELMORA_COMPONENT(PlayOnUpdate, Behaviour)

public:
    // Not owned. While it is null, a requested state is dropped at the next update.
    Animator* target = nullptr;
    std::string state;
    void OnUpdate() override {
        if (target && !state.empty()) target->Play(state);
        // Cleared after use, so that one request plays once and the state isn't restarted in each
        // frame.
        state.clear();
    }
};

/// Owns state-entry listeners in tests.
class EntryLog : public Component {
    VELMORA_COMPONENT(EntryLog, Component)
};

VELMORA_REGISTER(PlayOnUpdate)
VELMORA_REGISTER(EntryLog)

} // namespace Testing

namespace {

// Tolerance for normalised times. Poses are compared with wider ones, as they scale the error of
// the time by the size of the movement.
constexpr float EPS = 1e-4f;
// Also the growth of normalised time per frame in Idle and in Once, since both make one pass per
// second.
constexpr float DT = FIXED_STEP_SECONDS;

// Frames are 1/30 s. Idle: 1 s looping, Arm slides x 0 → 10. Once: 2 s at speed 2 (one pass per second),
// Arm turns 0 → 90° about y over 2 s while the rig grows 1 → 3 over the first second. Pan: 0.5 s, then
// Rest by exit time.
const char* kRig = R"({"objects": [
  {"name": "Rig", "components": [{"type": "Animator", "defaultState": "Idle",
    "states": [
      {"name": "Idle", "clip": {"length": 1, "loop": true,
        "tracks": [{"path": "Arm", "property": "Position", "keys": [[0, 0, 0, 0], [1, 10, 0, 0]]}]}},
      {"name": "Once", "speed": 2, "clip": {"length": 2, "tracks": [
        {"path": "Arm", "property": "Rotation", "keys": [[0, 0, 0, 0], [2, 0, 90, 0]]},
        {"property": "Scale", "keys": [[0, 1, 1, 1], [1, 3, 3, 3]]}]}},
      {"name": "Pan", "clip": {"length": 0.5}},
      {"name": "Rest"}],
    "transitions": [
      {"from": "Idle", "trigger": "NextPan", "to": "Pan"},
      {"from": "Pan", "to": "Rest"},
      {"from": "*", "trigger": "Reset", "to": "Idle"}]}],
   "children": [{"name": "Arm"}]}
]})";

class Animators : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.LoadScene("Rig", kRig));
        rig = t.Find("Rig");
        arm = t.Find("Rig/Arm");
        animator = rig->Get<Animator>();
        ASSERT_NE(animator, nullptr);
    }
    // Passes of the current state, not seconds: in the 0.5 s Pan, 0.25 s reads as 0.5.
    float Time() const { return animator->GetCurrentStateNormalizedTime(); }

    Testing::TestWorld t;
    SceneObject* rig = nullptr;
    SceneObject* arm = nullptr;
    Animator* animator = nullptr;
};

TEST_F(Animators, HashNamesStably) {
    // Checked by the compiler, so the hash has to stay usable in constant expressions.
    static_assert(Animator::StringToHash("NextPan") == Animator::StringToHash("NextPan"));
    EXPECT_NE(Animator::StringToHash("NextPan"), Animator::StringToHash("SprayPan"));
    // ANY_STATE is passed where a state hash is expected, so a name with the same value couldn't
    // be told from it.
    EXPECT_NE(Animator::StringToHash(""), Animator::ANY_STATE);
    EXPECT_EQ(animator->CurrentStateHash(), Animator::StringToHash("Idle"));
}

TEST_F(Animators, NormalizedTimeGrowsOverFramesAndPosesFollowTheKeys) {
    EXPECT_TRUE(animator->IsInState("Idle")) << "the default state is current once enabled";
    EXPECT_FLOAT_EQ(Time(), 0);
    // 15 frames are 0.5 s, which puts the arm halfway from 0 to 10.
    t.Step(15);
    EXPECT_NEAR(Time(), 0.5f, EPS);
    EXPECT_NEAR(arm->Place().LocalPosition().x, 5, 1e-3);
    t.Step(30);
    EXPECT_NEAR(Time(), 1.5f, EPS) << "a looping state keeps counting passes";
    EXPECT_NEAR(arm->Place().LocalPosition().x, 5, 1e-3) << "its pose wraps";

    animator->Play("Once");
    // 6 frames are 0.2 s, and speed 2 makes that 0.4 s of clip time. So the passes are 0.4 / 2 =
    // 0.2, the turn 90 * 0.2 = 18 degrees and the scale 1 + 2 * 0.4 = 1.8.
    t.Step(6);
    EXPECT_NEAR(Time(), 0.2f, EPS) << "speed 2 over 2 s: one pass per second";
    EXPECT_NEAR(arm->Place().LocalEulerAngles().y, 18, 1e-2);
    EXPECT_NEAR(rig->Place().LocalScale().x, 1.8f, 1e-3);
    // After 45 frames the clip time is 3 s, beyond the last key of both tracks, yet the count of
    // passes goes on to 1.5.
    t.Step(39);
    EXPECT_NEAR(Time(), 1.5f, EPS) << "a non-looping state grows past 1";
    EXPECT_NEAR(arm->Place().LocalEulerAngles().y, 90, 1e-2) << "and holds its last pose";
    EXPECT_NEAR(rig->Place().LocalScale().y, 3, 1e-3);
}

TEST_F(Animators, PlayRestartsAtZeroAtOnce) {
    t.Step(10);
    // Makes sure there is progress to lose, or the restart below would prove nothing.
    ASSERT_GT(Time(), 0.3f);
    animator->Play("Idle");
    EXPECT_FLOAT_EQ(Time(), 0) << "playing the current state restarts it";
    t.Step();
    EXPECT_NEAR(Time(), DT, EPS);

    // Played during a frame's updates: current at once, advancing from the next frame.
    auto* player = rig->Add<Testing::PlayOnUpdate>();
    player->target = animator;
    player->state = "Once";
    t.Step();
    EXPECT_TRUE(animator->IsInState("Once"));
    EXPECT_FLOAT_EQ(Time(), 0);
    t.Step();
    EXPECT_NEAR(Time(), DT, EPS);

    // The overload that takes a hash must reach the same state as the name, and the name can still
    // be read back.
    animator->Play(Animator::StringToHash("Pan"));
    EXPECT_TRUE(animator->IsInState("Pan"));
    EXPECT_EQ(animator->CurrentStateName(), "Pan");
    animator->Play("Nope");
    EXPECT_TRUE(t.Logged("Animator on 'Rig': no state 'Nope' to play"));
    EXPECT_TRUE(animator->IsInState("Pan")) << "an unknown state changes nothing";
}

TEST_F(Animators, TriggersFireTheirTransitionAndWaitForOneThatUsesThem) {
    animator->SetTrigger("NextPan");
    EXPECT_TRUE(animator->IsInState("Idle")) << "transitions run in the animation pass";
    // The transition uses up this frame: Pan is current but still at time 0.
    t.Step();
    EXPECT_TRUE(animator->IsInState("Pan"));
    EXPECT_FLOAT_EQ(Time(), 0);
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("NextPan"))) << "consumed";

    // Pan has no NextPan transition: the trigger stays set until a state uses it.
    animator->SetTrigger(Animator::StringToHash("NextPan"));
    // 20 frames are about 0.67 s, enough for the 0.5 s Pan to run out into Rest. Neither state
    // uses NextPan, so it is still waiting.
    t.Step(20);
    EXPECT_TRUE(animator->IsInState("Rest"));
    EXPECT_TRUE(animator->IsTriggerSet(Animator::StringToHash("NextPan")));
    // Back in Idle, the waiting trigger fires in the next frame without being set again.
    animator->Play("Idle");
    t.Step();
    EXPECT_TRUE(animator->IsInState("Pan"));

    // A reset trigger never fires.
    t.Step(20);
    animator->Play("Idle");
    animator->SetTrigger("NextPan");
    // Set and reset within the same frame, before a transition can see the trigger.
    animator->ResetTrigger("NextPan");
    t.Step(3);
    EXPECT_TRUE(animator->IsInState("Idle"));

    // From any state.
    animator->Play("Rest");
    // Rest has no transition of its own, so only the one from "*" can lead out of it.
    animator->SetTrigger("Reset");
    t.Step();
    EXPECT_TRUE(animator->IsInState("Idle"));

    animator->SetTrigger("Nope");
    EXPECT_TRUE(t.Logged("Animator on 'Rig': no transition uses the trigger 'Nope'"));
    // An unknown trigger isn't stored either, so it can't wait for a later state.
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("Nope")));
}

TEST_F(Animators, ExitTimeTransitionsFireWhenTheStateReachesIt) {
    animator->Play("Pan");
    // 14 frames are about 0.467 s, or 0.93 of Pan. Frame 15 falls right on the end at 0.5 s, where
    // rounding could decide, so the next check comes at frame 16.
    t.Step(14);
    EXPECT_TRUE(animator->IsInState("Pan"));
    EXPECT_NEAR(Time(), 14 * DT / 0.5f, EPS);
    t.Step(2);
    EXPECT_TRUE(animator->IsInState("Rest")) << "without a trigger, at the end of the state";
    // Rest has no way out without a trigger. Two more seconds therefore keep it current and bring
    // its time to about 2.
    t.Step(60);
    EXPECT_TRUE(animator->IsInState("Rest"));
    EXPECT_GT(Time(), 1.9f) << "a state without a clip counts as one second";
}

// One way to pause an animator and bring it back. The text becomes part of the test's name, so it
// may hold only letters and digits.
struct PauseCase {
    const char* what;
    std::function<void(Animator&, bool on)> set;
};

// Takes the rig from Animators and adds just the parameter. TestWithParam would bring in a second
// Test base.
class PausedAnimators : public Animators, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PausedAnimators, DoNotAdvanceAndRestartTheDefaultStateWhenBack) {
    // Once isn't the default state, so the return to Idle below can be seen as a restart and not a
    // resume.
    animator->Play("Once");
    t.Step(6);
    const float time = Time();
    const float turn = arm->Place().LocalEulerAngles().y;
    GetParam().set(*animator, false);
    t.Step(10);
    EXPECT_TRUE(animator->IsInState("Once"));
    EXPECT_FLOAT_EQ(Time(), time);
    EXPECT_FLOAT_EQ(arm->Place().LocalEulerAngles().y, turn);

    // The default state is current again as soon as the animator is back, with no frame in
    // between.
    GetParam().set(*animator, true);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FLOAT_EQ(Time(), 0);
}

INSTANTIATE_TEST_SUITE_P(Anim, PausedAnimators,
                         ::testing::Values(PauseCase{"disabled", [](Animator& a, bool on) { a.SetEnabled(on); }},
                                           PauseCase{"inactive",
                                                     [](Animator& a, bool on) { a.Owner().SetActive(on); }}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Animators, NotifyEachStateEntryOnce) {
    SceneObject* hooks = t.world.CreateObject("Hooks");
    auto* owner = hooks->Add<Testing::EntryLog>();
    std::vector<std::string> entries;
    // Gets every entry. The state passed in has to be the current one, so a listener can query the
    // animator and see the same state.
    animator->AddStateEnterListener(*owner, Animator::ANY_STATE, [&entries](Animator& a, std::int32_t state) {
        EXPECT_EQ(state, a.CurrentStateHash());
        entries.push_back("any:" + a.CurrentStateName());
    });
    animator->AddStateEnterListener(*owner, Animator::StringToHash("Pan"),
                                    [&entries](Animator&, std::int32_t) { entries.push_back("Pan"); });
    // The listeners were added after Idle had been entered, and still hear of it: entries are
    // reported during a step, not at the moment of the change.
    t.Step();
    EXPECT_EQ(entries, (std::vector<std::string>{"any:Idle"})) << "the default state entered on enable";

    animator->SetTrigger("NextPan");
    // 5 frames stay well inside the 15 that Pan lasts, so no entry into Rest gets into the list.
    t.Step(5);
    EXPECT_EQ(entries, (std::vector<std::string>{"any:Idle", "any:Pan", "Pan"}));
    animator->Play("Pan");
    animator->Play("Pan");
    t.Step();
    // The exact match leaves out "any:Pan". One entry came from the trigger and one from the two
    // plays together.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "Pan"), 2) << "two plays in a frame: one entry";

    // A listener that switches the animator off on entry stops it there.
    auto* stopper = hooks->Add<Testing::EntryLog>();
    animator->AddStateEnterListener(*stopper, Animator::StringToHash("Rest"),
                                    [](Animator& a, std::int32_t) { a.SetEnabled(false); });
    // Pan ends after 15 frames. Had the listener not stopped the animator, Rest would have moved
    // on from 0 in the frames left.
    t.Step(20);
    EXPECT_TRUE(animator->IsInState("Rest"));
    EXPECT_FALSE(animator->Enabled());
    EXPECT_FLOAT_EQ(Time(), 0);

    // Listeners go with their owner.
    t.world.Destroy(owner);
    t.Step();
    entries.clear();
    // Enabling and playing would both have been reported to the old listeners, so an empty list
    // proves they are gone.
    animator->SetEnabled(true);
    animator->Play("Pan");
    t.Step();
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(animator->IsInState("Pan"));
}

TEST_F(Animators, ClonesAnimateTheirOwnObjects) {
    SceneObject* copy = t.world.Instantiate(*rig);
    auto* copied = copy->Get<Animator>();
    ASSERT_NE(copied, nullptr);
    copied->Play("Once");
    t.Step(6);
    // The path "Arm" is resolved below the copy, so its own arm turns: 6 frames of Once make 18
    // degrees.
    EXPECT_NEAR(copy->FindChild("Arm")->Place().LocalEulerAngles().y, 18, 1e-2);
    EXPECT_NEAR(arm->Place().LocalEulerAngles().y, 0, 1e-3) << "the original stays in Idle";
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST(AnimatorData, BrokenEntriesAreLoggedAndTheRestWorks) {
    Testing::TestWorld t;
    // Each fault has its own log line below: a missing default, a repeated state, a zero length, a
    // track without a target, unsorted keys and two unusable transitions. One valid transition is
    // left to show that the rest still works.
    ASSERT_TRUE(t.LoadScene("Bad", R"({"objects": [{"name": "Cam", "components": [{"type": "Animator",
      "defaultState": "Missing",
      "states": [
        {"name": "A", "clip": {"length": 0, "tracks": [{"path": "Ghost", "keys": [[0, 1, 1, 1]]},
                                                        {"keys": [[1, 2, 0, 0], [0, 0, 0, 0]]}]}},
        {"name": "A"}, {"name": "B"}],
      "transitions": [{"from": "A", "trigger": "Go", "to": "Nowhere"}, {"from": "*", "to": "B"},
                      {"from": "A", "trigger": "Go", "to": "B"}]}]}]})"));
    auto* a = t.Find("Cam")->Get<Animator>();
    EXPECT_TRUE(t.Logged("Animator on 'Cam': no default state 'Missing'; using the first state"));
    EXPECT_TRUE(t.Logged("Animator on 'Cam': the state 'A' is there twice"));
    EXPECT_TRUE(t.Logged("Animator on 'Cam' state 'A': the clip length must be above 0"));
    EXPECT_TRUE(t.Logged("keys out of time order; sorted"));
    EXPECT_TRUE(t.Logged("Animator on 'Cam' transitions[0]: no state 'Nowhere'"));
    EXPECT_TRUE(t.Logged("Animator on 'Cam' transitions[1]: a transition from any state needs a trigger"));
    // With the default missing, the first state in the list takes its place.
    EXPECT_TRUE(a->IsInState("A"));
    // The zero length is replaced by 1 s, so 15 frames are half a pass. Sorted, the keys run from
    // x = 0 to x = 2, which gives 1.
    t.Step(15);
    EXPECT_TRUE(t.Logged("track 'Ghost': no object 'Ghost' below 'Cam'"));
    EXPECT_NEAR(t.Find("Cam")->Place().LocalPosition().x, 1, 1e-3) << "sorted keys, 1 s length: midway";
    // The first and the third transition both leave A on "Go". Reaching B shows that the rejected
    // one doesn't block the valid one.
    a->SetTrigger("Go");
    t.Step();
    EXPECT_TRUE(a->IsInState("B"));
}

} // namespace
