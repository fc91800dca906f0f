/*
 * Runs the small motion, switching and timing components in a headless world and compares what
 * they do with values worked out by hand or by formula. Components come either from JSON scene
 * text or from Add on a fresh object; the test then advances frames and reads placements,
 * materials, active flags or the log. Simulated time moves through Step and StepSeconds, so a
 * check made straight after a load, an enable or a disable covers what that call does on the spot.
 * The Movers and Destroyer fixtures share a loading helper among their tests, while the other
 * tests build their own world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "kit/AnimationStateHooks.h"
#include "kit/AutoActive.h"
#include "kit/AutoAlpha_Pendulum.h"
#include "kit/AutoDestroyObject.h"
#include "kit/AutoMove_ComeHere.h"
#include "kit/AutoMove_GoToEnd.h"
#include "kit/AutoMove_Pendulum.h"
#include "kit/AutoPositionOnDisable.h"
#include "kit/AutoRotate.h"
#include "kit/AutoRotate_Pendulum.h"
#include "kit/AutoScale_Pendulum.h"
#include "kit/Billboard.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

constexpr float DT = FIXED_STEP_SECONDS;

// The tolerance applies to each axis by itself, not to the distance between the points. A
// tolerance of 0 demands exact equality, which the zero-interval pendulum test uses.
void ExpectVecNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what = {}) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// ---- tween movers ----

struct Movers : ::testing::Test {
    Testing::TestWorld t;
    // Puts one component's JSON on a root object "Panel" at the origin. "Start" has id 1 and sits
    // at y -20, so a field such as "StartTransform": 1 refers to it. The load is checked with
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    // After a second Load in one test, use the newly returned pointer.
    SceneObject* Load(const std::string& component) {
        const std::string scene = R"({"objects": [
          {"name": "Start", "id": 1, "position": [0, -20, 0]},
          {"name": "Panel", "position": [0, 0, 0], "components": [)" +
                                  component + "]}]}";
        EXPECT_TRUE(t.LoadScene("S", scene));
        return t.Find("Panel");
    }
    // Looks the panel up by path at each call rather than keeping a pointer, so it can be used
    // across several loads.
    float Y() { return t.Find("Panel")->Place().LocalPosition().y; }
};

// The start is relative: the slide begins 500 below the resting place and ends on it. With a
// reset, the resting place stays the original one, so a move to x 7 while hidden is dropped and
// the next start is (0, -500, 0). Without a reset, the place found at the enable becomes the new
// resting place, giving (7, -500, 0).
TEST_F(Movers, ComeHereSlidesUpFromTheSamePlaceOnEveryEnable) {
    const struct {
        bool reset;
        Vec3 movedTo;   // where other code leaves the object while it is hidden
        Vec3 nextStart; // where the next slide starts
    } cases[] = {{true, {7, 0, 0}, {0, -500, 0}}, {false, {7, 0, 0}, {7, -500, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reset ? "reset on each enable" : "no reset");
        SceneObject* panel =
            Load(std::string(R"({"type": "AutoMove_ComeHere", "StartPosition": [0, -500, 0], "PositionMode": 1,
              "RelativeMode": 1, "ResetOnEachEnable": )") +
                 (c.reset ? "true" : "false") + "}");
        ExpectVecNear(panel->Place().LocalPosition(), {0, -500, 0}, 1e-4f, "moved to the start at once");
        for (int pass = 0; pass < 3; ++pass) {
            t.StepSeconds(0.15f);
            // A range is enough here, as the scene names neither duration nor ease. The test needs
            // the default slide to be still under way after 0.15 s and finished within 0.35 s.
            EXPECT_GT(Y(), -500);
            EXPECT_LT(Y(), 0);
            // Hidden half way: the slide completes at once, so the object is found at its place.
            panel->SetActive(false);
            EXPECT_FLOAT_EQ(Y(), 0);
            t.Step();
            // Moved after the completed slide was checked and before the enable, since the enable
            // is the moment at which the two modes differ.
            panel->Place().SetLocalPosition(c.movedTo);
            panel->SetActive(true);
            ExpectVecNear(panel->Place().LocalPosition(), c.nextStart, 1e-4f, "pass " + std::to_string(pass));
        }
        t.StepSeconds(0.35f);
        // The end lies 500 above whichever start the case expects: (0, 0, 0) with a reset, (7, 0,
        // 0) without.
        ExpectVecNear(panel->Place().LocalPosition(), c.nextStart + Vec3{0, 500, 0}, 1e-4f, "arrived");
        EXPECT_FALSE(panel->Get<Orin::AutoMove_ComeHere>()->RunningTween().IsActive());
    }
}

// A linear slide from y -20 to 0 in 1 s is at -10 after half of it. The tolerance of 0.7 is about
// one frame of travel, 20 / 30 = 0.67.
TEST_F(Movers, ComeHereTakesItsStartFromAReferenceAndSurvivesAMissingOne) {
    SceneObject* panel = Load(R"({"type": "AutoMove_ComeHere", "StartTransform": 1, "Duration": 1,
                                  "Ease": "Linear"})");
    ExpectVecNear(panel->Place().LocalPosition(), {0, -20, 0}, 1e-4f);
    t.StepSeconds(0.5f);
    EXPECT_NEAR(Y(), -10, 0.7f);
    t.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(Y(), 0);

    // With no reference given, the mover logs the problem and leaves the panel alone instead of
    // sliding it from some default point.
    panel = Load(R"({"type": "AutoMove_ComeHere", "Duration": 1})");
    EXPECT_TRUE(t.Logged("AutoMove_ComeHere on 'Panel': no StartTransform"));
    t.StepSeconds(0.5f);
    ExpectVecNear(panel->Place().LocalPosition(), {0, 0, 0}, 1e-6f, "stays where it is");
}

// With OnEachEnable false the slide belongs to the creation and not to the enable. Hiding the
// panel after 0.1 s of 0.5 s leaves it part of the way up, and the 0.6 s after it is shown again
// are enough to finish. The second hide and show must then leave y at 0 rather than go back to
// -100.
TEST_F(Movers, PlayingOnceAtCreationIgnoresLaterEnables) {
    SceneObject* panel = Load(R"({"type": "AutoMove_ComeHere", "OnEachEnable": false, "StartPosition": [0, -100, 0],
                                  "PositionMode": 1, "Duration": 0.5})");
    EXPECT_FLOAT_EQ(Y(), -100);
    t.StepSeconds(0.1f);
    panel->SetActive(false);
    EXPECT_LT(Y(), 0) << "a one-off slide is not completed by a disable";
    panel->SetActive(true);
    t.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(Y(), 0);
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(Y(), 0) << "no second slide";
}

// A LoopNum of -1 repeats without end. After 2.5 s of 1 s loops the third is half done, so y is 5.
// The disable has to stop the tween as well as place the panel at the end, and both are checked.
TEST_F(Movers, GoToEndLoopsForeverAndADisableJumpsToTheEnd) {
    SceneObject* panel = Load(R"({"type": "AutoMove_GoToEnd", "EndPosition": [0, 10, 0], "PositionMode": 1,
                                  "Duration": 1, "Ease": "Linear", "LoopNum": -1})");
    auto* mover = panel->Get<Orin::AutoMove_GoToEnd>();
    t.StepSeconds(2.5f);
    EXPECT_TRUE(mover->RunningTween().IsActive());
    EXPECT_NEAR(Y(), 5, 0.5f) << "half way through its third loop, each from the start";
    panel->SetActive(false);
    EXPECT_FLOAT_EQ(Y(), 10);
    EXPECT_FALSE(mover->RunningTween().IsActive());
}

// A relative end is added to the panel's own place: x 3 + 0 and y 0 + 10 give (3, 10, 0), while an
// absolute end replaces it and gives (0, 10, 0). A referenced object supplies its position in the
// same two ways. Three loops of 0.2 s take 0.6 s, so the 1 s step covers the looping case too, and
// it ends at the same point as a single run.
TEST_F(Movers, GoToEndPointOptions) {
    const struct {
        const char* fields;
        Vec3 end;
    } cases[] = {
        {R"("EndPosition": [0, 10, 0], "PositionMode": 1)", {0, 10, 0}},
        {R"("EndPosition": [0, 10, 0], "PositionMode": 1, "RelativeMode": 1)", {3, 10, 0}},
        {R"("EndTransform": 1)", {0, -20, 0}},
        {R"("EndTransform": 1, "RelativeMode": 1)", {3, -20, 0}},
        {R"("EndPosition": [0, 10, 0], "PositionMode": 1, "LoopNum": 3)", {0, 10, 0}},
        {R"("EndTransform": 1, "IsLocal": false)", {0, -20, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // Under a parent at x 3, so that local and world positions differ.
        ASSERT_TRUE(t.LoadScene("S", std::string(R"({"objects": [{"name": "Start", "id": 1, "position": [0, -20, 0]},
          {"name": "Parent", "position": [3, 0, 0], "children": [{"name": "Panel", "components": [
          {"type": "AutoMove_GoToEnd", "Duration": 0.2, )") +
                                         c.fields + "}]}]}]}"));
        SceneObject* panel = t.Find("Parent/Panel");
        // Set after the load and before the first step; the relative cases count on this x of 3.
        // Together with the parent's 3 it puts the panel at world x 6.
        panel->Place().SetLocalPosition({3, 0, 0});
        t.StepSeconds(1);
        // A case that mentions IsLocal at all is read in world space, whatever value it gives.
        // Adding a case with "IsLocal": true would need a different test here.
        const bool world = std::string(c.fields).find("IsLocal") != std::string::npos;
        ExpectVecNear(world ? panel->Place().Position() : panel->Place().LocalPosition(), c.end, 1e-4f);
    }
}

// With SetSpeedBased, Duration is read as units per second: 10 units at 5 take 2 s. With the 0.5 s
// delay the move runs from 0.5 s to 2.5 s, so the three checks fall at 0.4 s (waiting), 1.5 s
// (half way) and 2.6 s (done).
TEST_F(Movers, ASpeedBasedMoveTakesDistanceOverSpeed) {
    Load(R"({"type": "AutoMove_GoToEnd", "EndPosition": [0, 10, 0], "PositionMode": 1,
                                  "Duration": 5, "SetSpeedBased": true, "DelaySec": 0.5, "Ease": "Linear"})");
    t.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(Y(), 0) << "still in its delay";
    t.StepSeconds(1.1f);
    EXPECT_NEAR(Y(), 5, 0.4f) << "10 units at 5 per second, half way";
    t.StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(Y(), 10);
}

// ---- pendulums ----

float Swing(float interval, float firstTimePosition, int frames) {
    return std::sin((interval * firstTimePosition + static_cast<float>(frames) * DT) * 6.2831855f / interval);
}

// One loop covers three pendulums through their common base. In each row, origin must repeat the
// value that the loop below sets for the property being read, and amplitude is the component's
// expected default.
TEST(Pendulums, EachStartsAtItsPhaseAndSwingsAroundItsStartValue) {
    Testing::TestWorld t;
    struct Case {
        const char* name;
        Orin::AutoPendulum* (*make)(SceneObject*);
        Vec3 (*read)(const Placement&);
        Vec3 origin;
        Vec3 amplitude;
    };
    const Case cases[] = {
        {"AutoMove_Pendulum",
         [](SceneObject* o) -> Orin::AutoPendulum* { return o->Add<Orin::AutoMove_Pendulum>(); },
         [](const Placement& p) { return p.LocalPosition(); },
         {1, 2, 3},
         {0, 0.5f, 0}},
        {"AutoRotate_Pendulum",
         [](SceneObject* o) -> Orin::AutoPendulum* { return o->Add<Orin::AutoRotate_Pendulum>(); },
         [](const Placement& p) { return p.LocalEulerAngles(); },
         {0, 40, 0},
         {0, 30, 0}},
        {"AutoScale_Pendulum",
         [](SceneObject* o) -> Orin::AutoPendulum* { return o->Add<Orin::AutoScale_Pendulum>(); },
         [](const Placement& p) { return p.LocalScale(); },
         {2, 2, 2},
         {0, 0.1f, 0}},
    };
    for (const Case& c : cases) {
        for (float phase : {0.0f, 0.25f}) {
            SCOPED_TRACE(std::string(c.name) + " phase " + std::to_string(phase));
            SceneObject* o = t.world.CreateObject(c.name);
            o->Place().SetLocalPosition({1, 2, 3});
            o->Place().SetLocalEulerAngles({0, 40, 0});
            o->Place().SetLocalScale({2, 2, 2});
            // Added after the placement is set, because the value found on the object is to become
            // the centre of the swing.
            Orin::AutoPendulum* p = c.make(o);
            EXPECT_EQ(p->amplitude, c.amplitude) << "default amplitude";
            EXPECT_FLOAT_EQ(p->interval, 4);
            // Changed before the first step, so the phase still counts for the start of the swing.
            p->firstTimePosition = phase;
            // 45 frames are 1.5 s of the 4 s period. From phase 0 the swing passes its top at
            // frame 30 and starts back; from phase 0.25 it passes the centre at frame 30 and goes
            // below it. One frame after the quarter period the sine is still 0.9986, within the 1%
            // allowed for the top.
            for (int frame = 1; frame <= 45; ++frame) {
                t.Step();
                ExpectVecNear(c.read(o->Place()), c.origin + c.amplitude * Swing(4, phase, frame), 2e-3f,
                              "frame " + std::to_string(frame));
                // A quarter period in is the top of the swing.
                if (phase > 0 && frame == 1)
                    ExpectVecNear(c.read(o->Place()), c.origin + c.amplitude, glm::length(c.amplitude) * 0.01f);
            }
            t.world.Destroy(o);
            t.Step();
        }
    }
}

// The twin swings in step with the moved object, so subtracting its position removes the swing and
// leaves just the shift. If outside moves are allowed, the push of 1 along x stays and becomes
// part of the centre. Otherwise the next update takes it back and the difference is 0 again.
TEST(Pendulums, AnOutsideMoveShiftsTheCentreOnlyWhenAllowed) {
    for (bool canMoveByOther : {true, false}) {
        SCOPED_TRACE(canMoveByOther ? "canMoveByOther" : "fixed centre");
        Testing::TestWorld t;
        SceneObject* moved = t.world.CreateObject("moved");
        SceneObject* twin = t.world.CreateObject("twin");
        for (SceneObject* o : {moved, twin}) o->Add<Orin::AutoMove_Pendulum>()->canMoveByOther = canMoveByOther;
        t.Step(10);
        moved->Place().SetLocalPosition(moved->Place().LocalPosition() + Vec3{1, 0, 0});
        const Vec3 offset = canMoveByOther ? Vec3{1, 0, 0} : Vec3{0, 0, 0};
        for (int frame = 0; frame < 40; ++frame) {
            t.Step();
            ExpectVecNear(moved->Place().LocalPosition() - twin->Place().LocalPosition(), offset, 1e-5f);
        }
        ExpectVecNear(moved->Get<Orin::AutoMove_Pendulum>()->OriginValue(), offset, 1e-5f);
    }
}

// Twenty hidden frames must add nothing to the lapse, and neither may the enable itself: the first
// step afterwards adds exactly one frame time.
TEST(Pendulums, AHiddenPendulumHoldsItsPhase) {
    Testing::TestWorld t;
    SceneObject* o = t.world.CreateObject("p");
    auto* p = o->Add<Orin::AutoMove_Pendulum>();
    t.Step(5);
    const float lapse = p->Lapse();
    o->SetActive(false);
    t.Step(20);
    o->SetActive(true);
    EXPECT_FLOAT_EQ(p->Lapse(), lapse);
    t.Step();
    EXPECT_FLOAT_EQ(p->Lapse(), lapse + DT);
}

// An interval of 0 has no phase to compute, so the object must stay exactly at its centre and the
// log must name the cause. The alpha pendulum sits on an object without a renderer, and that is
// the message expected from it.
TEST(Pendulums, APeriodOfNoLengthRestsAtTheCentre) {
    Testing::TestWorld t;
    SceneObject* o = t.world.CreateObject("p");
    o->Place().SetLocalPosition({0, 1, 0});
    o->Add<Orin::AutoMove_Pendulum>()->interval = 0;
    auto* alpha = t.world.CreateObject("a")->Add<AutoAlpha_Pendulum>();
    alpha->interval = 0;
    t.Step(5);
    ExpectVecNear(o->Place().LocalPosition(), {0, 1, 0}, 0);
    EXPECT_TRUE(t.Logged("AutoMove_Pendulum on 'p': interval 0 is not a period"));
    EXPECT_TRUE(t.Logged("AutoAlpha_Pendulum on 'a': no renderer"));
}

// Alpha swings by 0.15 around 0.6 over a period of 1 s. The 0.6 in the expected lapse is a time,
// the starting phase, and is separate from the 0.6 at the centre of the alpha range.
TEST(AlphaPendulum, PulsesTheRenderersOwnMaterialsBetween045And075) {
    Testing::TestWorld t;
    SceneObject* ghost = t.world.CreateObject("ghost");
    auto* sprite = ghost->Add<SpriteRenderer>();
    auto shared = std::make_shared<Material>("Body");
    shared->SetMainColor({1, 0, 0, 1});
    sprite->SetSharedMaterial(0, shared);
    sprite->SetSharedMaterial(1, std::make_shared<Material>("Glass"));
    auto* pulse = ghost->Add<AutoAlpha_Pendulum>();

    t.Step();
    ASSERT_EQ(pulse->Materials().size(), 2u);
    // The pulse must have given the renderer its own copy of the material, or the shared one would
    // fade along with it.
    EXPECT_TRUE(sprite->IsInstance(0));
    // The start runs one update of its own before the frame's: two frame times on top of the phase.
    EXPECT_NEAR(pulse->Lapse(), 0.6f + 2 * DT, 1e-6f);
    float low = 1, high = 0;
    // Thirty frames make one whole period, so both extremes are passed. The samples miss each
    // extreme by half a frame, where the sine is about 0.9945 and alpha differs by less than
    // 0.001, well inside the 0.005 allowed. The colour is read before the step, so that it and the
    // lapse belong to the same update.
    for (int frame = 0; frame < 30; ++frame) {
        const Color c = sprite->MaterialInstance(0)->MainColor();
        EXPECT_NEAR(c.a, 0.6f + 0.15f * std::sin(pulse->Lapse() * 6.2831855f), 1e-5f);
        EXPECT_EQ(sprite->MaterialInstance(1)->MainColor().a, c.a);
        EXPECT_EQ(c.r, 1);
        EXPECT_EQ(c.g, 0);
        low = std::min(low, c.a);
        high = std::max(high, c.a);
        t.Step();
    }
    EXPECT_NEAR(low, 0.45f, 0.005f);
    EXPECT_NEAR(high, 0.75f, 0.005f);
    EXPECT_EQ(shared->MainColor().a, 1) << "the shared material keeps its alpha";
}

// ---- rotation and facing ----

TEST(AutoRotateTest, TurnsAboutItsOwnAxes) {
    Testing::TestWorld t;
    SceneObject* o = t.world.CreateObject("spinner");
    const Quat start = EulerDegrees({0, 0, 90});
    o->Place().SetLocalRotation(start);
    o->Add<Orin::AutoRotate>()->speed = {0, 90, 0};
    t.Step(30);
    const Quat expected = start * EulerDegrees({0, 90, 0});
    // A quaternion and its negative stand for the same rotation, so the dot product may be 1 or
    // -1.
    EXPECT_NEAR(std::abs(glm::dot(o->Place().LocalRotation(), expected)), 1, 1e-5f);
}

// Two ways of facing are told apart. The default copies the camera's orientation, whatever the
// object's position. With unholdY the forward axis points at the camera itself: from (-3, 0, 0) to
// (0, 5, -10) that is the direction (3, 5, -10).
TEST(BillboardTest, FacesTheMainCamera) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("S", R"({"objects": [
      {"name": "Cam", "position": [0, 5, -10], "rotation": [20, 10, 0], "components": [{"type": "Camera", "main": true}]},
      {"name": "Flat", "position": [3, 0, 0], "components": [{"type": "Billboard"}]},
      {"name": "Turned", "position": [-3, 0, 0], "components": [{"type": "Billboard", "unholdY": true}]}]})"));
    t.Step();
    const Placement& cam = t.Find("Cam")->Place();
    const Placement& flat = t.Find("Flat")->Place();
    ExpectVecNear(flat.Forward(), cam.Forward(), 1e-5f, "parallel to the screen");
    ExpectVecNear(flat.Up(), cam.Up(), 1e-5f);
    const Placement& turned = t.Find("Turned")->Place();
    ExpectVecNear(turned.Forward(), glm::normalize(cam.Position() - turned.Position()), 1e-5f, "towards the camera");
}

// Five frames pass without a camera, and the message may appear once rather than once a frame.
TEST(BillboardTest, WithoutACameraItSaysSoOnce) {
    Testing::TestWorld t;
    t.world.CreateObject("b")->Add<Orin::Billboard>();
    t.Step(5);
    EXPECT_EQ(t.LogCount("Billboard on 'b': there is no main camera"), 1u);
}

// ---- switching, destroying and restoring ----

TEST(AutoActiveTest, SwitchesItsListsOnEnableAndDisableAndSwaps) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("S", R"({"objects": [
      {"name": "X", "id": 1, "active": false}, {"name": "Y", "id": 2}, {"name": "Z", "id": 3, "active": false},
      {"name": "A", "components": [{"type": "AutoActive", "activeArray": [1], "inactiveArray": [2],
        "activeArrayOnDisable": [3], "inactiveArrayOnDisable": [1, null]}]}]})"));
    // Spells out which of the three objects are switched on, in the fixed order X, Y, Z.
    auto active = [&] {
        return std::string(t.Find("X")->ActiveSelf() ? "X" : "") + (t.Find("Y")->ActiveSelf() ? "Y" : "") +
               (t.Find("Z")->ActiveSelf() ? "Z" : "");
    };
    auto* a = t.FindComponent<Orin::AutoActive>("A");
    EXPECT_EQ(active(), "X");
    a->SetEnabled(false);
    EXPECT_EQ(active(), "Z");
    EXPECT_TRUE(t.Logged("AutoActive on 'A': inactiveArrayOnDisable[1] names no object"));

    // Each call exchanges the enable list with its disable counterpart, one for the lists that
    // show and one for those that hide. X is then shown by hand so that the next enable has
    // something to hide.
    a->SwawpActive();
    a->SwawpInactive();
    t.Find("X")->SetActive(true);
    a->SetEnabled(true); // shows Z, hides X
    EXPECT_EQ(active(), "Z");
    a->SetEnabled(false); // shows X, hides Y
    // Z is still shown because neither disable list names it after the swap.
    EXPECT_EQ(active(), "XZ");
}

struct Destroyer : ::testing::Test {
    Testing::TestWorld t;
    Orin::AutoDestroyObject* d = nullptr;
    // A handle turns false once its object is destroyed, which is how the tests see the
    // destruction. The raw component pointer above gives no such sign, so it must not be used
    // after that point.
    Handle<SceneObject> object;
    // A failed ASSERT in here returns from this helper alone; the calling test carries on.
    void Make(const char* fields) {
        ASSERT_TRUE(t.LoadScene("S", std::string(R"({"objects": [{"name": "Pop", "components": [
          {"type": "AutoDestroyObject", )") +
                                         fields + "}]}]}"));
        object = t.Find("Pop");
        d = object->Get<Orin::AutoDestroyObject>();
    }
};

// No delay is given, so the default applies; the checks at 0.95 s and 1.05 s place it at 1 s.
// Afterwards the handle is false if the object was destroyed and still true if it was merely
// hidden.
TEST_F(Destroyer, DestroysAfterItsDelayOrOnlyHides) {
    for (bool justInactive : {false, true}) {
        SCOPED_TRACE(justInactive ? "just inactive" : "destroy");
        Make(justInactive ? R"("JustInactive": true)" : R"("JustInactive": false)");
        t.StepSeconds(0.95f);
        ASSERT_TRUE(object);
        EXPECT_TRUE(object->ActiveSelf());
        t.StepSeconds(0.1f);
        EXPECT_EQ(static_cast<bool>(object), justInactive);
        if (justInactive) {
            EXPECT_FALSE(object->ActiveSelf());
        }
    }
}

// A delay of 0 means that no countdown starts at all, not that the object goes at once.
TEST_F(Destroyer, NoDelayNoCountdown) {
    Make(R"("autoDestroy_sec": 0)");
    EXPECT_EQ(d->PendingCountdowns(), 0u);
    t.StepSeconds(3);
    EXPECT_TRUE(object);
}

// The first countdown hides the object at 1 s, when the second has 1.5 s left. The object is shown
// again at about 1.25 s. After 1.3 s more the second countdown is still running, although its
// unpaused due time of 2.5 s has passed, and within another 0.3 s it ends.
TEST_F(Destroyer, ASecondDelayRunsItsOwnCountdownWhichPausesWhileHidden) {
    Make(R"("JustInactive": true, "autoDestroy_sec": 1)");
    t.StepSeconds(0.5f);
    d->SetAutoDestroySec(2); // due at 2.5 s, less the time spent hidden
    EXPECT_EQ(d->PendingCountdowns(), 2u);
    t.StepSeconds(0.55f);
    EXPECT_FALSE(object->ActiveSelf()) << "the first countdown hid it at 1 s";
    EXPECT_EQ(d->PendingCountdowns(), 1u);
    t.StepSeconds(0.2f);
    object->SetActive(true);
    t.StepSeconds(1.3f);
    EXPECT_TRUE(object->ActiveSelf()) << "the second countdown lost no time while hidden";
    t.StepSeconds(0.3f);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(d->PendingCountdowns(), 0u);
}

// Half of the 1 s delay is used before the hide. The 2 s spent hidden do not count, so the object
// outlives the next 0.45 s and is gone after 0.1 s more.
TEST_F(Destroyer, ACountdownGoesOnWithTheTimeItHadLeft) {
    Make(R"("autoDestroy_sec": 1)");
    t.StepSeconds(0.5f);
    object->SetActive(false);
    t.StepSeconds(2);
    ASSERT_TRUE(object);
    object->SetActive(true);
    t.StepSeconds(0.45f);
    EXPECT_TRUE(object);
    t.StepSeconds(0.1f);
    EXPECT_FALSE(object);
}

TEST(AutoPositionOnDisableTest, PutsTheObjectBackWhereItWasEnabled) {
    for (bool isLocal : {true, false}) {
        SCOPED_TRACE(isLocal ? "local" : "world");
        Testing::TestWorld t;
        SceneObject* parent = t.world.CreateObject("parent");
        SceneObject* o = t.world.CreateObject("o", parent);
        o->Place().SetLocalPosition({1, 2, 3});
        // Hidden while the component is added, so that IsLocal is set before the enable that
        // records the position.
        o->SetActive(false);
        o->Add<Orin::AutoPositionOnDisable>()->IsLocal = isLocal;
        o->SetActive(true);
        o->Place().SetLocalPosition({9, 9, 9});
        // Until here local and world positions were equal. Moving the parent by 10 separates them:
        // restoring the local position gives (1, 2, 3) under the parent, restoring the world
        // position needs a local x of -9.
        parent->Place().SetLocalPosition({10, 0, 0});
        o->SetActive(false);
        if (isLocal) {
            ExpectVecNear(o->Place().LocalPosition(), {1, 2, 3}, 1e-5f);
        } else {
            ExpectVecNear(o->Place().Position(), {1, 2, 3}, 1e-5f);
        }
    }
}

// ---- animation-state hooks ----

TEST(AnimationStateHooksTest, EnteringTheStateSwitchesTheControllerOffOrHidesIt) {
    const struct {
        const char* hook;
        const char* state;
        bool animatorEnabled;
        bool objectActive;
    } cases[] = {{"DisableOnEnter", "Done", false, true},
                 {"InactiveOnEnter", "Done", true, false},
                 {"DisableOnEnter", "", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hook) + " '" + c.state + "'");
        Testing::TestWorld t;
        ASSERT_TRUE(t.LoadScene("S", std::string(R"({"objects": [{"name": "Car", "components": [
          {"type": "Animator", "defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Done"}],
           "transitions": [{"from": "Idle", "trigger": "Finish", "to": "Done"}]},
          {"type": ")") + c.hook + R"(", "state": ")" +
                                         c.state + R"("}]}]})"));
        auto* animator = t.FindComponent<Animator>("Car");
        t.Step(3);
        const bool any = std::string(c.state).empty();
        // Listening to any state, the default state's entry already fires it.
        EXPECT_EQ(animator->Enabled(), any ? c.animatorEnabled : true);
        // The hook has already fired in this case and the animator is off, so there is no
        // transition left to test.
        if (any) continue;
        animator->SetTrigger("Finish");
        t.Step(2);
        EXPECT_EQ(animator->Enabled(), c.animatorEnabled);
        EXPECT_EQ(t.Find("Car")->ActiveSelf(), c.objectActive);
    }
}

// Both setups are reported in the log, and a hook whose state does not exist must leave its object
// shown.
TEST(AnimationStateHooksTest, AnUnknownStateOrMissingControllerIsReported) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("S", R"({"objects": [
      {"name": "A", "components": [{"type": "Animator", "states": [{"name": "Idle"}]},
                                   {"type": "InactiveOnEnter", "state": "Gone"}]},
      {"name": "B", "components": [{"type": "DisableOnEnter"}]}]})"));
    t.Step(3);
    EXPECT_TRUE(t.Logged("InactiveOnEnter on 'A': the controller has no state 'Gone'"));
    EXPECT_TRUE(t.Logged("DisableOnEnter on 'B': no animation controller"));
    EXPECT_TRUE(t.Find("A")->ActiveSelf());
}

} // namespace
