/*
 * Takes recorder components through creation, activation, destruction and reparenting, and
 * compares the hooks they log with the expected order. The hook tests step the fixture's own world
 * and drain the shared list between actions, so an expected list covers just the stretch since the
 * last drain. Create and Enable run directly when an object becomes active. Within a frame the
 * order is Start, Update, Late and then the deferred destroys.
 */
#include <gtest/gtest.h>

#include "tests/harness/TestWorld.h"
#include "tests/platform/core/Recorder.h"

using namespace Platform;
using Testing::Hooks;
using Testing::Recorder;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    // The list is static per thread and outlives a test, so entries of an earlier test have to go
    // first.
    void SetUp() override { Hooks().clear(); }
    // Adds the component while the object is inactive, so that no hook runs before the tag is set;
    // otherwise Create and Enable would be logged under the default tag "r". If the ancestors are
    // active, both hooks run inside the last SetActive call, else they wait for the ancestors.
    Recorder* Make(const std::string& tag, SceneObject* parent = nullptr) {
        SceneObject* o = t.world.CreateObject(tag, parent);
        o->SetActive(false);
        auto* r = o->Add<Recorder>();
        r->tag = tag;
        o->SetActive(true);
        return r;
    }
    std::vector<std::string> TakeHooks() {
        // This is a copy, not a reference, so the result survives the clear below.
        auto h = Hooks();
        Hooks().clear();
        return h;
    }
    Testing::TestWorld t;
};

TEST_F(Lifecycle, HooksRunInFrameOrder) {
    SceneObject* o = t.world.CreateObject("a");
    o->SetActive(false);
    auto* r = o->Add<Recorder>();
    r->tag = "a";
    o->SetActive(true);
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"a:Create", "a:Enable"}));
    t.Step();
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"a:Start", "a:Update", "a:Late"}));
    t.Step();
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"a:Update", "a:Late"}));
    // The object still gets Update and Late in the coming step and is torn down at its end,
    // Disable before Destroy.
    t.world.Destroy(o);
    t.Step();
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"a:Update", "a:Late", "a:Disable", "a:Destroy"}));
}

TEST_F(Lifecycle, InactiveObjectIsCreatedOnFirstActivation) {
    SceneObject* root = t.world.CreateObject("root");
    root->SetActive(false);
    Recorder* child = Make("child", root);
    // The child's own flag is on but its parent's is off, so three frames pass without a hook.
    t.Step(3);
    EXPECT_TRUE(TakeHooks().empty());
    EXPECT_FALSE(child->IsLive());

    root->SetActive(true);
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"child:Create", "child:Enable"}));
    root->SetActive(false);
    root->SetActive(true);
    // Created once only; enabled again.
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"child:Disable", "child:Enable"}));
}

TEST_F(Lifecycle, DisablingAnAncestorDisablesDescendantsWithoutDestroying) {
    SceneObject* root = t.world.CreateObject("root");
    SceneObject* mid = t.world.CreateObject("mid", root);
    Recorder* leaf = Make("leaf", mid);
    t.Step();
    TakeHooks();
    Handle<Recorder> handle(leaf);

    root->SetActive(false);
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"leaf:Disable"}));
    // The flag of mid itself is untouched; only the state that also counts the ancestors changes.
    EXPECT_TRUE(mid->ActiveSelf());
    EXPECT_FALSE(mid->ActiveInHierarchy());
    t.Step(2);
    EXPECT_TRUE(TakeHooks().empty()) << "an inactive object gets no updates";
    EXPECT_TRUE(handle);

    root->SetActive(true);
    t.Step();
    // There is no second Start, as leaf had its own in the step before the deactivation.
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"leaf:Enable", "leaf:Update", "leaf:Late"}));
}

TEST_F(Lifecycle, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
    Recorder* r = Make("a");
    // By now Create and Enable have run but Start has not. It stays owed and comes in the first
    // frame after the component is enabled again.
    r->SetEnabled(false);
    t.Step();
    TakeHooks();
    r->SetEnabled(true);
    t.Step();
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"a:Enable", "a:Start", "a:Update", "a:Late"}));
}

