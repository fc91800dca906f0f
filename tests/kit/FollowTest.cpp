/*
 * Checks how a chain of followers trails a leader along the path the leader has recorded. The
 * fixture links five followers to a controller, walks the leader along x and expects each follower
 * at the leader's x minus its place in the chain times the spacing. Additions, removals and odd
 * spacings are tested as changes to that rule, and the last test lets followers join from scene
 * data on their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/FollowController.h"
#include "kit/Follower.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::FollowController;
using Orin::Follower;
using Orin::IFollower;

namespace {

struct Chain : ::testing::Test {
    Testing::TestWorld t;
    FollowController* controller = nullptr;
    std::vector<Follower*> followers;

    void SetUp() override {
        controller = t.world.CreateObject("Leader")->Add<FollowController>();
        for (int i = 0; i < 5; ++i) Link();
    }
    // The fixture's own list keeps its order and entries, so an index names the same follower even
    // after the controller has dropped it.
    Follower* Link() {
        auto* f = t.world.CreateObject("F" + std::to_string(followers.size()))->Add<Follower>();
        followers.push_back(f);
        controller->Add(*f);
        return f;
    }
    /// Moves the leader along x by `step` per frame.
    void Walk(int frames, float step = 0.25f) {
        for (int i = 0; i < frames; ++i) {
            Placement& p = controller->Place();
            // Steps of 0.25 add up without rounding, so 40 frames end at exactly 10.
            p.SetLocalPosition(p.LocalPosition() + Vec3{step, 0, 0});
            t.Step();
        }
    }
    float X(const Follower* f) const { return f->Place().LocalPosition().x; }
    float LeaderX() const { return controller->Place().LocalPosition().x; }
};

TEST_F(Chain, OnAStraightPathFollowersSitOneSpacingApart) {
    Walk(40);
    ASSERT_FLOAT_EQ(LeaderX(), 10);
    // A spacing of 1 puts them at 9, 8, 7, 6 and 5. At 0.25 per frame these five units are 20
    // steps, or 21 points, which is the limit below.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(X(followers[static_cast<std::size_t>(i)]), 10.0f - (i + 1)) << i;
    // The path is trimmed to about five spacings.
    EXPECT_LE(controller->recordPoints.size(), 21u);
    EXPECT_EQ(controller->recordPoints.size(), controller->recordDistances.size());
}

TEST_F(Chain, FollowersBeyondTheEndOfTheShortPathWaitOnItsOldestPoint) {
    Walk(6);
    // The leader stands at 1.5, so the first follower is at 0.5. The second would be at −0.5,
    // before the path begins, and stays at 0.
    const float expected[] = {0.5f, 0, 0, 0, 0};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(X(followers[static_cast<std::size_t>(i)]), expected[i]) << i;
}

TEST_F(Chain, TheSpacingFollowsTheField) {
    controller->eachDistance = 0.5f;
    Walk(40);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(X(followers[static_cast<std::size_t>(i)]), 10.0f - 0.5f * (i + 1));
}

TEST_F(Chain, ASixthAddDropsTheFirstFollower) {
    Follower* first = followers[0];
    Follower* sixth = Link();
    // The chain holds five at most, and the place freed at the front moves the others up by one.
    const std::vector<IFollower*> list = controller->FollowerList();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list.front(), followers[1]);
    EXPECT_EQ(list.back(), sixth);
    Walk(40);
    EXPECT_FLOAT_EQ(X(followers[1]), 9) << "the old second is now the first";
    EXPECT_FLOAT_EQ(X(sixth), 5);
    EXPECT_FLOAT_EQ(X(first), 0) << "dropped, no longer moved";
}

TEST_F(Chain, AStillLeaderChangesNothing) {
    Walk(40);
    const auto points = controller->recordPoints;
    // Put off the path on purpose: followers are placed when the leader moves, so this position
    // must survive ten still frames.
    followers[2]->Place().SetLocalPosition({0, 3, 0});
    t.Step(10);
    EXPECT_EQ(controller->recordPoints, points);
    EXPECT_EQ(followers[2]->Place().LocalPosition(), Vec3(0, 3, 0));
    Walk(1);
    // The leader is at 10.25 and this is the third follower, so it returns to 10.25 − 3.
    EXPECT_FLOAT_EQ(X(followers[2]), 7.25f);
}

TEST_F(Chain, RemovingFromEitherEnd) {
    EXPECT_EQ(controller->RemoveHead(), followers[0]);
    EXPECT_EQ(controller->RemoveTail(), followers[4]);
    ASSERT_EQ(controller->FollowerList().size(), 3u);
    EXPECT_EQ(controller->FollowerList().front(), followers[1]);
    // These three calls empty the chain, after which a removal from either end gives null.
    for (int i = 0; i < 3; ++i) controller->RemoveHead();
    EXPECT_EQ(controller->RemoveHead(), nullptr);
    EXPECT_EQ(controller->RemoveTail(), nullptr);
    EXPECT_TRUE(t.Logged("FollowController.RemoveTail on 'Leader': the chain is empty"));
}

TEST_F(Chain, ADestroyedFollowerLeavesTheChainAndTheRestCloseUp) {
    // The pointer in followers[1] must not be used after the step; the tests below read the
    // others.
    t.world.Destroy(&followers[1]->Owner());
    t.Step();
    ASSERT_EQ(controller->FollowerList().size(), 4u);
    Walk(40);
    EXPECT_FLOAT_EQ(X(followers[2]), 8);
    EXPECT_FLOAT_EQ(X(followers[4]), 6);
}

TEST_F(Chain, AJumpLongerThanThePathKeepsTheChainWorking) {
    Walk(10);
    // The leader jumps from 2.5 to 102.5. Right after that the followers need only lie between the
    // start and the leader; 40 more frames restore the exact spacing.
    Walk(1, 100);
    EXPECT_FALSE(controller->recordPoints.empty());
    for (const Follower* f : followers) {
        EXPECT_GE(X(f), 0);
        EXPECT_LE(X(f), LeaderX());
    }
    Walk(40);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(X(followers[static_cast<std::size_t>(i)]), LeaderX() - (i + 1)) << i;
}

TEST_F(Chain, ANegativeSpacingIsReportedAndClosesTheChainUp) {
    controller->eachDistance = -1;
    Walk(5);
    for (const Follower* f : followers) EXPECT_FLOAT_EQ(X(f), LeaderX());
    // Five frames meet the bad spacing, yet it is logged once.
    EXPECT_EQ(t.LogCount("FollowController on 'Leader': eachDistance -1 is no distance"), 1u);
}

TEST(FollowerAttach, JoinsTheFirstControllerOfTheSceneInCreationOrder) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("S", R"({"objects": [
      {"name": "Leader", "components": [{"type": "FollowController", "eachDistance": 2}]},
      {"name": "A", "components": [{"type": "Follower", "autoAttachTo1stController": true}]},
      {"name": "B", "components": [{"type": "Follower", "autoAttachTo1stController": true}]},
      {"name": "Loose", "components": [{"type": "Follower"}]}]})"));
    auto* controller = t.FindComponent<FollowController>("Leader");
    const std::vector<IFollower*> list = controller->FollowerList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], t.FindComponent<Follower>("A"));
    EXPECT_EQ(list[1], t.FindComponent<Follower>("B"));
    ASSERT_EQ(controller->recordPoints.size(), 1u) << "the starting point, recorded at creation";
    EXPECT_EQ(controller->recordDistances, std::vector<float>{0});

    // The controller of the first scene must not be found from the second.
    ASSERT_TRUE(t.LoadScene("T", R"({"objects": [
      {"name": "A", "components": [{"type": "Follower", "autoAttachTo1stController": true}]}]})"));
    EXPECT_TRUE(t.Logged("Follower on 'A': there is no follow controller in the scene to join"));
}

} // namespace
