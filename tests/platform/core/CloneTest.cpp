/*
 * Builds a small tree whose recorders point at each other and at an object outside the tree,
 * instantiates it under a new parent and compares the copy with its source. References between
 * copied objects must land on the copies, while references that leave the tree keep their target.
 */
#include <gtest/gtest.h>

#include "tests/harness/TestWorld.h"
#include "tests/platform/core/Recorder.h"

using namespace Platform;
using Testing::Recorder;

namespace {

TEST(Clone, InnerReferencesPointAtTheCopiesAndOuterOnesStay) {
    Testing::TestWorld t;
    SceneObject* outside = t.world.CreateObject("Outside");
    SceneObject* root = t.world.CreateObject("Root");
    SceneObject* child = t.world.CreateObject("Child", root);
    child->SetActive(false);
    child->Place().SetLocalPosition({0, 1, 0});
    auto* rr = root->Add<Recorder>();
    auto* cr = child->Add<Recorder>();
    rr->tag = "root";
    rr->peer = cr;
    rr->other = outside;
    // One target inside the tree and one outside it in the same list, so each element has to be
    // decided on its own.
    rr->list = {Handle<SceneObject>(child), Handle<SceneObject>(outside)};
    rr->runtimeState = 7;
    // Together with rr->peer this closes a cycle, so the references must come out right whichever
    // component is copied first.
    cr->peer = rr;
    cr->SetEnabled(false);

    SceneObject* parent = t.world.CreateObject("Parent");
    parent->Place().SetLocalPosition({5, 0, 0});
    SceneObject* copy = t.world.Instantiate(*root, parent);

    ASSERT_NE(copy, root);
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_EQ(copy->Name(), "Root");
    SceneObject* copyChild = copy->FindChild("Child");
    ASSERT_NE(copyChild, nullptr);
    EXPECT_FALSE(copyChild->ActiveSelf());
    EXPECT_EQ(copyChild->Place().LocalPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(copy->Place().Position(), Vec3(5, 0, 0)) << "the local placement is kept under the new parent";

    auto* crr = copy->Get<Recorder>();
    auto* ccr = copyChild->Get<Recorder>();
    EXPECT_EQ(crr->tag, "root");
    EXPECT_EQ(crr->peer.Get(), ccr);
    EXPECT_EQ(ccr->peer.Get(), crr);
    EXPECT_EQ(crr->other.Get(), outside);
    ASSERT_EQ(crr->list.size(), 2u);
    EXPECT_EQ(crr->list[0].Get(), copyChild);
    EXPECT_EQ(crr->list[1].Get(), outside);
    EXPECT_FALSE(ccr->Enabled());
    // Recorder::Fields leaves runtimeState out, so the copy has the initial 0 and not the 7 set
    // above.
    EXPECT_EQ(crr->runtimeState, 0) << "only scene data is copied";
    EXPECT_TRUE(crr->IsLive());
}

} // namespace
