/*
 * Checks events that run two kinds of callback: calls bound in the scene's JSON and listeners
 * added at run time. An emitter component owns the events and a target component records what
 * reaches it, so a test fires an event and then reads the target's fields. The fixture's tests
 * load one scene, in which the panel's calls reach a child inside the panel and an object outside
 * it. The data tests build their own worlds to see which bindings are refused at load and what
 * happens when a target disappears afterwards.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiEvent.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

// Each operation leaves its mark in a field of its own, so a call that reached the wrong operation
// shows. Bump and Add accumulate, which also reveals a call that ran twice; the setters keep just
// the last value.
class CallTarget : public Behaviour {
    VELMORA_COMPONENT(CallTarget, Behaviour)
public:
    int bumps = 0;
    int total = 0;
    float ratio = 0;
    bool flag = false;
    std::string label;
    void Bump() { ++bumps; }
    void Add(int n) { total += n; }
    void SetRatio(float r) { ratio = r; }
    void SetFlag(bool f) { flag = f; }
    void SetLabel(std::string s) { label = std::move(s); }
};
// The strings are what a scene's "operation" must match, and the refusal messages repeat them. The
// method's parameter decides which argument a binding may carry: none, int, float, bool or text.
VELMORA_REGISTER_WITH(CallTarget, [](auto& t) {
    t.Operation("Bump", &CallTarget::Bump);
    t.Operation("Add", &CallTarget::Add);
    t.Operation("SetRatio", &CallTarget::SetRatio);
    t.Operation("SetFlag", &CallTarget::SetFlag);
    t.Operation("SetLabel", &CallTarget::SetLabel);
})

class Emitter : public Behaviour {
    VELMORA_COMPONENT(Emitter, Behaviour)
public:
    // Passes no value, so a call bound here to an operation with a parameter needs a fixed
    // argument. A call bound to onValue may leave the argument out and receive the event's float.
    UiEvent<> onFire;
    UiEvent<float> onValue;
    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        // The visited name is the key in the scene's JSON and also the start of the path in load
        // errors, as in 'onFire.calls[1]'.
        v("onFire", onFire);
        v("onValue", onValue);
    }
};
VELMORA_REGISTER(Emitter)

const char* kScene = R"({"objects": [
  {"name": "Panel", "id": 1, "components": [
     {"type": "Emitter",
      "onFire": {"calls": [
        {"target": 2, "component": "CallTarget", "operation": "Bump"},
        {"target": 2, "component": "CallTarget", "operation": "Add", "argument": "Int", "intValue": 5},
        {"target": 2, "component": "CallTarget", "operation": "SetFlag", "argument": "Bool", "boolValue": true},
        {"target": 2, "component": "CallTarget", "operation": "SetLabel", "argument": "Text", "textValue": "hi"}]},
      "onValue": {"calls": [
        {"target": 2, "component": "CallTarget", "operation": "SetRatio"},
        {"target": 3, "component": "CallTarget", "operation": "SetRatio", "argument": "Float", "floatValue": 0.25}]}}],
   "children": [{"name": "Inner", "id": 2, "components": [{"type": "CallTarget"}]}]},
  {"name": "Outside", "id": 3, "components": [{"type": "CallTarget"}]}
]})";

struct Events : ::testing::Test {
    Testing::TestWorld t;
    Emitter* emitter = nullptr;
    CallTarget* inner = nullptr;
    CallTarget* outside = nullptr;
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the pointers below are not
        // used after a failed load.
        ASSERT_TRUE(t.LoadScene("Events", kScene));
        emitter = t.FindComponent<Emitter>("Panel");
        inner = t.FindComponent<CallTarget>("Panel/Inner");
        outside = t.FindComponent<CallTarget>("Outside");
    }
};

TEST_F(Events, BoundCallsPassNothingAFixedValueOrTheEventsValue) {
    emitter->onFire.Invoke();
    EXPECT_EQ(inner->bumps, 1);
    EXPECT_EQ(inner->total, 5);
    EXPECT_TRUE(inner->flag);
    EXPECT_EQ(inner->label, "hi");
    // The call to Inner names no argument and gets the event's 0.75. The call to Outside has a
    // fixed 0.25, which wins over the event's value.
    emitter->onValue.Invoke(0.75f);
    EXPECT_FLOAT_EQ(inner->ratio, 0.75f);
    EXPECT_FLOAT_EQ(outside->ratio, 0.25f);
}

TEST_F(Events, RemovingAllListenersKeepsTheBoundCalls) {
    int runtime = 0;
    int second = 0;
    emitter->onFire.AddListener([&] { ++runtime; });
    const UiListenerId id = emitter->onFire.AddListener([&] { ++second; });
    // Removal goes by the id AddListener returned, so the first listener still runs on the next
    // Invoke.
    emitter->onFire.RemoveListener(id);
    emitter->onFire.Invoke();
    EXPECT_EQ(runtime, 1);
    EXPECT_EQ(second, 0);

    emitter->onFire.RemoveAllListeners();
    emitter->onFire.Invoke();
    EXPECT_EQ(runtime, 1);
    EXPECT_EQ(inner->bumps, 2) << "scene-bound calls stay";
    // The count covers run-time listeners alone: it is 0 although the four bound calls are still
    // there. Bumps is 2 above because the event fired once before and once after the removal.
    EXPECT_EQ(emitter->onFire.ListenerCount(), 0u);
}

TEST_F(Events, AListenerAddedWhileTheEventRunsWaitsForTheNextOne) {
    int late = 0;
    // Each run of the outer listener adds one more inner listener. The first Invoke adds one that
    // does not run yet; the second runs that one and adds another that waits again, so late is 1,
    // not 2.
    emitter->onFire.AddListener([&] { emitter->onFire.AddListener([&] { ++late; }); });
    emitter->onFire.Invoke();
    EXPECT_EQ(late, 0);
    emitter->onFire.Invoke();
    EXPECT_EQ(late, 1);
}

TEST_F(Events, ClonesCopyBoundCallsRemappedButNotRunTimeListeners) {
    int runtime = 0;
    emitter->onFire.AddListener([&] { ++runtime; });
    // Copies Panel together with Inner, but not Outside. Target 2 lies within the copied tree and
    // is remapped to the new Inner; target 3 lies outside and still means the original object.
    SceneObject* copy = t.world.Instantiate(*t.Find("Panel"));
    copy->Get<Emitter>()->onFire.Invoke();
    EXPECT_EQ(runtime, 0);
    EXPECT_EQ(inner->bumps, 0);
    EXPECT_EQ(copy->FindChild("Inner")->Get<CallTarget>()->bumps, 1) << "the call points at the copy's child";
    copy->Get<Emitter>()->onValue.Invoke(1);
    // Outside's ratio was 0 until now, so 0.25 proves that the copy's call reached the original
    // object.
    EXPECT_FLOAT_EQ(outside->ratio, 0.25f) << "a target outside the copy stays";
}

// A call that cannot run as bound is refused with the scene, not found out at the first click: by then a
// wrong argument would already have reached the operation as a default (SetRatio(Int 2) set 0).
TEST(EventsData, BadBindingsAreRefusedWhenTheSceneLoads) {
    struct Case {
        const char* call;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"target": 2, "component": "CallTargt", "operation": "Bump"})", "unknown component type 'CallTargt'"},
        {R"({"target": 3, "component": "CallTarget", "operation": "Bump"})",
         "object 'Empty' has no component 'CallTarget'"},
        {R"({"target": 2, "component": "CallTarget", "operation": "Bmp"})",
         "component 'CallTarget' has no operation 'Bmp'"},
        {R"({"target": 2, "component": "CallTarget", "operation": "SetRatio", "argument": "Int", "intValue": 2})",
         "'CallTarget.SetRatio' takes a float, the call passes an int"},
        {R"({"target": 2, "component": "CallTarget", "operation": "Add", "argument": "None"})",
         "'CallTarget.Add' takes an int, the call passes no argument"},
        {R"({"target": 2, "component": "CallTarget", "operation": "Bump", "argument": "Text", "textValue": "x"})",
         "'CallTarget.Bump' takes no argument, the call passes a text"},
        {R"({"target": 2, "component": "CallTarget", "operation": "SetRatio"})",
         "'CallTarget.SetRatio' takes a float, the call passes no argument"}, // onFire has no value to pass
        {R"({"component": "CallTarget", "operation": "Bump"})", "the call to 'Bump' has no target object"},
    };
    for (const Case& c : cases) {
        Testing::TestWorld t;
        // A good call comes first, so the bad one has index 1 and the message must name calls[1].
        // Ids 2 and 3 give the cases one object with a CallTarget and one without.
        const std::string scene = std::string(R"({"objects": [
          {"name": "P", "components": [{"type": "Emitter", "onFire": {"calls": [
            {"target": 2, "component": "CallTarget", "operation": "Bump"}, )") +
                                  c.call + R"(]}}]},
          {"name": "T", "id": 2, "components": [{"type": "CallTarget"}]},
          {"name": "Empty", "id": 3}]})";
        EXPECT_FALSE(t.LoadScene("Bad", scene)) << c.call;
        // Exactly one error: the good call beside the bad one adds none, and one bad binding is
        // not reported twice.
        EXPECT_EQ(t.ErrorCount(), 1u) << c.call;
        EXPECT_TRUE(
            t.Logged(std::string("scene 'Bad': object 'P' component 'Emitter' field 'onFire.calls[1]': ") + c.reason))
            << c.call;
        EXPECT_EQ(t.world.ObjectCount(), 0u) << "nothing of a refused scene stays: " << c.call;
    }

    Testing::TestWorld t;
    EXPECT_FALSE(t.LoadScene("Bad2", R"({"objects": [{"name": "P", "components": [
      {"type": "Emitter", "onFire": {"calls": [{"operation": "Bump", "argument": "Double"}]}}]}]})"));
    // An argument kind that does not exist is refused too; here it is enough that the log mentions
    // the argument.
    EXPECT_TRUE(t.Logged("argument"));
}

TEST(EventsData, TargetsGoneAtRunTimeAreSkippedQuietlyAndARemovedComponentIsLogged) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("Run", R"({"objects": [
      {"name": "P", "components": [{"type": "Emitter", "onFire": {"calls": [
        {"target": 2, "component": "CallTarget", "operation": "Bump"},
        {"target": 3, "component": "CallTarget", "operation": "Bump"}]}}]},
      {"name": "T", "id": 2, "components": [{"type": "CallTarget"}]},
      {"name": "Gone", "id": 3, "components": [{"type": "CallTarget"}]}
    ]})"));
    // Two ways to lose a target: object 3 goes as a whole, while object 2 stays and loses just its
    // component.
    t.world.Destroy(t.Find("Gone"));
    t.world.Destroy(t.FindComponent<CallTarget>("T"));
    t.Step();
    t.FindComponent<Emitter>("P")->onFire.Invoke();
    EXPECT_TRUE(t.Logged("object 'T' has no component 'CallTarget'"));
    // The call to T supplies the single error, since its object is found without the component.
    // The call to Gone adds nothing to the count.
    EXPECT_EQ(t.ErrorCount(), 1u) << "a destroyed target is skipped quietly";
}

} // namespace
