#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/paint/SphereBrush.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Material.h"
#include "tests/harness/TestWorld.h"
#include "tests/platform/paint/PaintFixture.h"

using namespace Platform;
using Testing::Panel;
using Testing::RedTexels;

namespace {

RaycastHit HitOn(Collider& collider, Vec3 point, Vec3 normal = {0, 0, 0}) {
    RaycastHit hit;
    hit.point = point;
    hit.normal = normal;
    hit.collider = &collider;
    return hit;
}

class Brush : public ::testing::Test {
protected:
    void SetUp() override {
        panel = Testing::MakePanel(t.world, "Panel", {0, 0, 0}, 1, 32);
        brush = t.world.CreateObject("Brush")->Add<SphereBrush>();
        brush->color = Color::Red();
        brush->radius = 0.25f;
        brush->hardness = 1;
    }
    const Texture& Paint() { return *panel.paint->PaintTexture(); }

    Testing::TestWorld t;
    Panel panel;
    SphereBrush* brush = nullptr;
};

TEST_F(Brush, ColoursTheTexelsWithinTheRadiusAndBumpsTheVersionOnlyWhenSomethingChanges) {
    const std::uint64_t before = Paint().Version();
    ASSERT_TRUE(brush->PaintAt(HitOn(*panel.collider, {0, 0, 0})));
    EXPECT_EQ(Paint().Version(), before + 1) << "one bump per stamp";
    // Texel centres are 1/32 apart: those within 0.25 of the centre form a disc of about π × 8² texels.
    EXPECT_NEAR(RedTexels(Paint()), 3.14159f * 64, 12);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            Vec3 p;
            ASSERT_TRUE(panel.paint->SurfacePoint(x, y, p));
            const bool inside = glm::length(p) <= 0.25f;
            EXPECT_EQ(Paint().Pixel(x, y), (inside ? Rgba8{255, 0, 0, 255} : Rgba8{255, 255, 255, 255}))
                << "texel " << x << ", " << y;
        }

    const std::uint64_t painted = Paint().Version();
    EXPECT_FALSE(brush->PaintAt(HitOn(*panel.collider, {0, 0, 0}))) << "red over red changes nothing";
    EXPECT_EQ(Paint().Version(), painted);
}

TEST_F(Brush, SoftEdgesAndOpacityBlendTowardsTheColour) {
    brush->hardness = 0;
    brush->radius = 0.5f;
    ASSERT_TRUE(brush->PaintAt(HitOn(*panel.collider, {-0.5f, -0.5f, 0})));
    // Texel (0, 0) is √2 / 64 from the centre: weight 1 − d / 0.5, so green keeps 255 × d / 0.5.
    EXPECT_NEAR(Paint().Pixel(0, 0).g, 255 * (std::sqrt(2.0f) / 64 / 0.5f), 1.0f);
    // Texel (7, 0) is 0.235 away: about half way.
    const float d = std::hypot(7.5f / 32, 0.5f / 32);
    EXPECT_NEAR(Paint().Pixel(7, 0).g, 255 * (d / 0.5f), 1.0f);
    EXPECT_EQ(Paint().Pixel(0, 0).r, 255);

    panel.paint->ResetPaint();
    brush->hardness = 1;
    brush->opacity = 0.25f;
    ASSERT_TRUE(brush->PaintAt(HitOn(*panel.collider, {0, 0, 0})));
    EXPECT_EQ(Paint().Pixel(16, 16), (Rgba8{255, 191, 191, 255}))
        << "a quarter of the way: 255 × 0.25 = 63.75 rounds to 64";
}

TEST_F(Brush, PaintsAtTheCurrentPlacementOfTheBody) {
    panel.object->Place().SetPosition({5, 2, 0});
    panel.object->Place().SetEulerAngles({0, 180, 0});
    // The world point of texel (3, 28) after the move.
    Vec3 target;
    ASSERT_TRUE(panel.paint->SurfacePoint(3, 28, target));
    EXPECT_NEAR(target.x, 5 + (0.5f - 3.5f / 32), 1e-4f);
    brush->radius = 0.02f;
    ASSERT_TRUE(brush->PaintAt(HitOn(*panel.collider, target)));
    EXPECT_EQ(RedTexels(Paint()), 1);
    EXPECT_EQ(Paint().Pixel(3, 28).g, 0);
}