TEST_F(Lifecycle, LookupsSkipInactiveObjectsUnlessAsked) {
    SceneObject* root = t.world.CreateObject("root");
    SceneObject* off = t.world.CreateObject("off", root);
    off->Add<Recorder>()->tag = "off";
    off->SetActive(false);
    SceneObject* on = t.world.CreateObject("on", root);
    on->Add<Recorder>()->tag = "on";

    // The object "off" is the first child, so this search has to pass over it to reach "on".
    EXPECT_EQ(root->GetInChildren<Recorder>()->tag, "on");
    EXPECT_EQ(root->GetInChildren<Recorder>(true)->tag, "off");
    EXPECT_EQ(root->GetAllInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetAllInChildren<Recorder>(true).size(), 2u);
    // "off" holds a recorder itself, yet neither hierarchy search returns it while it is inactive.
    EXPECT_EQ(off->GetInChildren<Recorder>(), nullptr);
    EXPECT_EQ(off->GetInParent<Recorder>(), nullptr);
    EXPECT_NE(off->Get<Recorder>(), nullptr) << "a look-up on the object itself ignores its active state";
}

TEST_F(Lifecycle, HandlesReadEmptyAfterTheDeferredDestroy) {
    Recorder* r = Make("a");
    Handle<Recorder> component(r);
    Handle<SceneObject> object(&r->Owner());
    t.world.Destroy(&r->Owner());
    EXPECT_TRUE(component) << "destroying waits for the end of the frame";
    // After this step the checks go through the handles alone, since r no longer names a live
    // component.
    t.Step();
    EXPECT_FALSE(component);
    EXPECT_FALSE(object);
    // A new object reusing the slot is not mistaken for the old one.
    Make("b");
    EXPECT_FALSE(component);
    EXPECT_EQ(component.Get(), nullptr);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    Recorder* r = Make("a");
    SceneObject* o = &r->Owner();
    t.Step();
    TakeHooks();
    t.world.Destroy(r);
    t.Step();
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"a:Update", "a:Late", "a:Disable", "a:Destroy"}));
    EXPECT_EQ(o->Get<Recorder>(), nullptr);
    EXPECT_EQ(o->ComponentCount(), 0u);
}

TEST_F(Lifecycle, ComponentsMadeBetweenFramesStartWithTheNextFrame) {
    Recorder* a = Make("a");
    t.Step();
    Recorder* b = Make("b");
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"a:Create", "a:Enable", "a:Start", "a:Update", "a:Late",
                                                     "b:Create", "b:Enable"}));
    t.Step();
    // Each phase runs over all components before the next one begins: b's Start comes before a's
    // Update, and both Updates come before the first Late.
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"b:Start", "a:Update", "b:Update", "a:Late", "b:Late"}));
    EXPECT_EQ(a->updates, 2);
    EXPECT_EQ(b->updates, 1);
}

TEST_F(Lifecycle, ReparentingKeepsOrDropsTheWorldPose) {
    SceneObject* parent = t.world.CreateObject("parent");
    parent->Place().SetLocalPosition({10, 0, 0});
    parent->Place().SetLocalScale({2, 2, 2});
    SceneObject* child = t.world.CreateObject("child");
    child->Place().SetLocalPosition({1, 2, 3});

    child->SetParent(parent, true);
    EXPECT_NEAR(child->Place().Position().x, 1, 1e-5);
    // World x is 10 + 2 * local x, so staying at 1 takes a local x of (1 - 10) / 2 = -4.5.
    EXPECT_NEAR(child->Place().LocalPosition().x, -4.5f, 1e-5);
    EXPECT_NEAR(child->Place().LossyScale().x, 1, 1e-5);

    // Without keeping the pose, the local values carry over unchanged: local -4.5 becomes the
    // world position, and back under the parent it gives 10 + 2 * -4.5 = 1.
    child->SetParent(nullptr, false);
    EXPECT_NEAR(child->Place().Position().x, -4.5f, 1e-5);
    child->SetParent(parent, false);
    EXPECT_NEAR(child->Place().Position().x, 10 - 9.0f, 1e-5);
}

TEST_F(Lifecycle, TranslateInWorldOrLocalSpace) {
    SceneObject* o = t.world.CreateObject("o");
    o->Place().SetEulerAngles({0, 90, 0});
    // A turn of 90 degrees about y takes local +z to world +x, so this move shows up in x and the
    // world-space one below in z.
    o->Place().Translate({0, 0, 1}, Space::Self);
    EXPECT_NEAR(o->Place().Position().x, 1, 1e-5);
    o->Place().Translate({0, 0, 1}, Space::World);
    EXPECT_NEAR(o->Place().Position().z, 1, 1e-5);
    const Vec3 e = o->Place().EulerAngles();
    EXPECT_NEAR(e.y, 90, 1e-3);
}

} // namespace
