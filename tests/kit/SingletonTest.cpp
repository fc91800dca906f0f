/*
 * Exercises the kit's singleton components and its provider hooks inside small test worlds. Scene
 * singletons claim a slot on waking and free it when destroyed, while persistent ones also leave
 * their parent and outlive a scene load. Controller reports its wake and destroy hooks through two
 * global counters, which the Singletons fixture resets before each of its tests. The remaining
 * tests run two worlds on two threads and count how often assigning a provider calls the
 * controller's hook.
 */
#include <gtest/gtest.h>

#include <thread>

#include "kit/PersistentRoot.h"
#include "kit/PersistentSingleton.h"
#include "kit/Providers.h"
#include "kit/SceneSingleton.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

int gAwakes = 0;
int gDestroys = 0;

class Controller : public Orin::SceneSingleton<Controller> {
    VELMORA_COMPONENT(Controller, Orin::SceneSingleton<Controller>)
public:
    int id = 0;
    // Visiting id here is what lets scene data set it, as the reload test does with "id": 1.
    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("id", id);
    }

protected:
    // Runs for the instance that takes the slot and not for a duplicate, so two added controllers
    // leave gAwakes at 1.
    void OnSingletonAwake() override { ++gAwakes; }
    void OnSingletonDestroy() override { ++gDestroys; }
};
VELMORA_REGISTER(Controller)

class Keeper : public Orin::PersistentSingleton<Keeper> {
    VELMORA_COMPONENT(Keeper, Orin::PersistentSingleton<Keeper>)
protected:
    void OnSingletonAwake() override {}
};
VELMORA_REGISTER(Keeper)

struct Singletons : ::testing::Test {
    // The counters outlive a single test, so totals such as 4 and 3 below hold only if they start
    // from zero.
    void SetUp() override { gAwakes = gDestroys = 0; }
    Testing::TestWorld t;
};

TEST_F(Singletons, TheFirstInstanceHoldsTheSlotAndADuplicateStaysInert) {
    // Both objects are active, so Add wakes the component at once and the slot can be read without
    // a Step.
    auto* first = t.world.CreateObject("a")->Add<Controller>();
    auto* second = t.world.CreateObject("b")->Add<Controller>();
    EXPECT_EQ(Controller::Inst(), first);
    EXPECT_EQ(Controller::Ins(), first);
    EXPECT_EQ(gAwakes, 1);
    // A duplicate scene singleton keeps its object active, unlike a persistent duplicate, which
    // switches its object off.
    EXPECT_TRUE(second->Owner().ActiveSelf());
    EXPECT_TRUE(second->IsLive());

    // Destroying the inert duplicate must not empty the slot of the live instance.
    t.world.Destroy(&second->Owner());
    t.Step();
    EXPECT_EQ(Controller::Inst(), first);

    t.world.Destroy(&first->Owner());
    t.Step();
    EXPECT_EQ(Controller::Inst(), nullptr);
    auto* third = t.world.CreateObject("c")->Add<Controller>();
    EXPECT_EQ(Controller::Inst(), third);
}

TEST_F(Singletons, AnInstanceOnAnInactiveObjectClaimsWhenFirstActivated) {
    SceneObject* o = t.world.CreateObject("a");
    // The object must be inactive before Add. On an active object the component would claim the
    // slot right away.
    o->SetActive(false);
    auto* c = o->Add<Controller>();
    EXPECT_EQ(Controller::Inst(), nullptr);
    o->SetActive(true);
    EXPECT_EQ(Controller::Inst(), c);
}

TEST_F(Singletons, AfterAReloadTheSlotHoldsTheNewScenesInstance) {
    ASSERT_TRUE(t.LoadScene("S", R"({"objects": [{"name": "C", "components": [{"type": "Controller", "id": 1}]}]})"));
    // A handle turns false once its object is gone, so the old instance can be tested after the
    // reload. A raw pointer would dangle.
    Handle<Controller> old(Controller::Inst());
    for (int i = 0; i < 3; ++i) {
        t.world.Scenes().ReloadActive();
        // The frame lets the requested reload take place before the slot is read.
        t.Step();
        ASSERT_NE(Controller::Inst(), nullptr);
        EXPECT_FALSE(old);
        old = Controller::Inst();
    }
    // One load and three reloads wake 1 + 3 = 4 controllers. Just three are destroyed, since the
    // last is still live.
    EXPECT_EQ(gAwakes, 4);
    EXPECT_EQ(gDestroys, 3);
}