TEST(PaintTexture, IsShownByTheRenderersOwnCopyOfItsMaterial) {
    Testing::TestWorld t;
    SceneObject* o = t.world.CreateObject("Body");
    o->SetActive(false);
    auto* renderer = o->Add<MeshRenderer>();
    renderer->SetMesh(MeshDesc::Shape(MeshShape::Quad, {1, 1, 0}));
    const auto shared = std::make_shared<Material>("Body_Red");
    renderer->SetSharedMaterials({shared});
    auto* paint = o->Add<Paintable>();
    paint->color = Color::Blue();
    o->SetActive(true);
    t.Step();
    ASSERT_TRUE(renderer->IsInstance(0));
    EXPECT_EQ(renderer->MaterialInstance(0)->MainTexture(), paint->PaintTexture());
    EXPECT_EQ(shared->MainTexture(), nullptr) << "other bodies sharing the material keep theirs";
    EXPECT_EQ(paint->PaintTexture()->Pixel(0, 0), (Rgba8{0, 0, 255, 255})) << "the starting colour";

    // A renderer without materials gets one to carry the texture.
    Panel bare = Testing::MakePanel(t.world, "Bare", {0, 0, 0});
    t.Step();
    ASSERT_NE(bare.object->Get<MeshRenderer>()->SharedMaterial(0), nullptr);
    EXPECT_EQ(bare.object->Get<MeshRenderer>()->SharedMaterial(0)->MainTexture(), bare.paint->PaintTexture());
}

// The panel faces −Z: a spray arriving from that side paints it, one landing on the far side of a thin piece
// does not colour the near side through it; a hit without a normal paints whatever lies within the radius.
TEST_F(Brush, PaintsOnlyTheSideTheHitFaces) {
    struct Case {
        Vec3 normal;
        bool paints;
    };
    for (const Case c : {Case{{0, 0, -1}, true}, Case{{0.6f, 0, -0.8f}, true}, Case{{0, 0, 1}, false},
                         Case{{1, 0, 0}, false}, Case{{0, 0, 0}, true}}) {
        panel.paint->ResetPaint();
        EXPECT_EQ(brush->PaintAt(HitOn(*panel.collider, {0, 0, 0}, c.normal)), c.paints)
            << c.normal.x << ", " << c.normal.y << ", " << c.normal.z;
        EXPECT_EQ(RedTexels(Paint()) > 0, c.paints);
    }
}

// A part beside the panel takes paint through the panel's collider: it is sprayed all round, whichever way
// the panel's face turns, while the panel itself keeps the facing rule.
TEST_F(Brush, APaintableFedByAnotherCollidersHitIgnoresTheFacing) {
    Panel part = Testing::MakePanel(t.world, "Part", {0, 0, 0.01f}, 1, 32);
    part.paint->colliders = {panel.collider};
    ASSERT_TRUE(brush->PaintAt(HitOn(*panel.collider, {0, 0, 0}, {0, 0, 1})));
    EXPECT_EQ(RedTexels(Paint()), 0) << "the hit faces away from the panel";
    EXPECT_GT(RedTexels(*part.paint->PaintTexture()), 0);
}

struct RefusedCase {
    const char* what;
    std::function<void(Panel& target, Panel& other, SphereBrush& brush)> change;
    /// Which panel's collider the hit names.
    bool hitOther;
    bool paints;
};

class WhoTakesPaint : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(WhoTakesPaint, OnlyPaintablesWhoseLiveColliderWasHit) {
    const RefusedCase& c = GetParam();
    Testing::TestWorld t;
    Panel target = Testing::MakePanel(t.world, "Target", {0, 0, 0});
    // A second panel in the same place: its texels lie within the radius too.
    Panel other = Testing::MakePanel(t.world, "Other", {0, 0, 0});
    auto* brush = t.world.CreateObject("Brush")->Add<SphereBrush>();
    brush->color = Color::Red();
    brush->radius = 0.3f;
    c.change(target, other, *brush);
    RaycastHit hit = HitOn(c.hitOther ? *other.collider : *target.collider, {0, 0, 0});
    brush->PaintAt(hit);
    EXPECT_EQ(RedTexels(*target.paint->PaintTexture()) > 0, c.paints);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paint, WhoTakesPaint, ::testing::Values(
    RefusedCase{"own_collider", [](Panel&, Panel&, SphereBrush&) {}, false, true},
    RefusedCase{"another_objects_collider", [](Panel&, Panel&, SphereBrush&) {}, true, false},
    RefusedCase{"disabled_collider", [](Panel& p, Panel&, SphereBrush&) { p.collider->SetEnabled(false); }, false,
                false},
    RefusedCase{"disabled_paintable", [](Panel& p, Panel&, SphereBrush&) { p.paint->SetEnabled(false); }, false,
                false},
    RefusedCase{"disabled_brush", [](Panel&, Panel&, SphereBrush& b) { b.SetEnabled(false); }, false, false},
    RefusedCase{"listed_collider_elsewhere",
                [](Panel& p, Panel& o, SphereBrush&) { p.paint->colliders = {o.collider}; }, true, true},
    RefusedCase{"own_collider_not_in_the_list",
                [](Panel& p, Panel& o, SphereBrush&) { p.paint->colliders = {o.collider}; }, false, false}),
    [](const auto& info) { return std::string(info.param.what); });
// clang-format on

} // namespace
