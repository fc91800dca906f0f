/*
 * Checks that tweens on a renderer's material instance reach their end values, leave the shared
 * material alone and stop when their owner is destroyed. Time passes only through stepping the
 * world, so each test starts a tween, steps, and then reads the material or the callback flag.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTweens.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

struct RenderTweens : ::testing::Test {
    Testing::TestWorld t;
    std::shared_ptr<Material> shared = std::make_shared<Material>("Part");
    MeshRenderer* r = nullptr;
    void SetUp() override {
        shared->SetMainColor({1, 1, 1, 1});
        shared->SetColor("_RimColor", Color::Black());
        r = t.world.CreateObject("Part")->Add<MeshRenderer>();
        r->SetSharedMaterials({shared});
    }
};

TEST_F(RenderTweens, AColourPropertyOfAnInstanceReachesItsEndAndLeavesTheSharedOneAlone) {
    auto mine = r->MaterialInstance(0);
    bool completed = false;
    TweenMaterialColor(*r, mine, "_RimColor", {3, 0, 0, 3}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        completed = true;
    });
    TweenMaterialAlpha(*r, mine, 0.25f, 0.5f).SetEase(Ease::Linear);
    t.StepSeconds(0.25f);
    // The red value climbs by 3 in 0.5 s, or 6 per second, so the tolerance of 0.11 allows about
    // 0.018 s of difference in where the steps fall.
    EXPECT_NEAR(mine->GetColor("_RimColor").r, 1.5f, 0.11f) << "colours are not clamped: a flash may go past 1";
    // Brings the total to 0.55 s, past the end at 0.5 s; the values must then be exactly the
    // targets, without overshoot.
    t.StepSeconds(0.3f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(mine->GetColor("_RimColor"), (Color{3, 0, 0, 3}));
    EXPECT_EQ(mine->MainColor(), (Color{1, 1, 1, 0.25f}));
    EXPECT_EQ(shared->GetColor("_RimColor"), Color::Black());
    EXPECT_EQ(shared->MainColor(), Color::White());
}

TEST_F(RenderTweens, EndWithTheirOwner) {
    bool killed = false;
    // Lasts a full second, so it is still running when its owner goes.
    TweenMaterialFloat(*r, r->MaterialInstance(0), "_UseRim", 1, 1.0f).OnKill([&] { killed = true; });
    t.Step();
    t.world.Destroy(&r->Owner());
    t.Step();
    t.Step();
    EXPECT_TRUE(killed);
}

} // namespace
