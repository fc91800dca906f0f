/*
 * Fires a PaintSpray at panels and checks what its rays paint. A helper places the spray and its
 * brush at the origin, each case puts a panel somewhere and may change the setup, and a few steps
 * later the panel's texture is examined. Further tests check that the spray stays in its cone and
 * repeats itself for equal seeds, and that a scene file can route paint through a separate
 * collider.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/paint/ChannelCounter.h"
#include "platform/paint/PaintSpray.h"
#include "platform/physics/BoxCollider.h"
#include "tests/harness/TestWorld.h"
#include "tests/platform/paint/PaintFixture.h"

using namespace Platform;
using Testing::Panel;
using Testing::RedTexels;

namespace {

/// A spray at the origin looking along +Z, with a red brush on the same object.
PaintSpray* MakeSpray(World& world) {
    SceneObject* o = world.CreateObject("Spray");
    auto* brush = o->Add<SphereBrush>();
    brush->color = Color::Red();
    brush->radius = 0.1f;
    auto* spray = o->Add<PaintSpray>();
    spray->firing = true;
    spray->coneAngle = 10;
    spray->length = 20;
    return spray;
}

struct SprayCase {
    const char* name;
    Vec3 plane;
    // May be null when the case changes nothing, so it is tested before the call.
    std::function<void(World&, PaintSpray&, Panel&)> setup;
    bool painted;
};

class Spraying : public ::testing::TestWithParam<SprayCase> {};

TEST_P(Spraying, PaintsThePaintCollidersItsConeReaches) {
    const SprayCase& c = GetParam();
    Testing::TestWorld t;
    PaintSpray* spray = MakeSpray(t.world);
    Panel target = Testing::MakePanel(t.world, "Target", c.plane, 2, 64);
    // Runs once spray and panel exist but before the first step, so no paint can land under the
    // unchanged settings.
    if (c.setup) c.setup(t.world, *spray, target);
    t.Step(3);
    EXPECT_EQ(RedTexels(*target.paint->PaintTexture()) > 0, c.painted);
    // The spray's own report has to agree with the texture: rays that hit nothing paintable must
    // not count as painted hits.
    EXPECT_EQ(spray->LastPaintedHits() > 0, c.painted);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paint, Spraying, ::testing::Values(
    SprayCase{"plane_in_front", {0, 0, 5}, nullptr, true},
    SprayCase{"plane_behind", {0, 0, -5}, nullptr, false},
    // The cone is 5 × tan 10° ≈ 0.88 wide at the plane; the plane starts at x = 5.
    SprayCase{"plane_beside_the_cone", {6, 0, 5}, nullptr, false},
    SprayCase{"plane_beyond_its_length", {0, 0, 25}, nullptr, false},
    SprayCase{"layer_masked_out", {0, 0, 5},
              [](World&, PaintSpray& s, Panel& p) { p.object->SetLayer(3); s.layerMask = ~(1 << 3); }, false},
    SprayCase{"not_firing", {0, 0, 5}, [](World&, PaintSpray& s, Panel&) { s.SetFiring(false); }, false},
    SprayCase{"fires_while_its_emitter_plays", {0, 0, 5},
              [](World&, PaintSpray& s, Panel&) {
                  // Switched off first, so any paint in this case is owed to the playing emitter.
                  s.SetFiring(false);
                  auto* jet = s.Owner().Add<ParticleEmitter>();
                  s.emitter = jet;
                  jet->Play();
              }, true},
    SprayCase{"behind_a_collider_that_takes_no_paint", {0, 0, 5},
              [](World& w, PaintSpray&, Panel&) {
                  // At z 2 the cone is only about 0.35 wide to each side, so a wall reaching 2 to
                  // each side stops all rays.
                  SceneObject* wall = w.CreateObject("Wall");
                  wall->Place().SetPosition({0, 0, 2});
                  wall->Add<BoxCollider>()->size = {4, 4, 0.1f};
              }, false},
    SprayCase{"collider_switched_off", {0, 0, 5},
              [](World&, PaintSpray&, Panel& p) { p.collider->SetEnabled(false); }, false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

/// Fires for `frames` frames at a wide plane and returns its paint texture.
std::vector<std::uint8_t> SprayWall(std::uint64_t seed, int frames, float* farthest) {
    // Each call has a world of its own, so two runs share nothing but the seed.
    Testing::TestWorld t(Testing::QuietOptions(seed));
    PaintSpray* spray = MakeSpray(t.world);
    spray->Owner().Get<SphereBrush>()->radius = 0.3f;
    Panel wall = Testing::MakePanel(t.world, "Wall", {0, 0, 5}, 20, 128);
    t.Step(frames);
    const Texture& tex = *wall.paint->PaintTexture();
    *farthest = 0;
    for (int y = 0; y < tex.Height(); ++y)
        for (int x = 0; x < tex.Width(); ++x) {
            Vec3 p;
            // The paint test comes first, so positions are looked up for red texels only. The wall
            // is centred on the spray's axis, which makes the length of (x, y) the distance from
            // that axis.
            if (tex.Pixel(x, y).g < 128 && wall.paint->SurfacePoint(x, y, p))
                *farthest = std::max(*farthest, std::hypot(p.x, p.y));
        }
    const auto data = tex.Data();
    // Copied out, because the texture belongs to the world that ends with this function.
    return {data.begin(), data.end()};
}

TEST(Spray, FillsItsConeAndRepeatsItselfForTheSameSeed) {
    float farthest = 0, again = 0;
    const auto first = SprayWall(7, 10, &farthest);
    // Rays reach 5 × tan 10° ≈ 0.88 off the axis; the brush adds its radius.
    EXPECT_LE(farthest, 0.882f + 0.3f);
    // The lower bound catches rays bunched at the centre, which the upper bound alone would let
    // through.
    EXPECT_GT(farthest, 0.6f) << "the rays should spread over the cone";
    EXPECT_EQ(SprayWall(7, 10, &again), first);
}

TEST(SprayScene, PaintsABodyThroughTheColliderItNamesAndReportsBadSettings) {
    Testing::TestWorld t;
    // The body takes paint through a separate collider object, as the spray view's collider sets do.
    ASSERT_TRUE(t.LoadScene("S", R"({"objects": [
      {"name": "Spray", "id": 1, "components": [
        {"type": "SphereBrush", "color": [1, 0, 0, 1], "radius": 0.2},
        {"type": "PaintSpray", "firing": true, "rayCount": 4, "coneAngle": 5, "length": 20}]},
      {"name": "Body", "id": 2, "position": [0, 0, 5], "components": [
        {"type": "MeshRenderer", "mesh": {"shape": "Quad", "size": [2, 2, 0]}},
        {"type": "Paintable", "width": 32, "height": 32, "colliders": [3]},
        {"type": "ChannelCounter"}]},
      {"name": "BodyCollider", "id": 3, "position": [0, 0, 5.01], "components": [
        {"type": "BoxCollider", "size": [2, 2, 0.02]}]},
      {"name": "Broken", "components": [{"type": "PaintSpray", "firing": true, "rayCount": 0, "coneAngle": 120}]}
    ]})"));
    // The collider box is 0.02 deep around z 5.01, so its front face lies at z 5, in the plane of
    // the body's quad, and hits on it fall on the painted surface.
    auto* counter = t.FindComponent<ChannelCounter>("Body");
    t.Step();
    EXPECT_EQ(counter->Green(), 32 * 32);
    // Twice the counter's default interval of 0.5 s, so the paint is sure to reach the counts.
    t.StepSeconds(1);
    EXPECT_LT(counter->Green(), 32 * 32) << "the sprayed spot lost its green";
    EXPECT_EQ(counter->Red(), 32 * 32);

    EXPECT_TRUE(t.Logged("PaintSpray on 'Broken': rayCount 0 is outside 1..256; using 1"));
    EXPECT_TRUE(t.Logged("PaintSpray on 'Broken': coneAngle 120 is outside 0..89; using 89"));
    EXPECT_TRUE(t.Logged("PaintSpray on 'Broken': no SphereBrush set or on the object; it paints nothing"));
}

} // namespace
