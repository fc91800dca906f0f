/*
 * Checks how the texels of a paint texture map to points on the object's mesh. The tests build one
 * object in a fresh TestWorld, size its Paintable's texture where that matters, and compare
 * SurfacePoint with coordinates that can be worked out by hand. Apart from the test without a
 * mesh, they query straight after setup with no frame in between, so the map has to be right on
 * demand. SurfacePoint returns false where a texel has no surface, and callers must check that
 * before using the point.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/Primitives.h"
#include "tests/harness/TestWorld.h"
#include "tests/platform/paint/PaintFixture.h"

using namespace Platform;

namespace {

constexpr float EPS = 1e-4f;

void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, EPS) << what;
    EXPECT_NEAR(actual.y, expected.y, EPS) << what;
    EXPECT_NEAR(actual.z, expected.z, EPS) << what;
}

struct CornerCase {
    const char* name;
    MeshDesc mesh;
    Vec3 position;
    Vec3 rotation;
    float scale;
    /// World points of the centres of texel (0, 0) and of the last texel, at UV ≈ (0, 0) and (1, 1).
    Vec3 first;
    Vec3 last;
};

class Corners : public ::testing::TestWithParam<CornerCase> {};

// An 8 × 8 texture over a 2 × 2 flat shape: texel centres sit 1/8 of a unit in from each corner.
TEST_P(Corners, TexelCentresMapToTheirSurfacePointsAtTheCurrentPlacement) {
    const CornerCase& c = GetParam();
    Testing::TestWorld t;
    SceneObject* o = t.world.CreateObject("Flat");
    o->Add<MeshRenderer>()->SetMesh(c.mesh);
    auto* paint = o->Add<Paintable>();
    paint->width = paint->height = 8;
    EXPECT_EQ(paint->SurfaceTexelCount(), 64u) << "a full-texture chart covers every texel";

    // Built before the object moves: the map is local and the placement is applied when asked.
    o->Place().SetPosition(c.position);
    o->Place().SetEulerAngles(c.rotation);
    o->Place().SetLocalScale(Vec3(c.scale));
    Vec3 p;
    ASSERT_TRUE(paint->SurfacePoint(0, 0, p));
    // For QuadPlaced the local centre (-0.875, -0.875, 0) doubles to (-1.75, -1.75, 0), the half
    // turn makes it (1.75, -1.75, 0), and the move to (10, 0, 3) gives (11.75, -1.75, 3).
    ExpectNear(p, c.first, "texel (0, 0)");
    ASSERT_TRUE(paint->SurfacePoint(7, 7, p));
    ExpectNear(p, c.last, "texel (7, 7)");
    EXPECT_FALSE(paint->SurfacePoint(8, 0, p)) << "outside the texture";
    EXPECT_FALSE(paint->SurfacePoint(0, -1, p)) << "outside the texture";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paint, Corners, ::testing::Values(
    CornerCase{"Quad", MeshDesc::Shape(MeshShape::Quad, {2, 2, 0}), {0, 0, 0}, {0, 0, 0}, 1,
               {-0.875f, -0.875f, 0}, {0.875f, 0.875f, 0}},
    CornerCase{"Plane", MeshDesc::Shape(MeshShape::Plane, {2, 1, 2}), {0, 0, 0}, {0, 0, 0}, 1,
               {-0.875f, 0, -0.875f}, {0.875f, 0, 0.875f}},
    // Scaled by 2, turned half a turn about +Y (x and z flip), then moved.
    CornerCase{"QuadPlaced", MeshDesc::Shape(MeshShape::Quad, {2, 2, 0}), {10, 0, 3}, {0, 180, 0}, 2,
               {11.75f, -1.75f, 3}, {8.25f, 1.75f, 3}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(TexelSurface, BoxTexelsLieOnItsSixFaces) {
    Testing::TestWorld t;
    SceneObject* o = t.world.CreateObject("Box");
    o->Add<MeshRenderer>()->SetMesh(MeshDesc::Shape(MeshShape::Box, {1, 1, 1}));
    auto* paint = o->Add<Paintable>();
    paint->width = paint->height = 96;
    int on = 0;
    int perFace[6] = {};
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            Vec3 p;
            // Texels that no face of the box covers have no surface point; they are skipped here
            // and must be left out of SurfaceTexelCount too.
            if (!paint->SurfacePoint(x, y, p)) continue;
            ++on;
            const Vec3 a = glm::abs(p);
            // A point lies on the surface of this unit cube exactly when its largest absolute
            // coordinate is 0.5.
            const float outer = std::max({a.x, a.y, a.z});
            ASSERT_NEAR(outer, 0.5f, EPS) << "texel " << x << ", " << y << " is not on a face";
            // The exact comparison works because outer is a copy of one of the three values; on a
            // tie the lower axis wins.
            const int axis = a.x == outer ? 0 : (a.y == outer ? 1 : 2);
            // Two slots per axis, positive side first: a point on the -Y face has axis 1 and goes
            // to slot 3.
            ++perFace[axis * 2 + (p[axis] > 0 ? 0 : 1)];
        }
    EXPECT_EQ(static_cast<std::size_t>(on), paint->SurfaceTexelCount());
    // An even split would give a face 9216 / 6 = 1536 texels; more than half of that, 768, is
    // required, which leaves room for gaps.
    for (int f = 0; f < 6; ++f) EXPECT_GT(perFace[f], 96 * 96 / 6 / 2) << "face " << f;
}

TEST(TexelSurface, FollowsTheRenderersMeshWhenItChanges) {
    Testing::TestWorld t;
    SceneObject* o = t.world.CreateObject("Flat");
    auto* renderer = o->Add<MeshRenderer>();
    renderer->SetMesh(MeshDesc::Shape(MeshShape::Quad, {2, 2, 0}));
    auto* paint = o->Add<Paintable>();
    paint->width = paint->height = 8;
    Vec3 p;
    ASSERT_TRUE(paint->SurfacePoint(0, 0, p));
    ExpectNear(p, {-0.875f, -0.875f, 0}, "before");
    renderer->SetMesh(MeshDesc::Shape(MeshShape::Quad, {4, 4, 0}));
    ASSERT_TRUE(paint->SurfacePoint(0, 0, p));
    // Eight texels across 4 units are 0.5 wide, so the first centre is 0.25 in from the edge at
    // -2.
    ExpectNear(p, {-1.75f, -1.75f, 0}, "after");
}

TEST(TexelSurface, AnObjectWithoutAMeshIsReportedAndTakesNoPaint) {
    Testing::TestWorld t;
    SceneObject* o = t.world.CreateObject("Bare");
    auto* paint = o->Add<Paintable>();
    t.Step();
    EXPECT_TRUE(t.Logged("Paintable on 'Bare': no MeshRenderer with a mesh"));
    ASSERT_NE(paint->PaintTexture(), nullptr) << "the texture still exists for counters";
    Vec3 p;
    EXPECT_FALSE(paint->SurfacePoint(0, 0, p));
    // A radius of 10 around the object's origin rules out distance as the reason for the refusal.
    EXPECT_FALSE(paint->PaintSphere({0, 0, 0}, 10, 1, 1, Color::Red()));
}

} // namespace