TEST_F(Singletons, ASecondPersistentInstanceSwitchesItselfOff) {
    SceneObject* parent = t.world.CreateObject("parent");
    // The first keeper starts below a parent on purpose. Claiming the slot has to move it to the
    // top level, or it would go down with its parent at the next load.
    SceneObject* a = t.world.CreateObject("a", parent);
    a->Add<Keeper>();
    SceneObject* b = t.world.CreateObject("b");
    b->Add<Keeper>();
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_TRUE(a->KeepOnLoad());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(Keeper::Inst(), a->Get<Keeper>());

    // Loading an empty scene removes what isn't kept: "parent" disappears and "a" stays.
    ASSERT_TRUE(t.LoadScene("S", R"({"objects": []})"));
    EXPECT_NE(t.Find("a"), nullptr);
    EXPECT_EQ(t.Find("parent"), nullptr);
}

TEST_F(Singletons, StartUpKeepsARootObjectAndFixesTheFrameRate) {
    t.world.Boot();
    EXPECT_EQ(t.world.GetClock().targetFrameRate, 30);
    SceneObject* root = t.Find("PersistentRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->Get<Orin::PersistentRoot>(), nullptr);
    ASSERT_TRUE(t.LoadScene("S", R"({"objects": []})"));
    EXPECT_NE(t.Find("PersistentRoot"), nullptr);
}

// Each thread builds, steps and drops its own world. If the slot were shared, one thread would
// find the other's controller there and report -1 instead of its id.
TEST(SingletonWorlds, TwoWorldsOnTwoThreadsKeepTheirOwnSlots) {
    auto run = [](int id, int* seen) {
        Testing::TestWorld t;
        auto* c = t.world.CreateObject("c")->Add<Controller>();
        c->id = id;
        for (int i = 0; i < 200; ++i) {
            t.Step();
            if (Controller::Inst() != c) {
                *seen = -1;
                return;
            }
            *seen = Controller::Inst()->id;
        }
    };
    int seenA = 0, seenB = 0;
    std::thread a(run, 1, &seenA);
    std::thread b(run, 2, &seenB);
    a.join();
    b.join();
    // The results are read after both joins, when the threads have finished writing them.
    EXPECT_EQ(seenA, 1);
    EXPECT_EQ(seenB, 2);
}

class Panel : public Orin::ComponentProvider {
    VELMORA_COMPONENT(Panel, Orin::ComponentProvider)
};
VELMORA_REGISTER(Panel)

class Widget : public Orin::ComponentController<Panel> {
    VELMORA_COMPONENT(Widget, Orin::ComponentController<Panel>)
public:
    int awakes = 0;

protected:
    // Counts calls to the hook, not distinct providers, so assigning the same panel again shows
    // up.
    void OnProviderAwake(Panel*) override { ++awakes; }
};
VELMORA_REGISTER(Widget)

TEST(Providers, EveryAssignmentRunsTheHookAndHiddenControllersAreReachedOnRequest) {
    Testing::TestWorld t;
    SceneObject* root = t.world.CreateObject("root");
    auto* panel = root->Add<Panel>();
    auto* shown = t.world.CreateObject("shown", root)->Add<Widget>();
    SceneObject* hiddenObject = t.world.CreateObject("hidden", root);
    hiddenObject->SetActive(false);
    auto* hidden = hiddenObject->Add<Widget>();

    // The flag says whether inactive children are included. With false the counts go to 1 and 0;
    // the later call with true makes them 2 and 1.
    Orin::EX_Provider::SetChildrenProvider(*panel, false);
    EXPECT_EQ(shown->awakes, 1);
    EXPECT_EQ(hidden->awakes, 0);
    Orin::EX_Provider::OnCreate_SetProviderToChildren(*panel, true);
    EXPECT_EQ(shown->awakes, 2) << "the same provider assigned twice runs the hook twice";
    EXPECT_EQ(hidden->awakes, 1);
    EXPECT_EQ(hidden->GetProvider(), panel);
}

} // namespace
