/*
 * Checks the platform's mesh building, bounds and mesh lookup against numbers worked out by hand.
 * Shapes are requested through a world's MeshLibrary or built directly by Primitives, then tested
 * triangle by triangle for size, winding, normals and texture coverage. Broken vertex data goes to
 * Mesh::Make, which has to give back null and a reason. The bounds tests run from plain boxes up
 * to a renderer under a moved, turned and scaled parent. The last tests cover which mesh a
 * renderer ends up with, whether it comes from a description, a registered name or a copied
 * object.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

constexpr float EPS = 1e-4f;

void ExpectVecNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, EPS) << what;
    EXPECT_NEAR(a.y, b.y, EPS) << what;
    EXPECT_NEAR(a.z, b.z, EPS) << what;
}

// One shape with its exact triangle count and bounds. The counts follow from the segments: a
// cylinder of 8 has two triangles per segment on the side and one on each cap, 4 × 8 = 32.
struct MakerCase {
    const char* name;
    MeshDesc desc;
    std::size_t triangles;
    // The bounds are those of the real vertices, so they need not be symmetric. A ball of three
    // segments has corners at 0°, 120° and 240°: x runs from 0.5 × cos 120° = −0.25 to 0.5, and z
    // reaches 0.5 × sin 120° = 0.433 either way.
    Vec3 min;
    Vec3 max;
};

class Makers : public ::testing::TestWithParam<MakerCase> {};

TEST_P(Makers, BuildClosedConsistentMeshesWithUnitNormalsAndNonOverlappingUvs) {
    const MakerCase& c = GetParam();
    Testing::TestWorld t;
    const auto mesh = MeshLibrary::Of(t.world).Get(c.desc);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->TriangleCount(), c.triangles);
    ExpectVecNear(mesh->LocalBounds().Min(), c.min, "bounds min");
    ExpectVecNear(mesh->LocalBounds().Max(), c.max, "bounds max");

    for (std::size_t i = 0; i < mesh->VertexCount(); ++i) {
        EXPECT_NEAR(glm::length(mesh->Normals()[i]), 1.0f, EPS) << "vertex " << i;
        const Vec2 uv = mesh->Uvs()[i];
        EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1)
            << "vertex " << i << " uv " << uv.x << ", " << uv.y;
    }
    // Sum of the triangles' areas in UV space, where the whole texture has area 1.
    float uvArea = 0;
    const auto& idx = mesh->Indices();
    for (std::size_t k = 0; k < mesh->TriangleCount(); ++k) {
        const std::uint32_t a = idx[3 * k], b = idx[3 * k + 1], d = idx[3 * k + 2];
        const auto& p = mesh->Positions();
        // The cross product points to the side the winding faces, and its length is twice the
        // triangle's area. A collapsed triangle has no such direction, hence the ASSERT before the
        // winding check.
        const Vec3 face = glm::cross(p[b] - p[a], p[d] - p[a]);
        ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << k << " is degenerate";
        // On a curved surface the corner normals lean apart, so their sum stands for the
        // triangle's outward side. Only the sign of the dot product counts, which leaves the sum
        // free to stay unnormalised.
        const Vec3 n = mesh->Normals()[a] + mesh->Normals()[b] + mesh->Normals()[d];
        EXPECT_GT(glm::dot(face, n), 0) << "triangle " << k << " is wound against its normals";
        const Vec2 e1 = mesh->Uvs()[b] - mesh->Uvs()[a];
        const Vec2 e2 = mesh->Uvs()[d] - mesh->Uvs()[a];
        // The absolute value lets a mirrored chart add to the total instead of cancelling another
        // one.
        uvArea += std::fabs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
    }
    // Charts that overlapped (every box face over the whole texture) would add up to more than the texture.
    EXPECT_LE(uvArea, 1.0f + EPS);
    EXPECT_GE(uvArea, 0.5f - EPS) << "the texture should be mostly used";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Shapes, Makers, ::testing::Values(
    MakerCase{"Box", MeshDesc::Shape(MeshShape::Box, {2, 1, 4}), 12, {-1, -0.5f, -2}, {1, 0.5f, 2}},
    MakerCase{"Cylinder", MeshDesc::Shape(MeshShape::Cylinder, {1, 2, 1}, 8), 4 * 8, {-0.5f, -1, -0.5f},
              {0.5f, 1, 0.5f}},
    MakerCase{"CylinderDefault", MeshDesc::Shape(MeshShape::Cylinder), 4 * 24, {-0.5f, -0.5f, -0.5f},
              {0.5f, 0.5f, 0.5f}},
    MakerCase{"Sphere", MeshDesc::Shape(MeshShape::Sphere, {2, 2, 2}, 12), 2 * 12 * 5, {-1, -1, -1}, {1, 1, 1}},
    // One segment is raised to three: a prism-like ball of 3 × 2 cells.
    MakerCase{"SphereFewestSegments", MeshDesc::Shape(MeshShape::Sphere, {1, 1, 1}, 1), 2 * 3,
              {-0.25f, -0.5f, -0.4330127f}, {0.5f, 0.5f, 0.4330127f}},
    MakerCase{"Plane", MeshDesc::Shape(MeshShape::Plane, {4, 9, 2}, 3), 2 * 3 * 3, {-2, 0, -1}, {2, 0, 1}},
    MakerCase{"Quad", MeshDesc::Shape(MeshShape::Quad, {1, 2, 9}), 2, {-0.5f, -1, 0}, {0.5f, 1, 0}}),
    [](const auto& info) { return info.param.name; });
// clang-format on

TEST(Primitives, FlatShapesFaceWhereTheirNamesSay) {
    EXPECT_EQ(Primitives::Plane({1, 1}, 1)->Normals()[0], Vec3(0, 1, 0));
    EXPECT_EQ(Primitives::Quad({1, 1}, 1)->Normals()[0], Vec3(0, 0, -1)) << "a quad faces a camera looking along +Z";
}

// With radii (0.5, 1.5, 0.5), the point (0.354, 1.061, 0) divided by the squared radii gives
// (1.414, 0.471, 0), normalised (0.949, 0.316, 0). The unscaled sphere's normal there would be
// (0.707, 0.707, 0), so a maker that only stretches positions fails here.
TEST(Primitives, NormalsStayPerpendicularUnderAnUnevenSize) {
    // An ellipsoid's normal follows the gradient (x/a², y/b², z/c²), not the stretched unit normal.
    const Vec3 size{1, 3, 1};
    const auto mesh = Primitives::Sphere(size, 16);
    const Vec3 r = size * 0.5f;
    for (std::size_t i = 0; i < mesh->VertexCount(); ++i) {
        const Vec3 p = mesh->Positions()[i];
        const Vec3 expected = glm::normalize(p / (r * r));
        ExpectVecNear(mesh->Normals()[i], expected, "ellipsoid normal");
    }
}

// The reason is a fragment to be found in the error text, not the whole message.
struct BadMeshCase {
    const char* name;
    Mesh::Data data;
    const char* reason;
};

class BadMeshes : public ::testing::TestWithParam<BadMeshCase> {};

// A refusal has two parts, a null result and an error that carries both the mesh's name and the
// broken rule, so that a log line alone is enough to find the culprit.
TEST_P(BadMeshes, AreRefusedWithTheReason) {
    std::string error;
    EXPECT_EQ(Mesh::Make("Broken", GetParam().data, &error), nullptr);
    EXPECT_NE(error.find("mesh 'Broken'"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// A valid triangle to start from: its winding gives (0, 1, 0) × (1, 0, 0) = (0, 0, −1), in
// agreement with its normals.
const Mesh::Data kTriangle{
    {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}, {{0, 0}, {0, 1}, {1, 0}}, {0, 1, 2}};

// Works on a copy of kTriangle, so each case breaks one rule and leaves the others intact. The
// extra index 0, for instance, is in range and upsets only the multiple of three, while index 3 is
// the first one past the three vertices.
Mesh::Data With(std::function<void(Mesh::Data&)> change) {
    Mesh::Data d = kTriangle;
    change(d);
    return d;
}

INSTANTIATE_TEST_SUITE_P(
    Data, BadMeshes,
    ::testing::Values(BadMeshCase{"MissingNormal", With([](auto& d) { d.normals.pop_back(); }),
                                  "one normal per position"},
                      BadMeshCase{"MissingUv", With([](auto& d) { d.uvs.pop_back(); }), "one UV per position"},
                      BadMeshCase{"PartTriangle", With([](auto& d) { d.indices.push_back(0); }), "whole triangles"},
                      BadMeshCase{"IndexPastEnd", With([](auto& d) { d.indices[2] = 3; }), "index 3"}),
    [](const auto& info) { return info.param.name; });

// Bounds are a centre and half sizes. A quarter turn about Y takes +X to −Z, so the centre (1, 0,
// 0) lands on (0, 0, −1), and the half sizes in x and z swap places without picking up a sign.
TEST(Bounds, CarriedThroughARotationMoveTheirCentre) {
    const Bounds b{{1, 0, 0}, {1, 2, 3}};
    const Bounds r = b.Transformed(glm::mat4_cast(EulerDegrees({0, 90, 0})));
    ExpectVecNear(r.center, {0, 0, -1}, "centre");
    ExpectVecNear(r.extents, {3, 2, 1}, "extents");
}

// Occlusion checks ask whether a sight line passes through a piece's box; flat boxes (a wall, a sign) count.
TEST(Bounds, ASegmentCrossesTheBoxOnlyWhereItPassesThrough) {
    const Bounds box{{0, 0, 0}, {1, 1, 1}};
    const Bounds flat{{0, 0, 0}, {1, 1, 0}};
    struct Case {
        const char* what;
        // A reference to one of the two boxes above, which therefore have to be declared before
        // the table and outlive it.
        const Bounds& box;
        // Both ends matter: the segment that stops at x = −1.5 is half a unit short of the face at
        // −1, although the line it lies on would go through. Several segments do not move at all
        // along one or two axes, where a test that divides by the direction has nothing to divide
        // by.
        Vec3 from, to;
        bool crosses;
    } cases[] = {
        {"straight through", box, {-3, 0, 0}, {3, 0, 0}, true},
        {"stops short", box, {-3, 0, 0}, {-1.5f, 0, 0}, false},
        {"starts inside", box, {0, 0, 0}, {5, 5, 5}, true},
        {"passes beside", box, {-3, 2, 0}, {3, 2, 0}, false},
        {"along an axis outside it", box, {2, -3, 0}, {2, 3, 0}, false},
        {"diagonal through the middle", box, {-2, -2, -2}, {2, 2, 2}, true},
        {"through a flat box", flat, {0, 0, -3}, {0, 0, 3}, true},
        {"beside a flat box", flat, {2, 0, -3}, {2, 0, 3}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.box.CrossedBy(c.from, c.to), c.crosses) << c.what;
}

// Position, rotation and scale are given to the parent; centre and extents are what the child's
// renderer must then report in world space.
struct PlacementCase {
    const char* name;
    Vec3 position;
    Vec3 rotation;
    Vec3 scale;
    Vec3 center;
    Vec3 extents;
};

class WorldBounds : public ::testing::TestWithParam<PlacementCase> {};

// The child keeps its default local placement, so whatever moves its bounds comes from the parent.
// Scale applies before rotation: the box's half depth 2 stretched by 3 is 6, and the 90° turn then
// lays it along x. A scale of −2 in x still has to give a positive extent of 2.
TEST_P(WorldBounds, FollowThePlacementOfTheRendererAndItsParent) {
    Testing::TestWorld t;
    const PlacementCase& c = GetParam();
    SceneObject* parent = t.world.CreateObject("Parent");
    parent->Place().SetLocalPosition(c.position);
    parent->Place().SetLocalEulerAngles(c.rotation);
    parent->Place().SetLocalScale(c.scale);
    SceneObject* child = t.world.CreateObject("Body", parent);
    auto* r = child->Add<MeshRenderer>();
    r->SetMesh(MeshDesc::Shape(MeshShape::Box, {2, 1, 4}));

    const Bounds w = r->WorldBounds();
    ExpectVecNear(w.center, c.center, "centre");
    ExpectVecNear(w.extents, c.extents, "extents");
    // Every corner of the box lies inside, and the box touches the bounds.
    const Mat4 m = child->Place().LocalToWorld();
    // Starts inside out, so the first corner replaces both values.
    Vec3 lo{1e9f}, hi{-1e9f};
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the signs: i = 5 is binary 101 and gives (1, −0.5, 2).
        const Vec3 corner{i & 1 ? 1.0f : -1.0f, i & 2 ? 0.5f : -0.5f, i & 4 ? 2.0f : -2.0f};
        const Vec3 p = Vec3(m * Vec4(corner, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    ExpectVecNear(w.Min(), lo, "min");
    ExpectVecNear(w.Max(), hi, "max");
}

// At 45° the half sizes 1 and 2 each contribute their length times cos 45° = √0.5 to both x and z,
// together 3 × 0.7071 = 2.121.
const float kHalfDiagonal = (1.0f + 2.0f) * std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Placements, WorldBounds,
    ::testing::Values(
        PlacementCase{"Moved", {5, 1, 0}, {0, 0, 0}, {1, 1, 1}, {5, 1, 0}, {1, 0.5f, 2}},
        PlacementCase{"TurnedAndStretched", {5, 0, 0}, {0, 90, 0}, {1, 1, 3}, {5, 0, 0}, {6, 0.5f, 1}},
        PlacementCase{
            "TurnedAnEighth", {0, 0, 0}, {0, 45, 0}, {1, 1, 1}, {0, 0, 0}, {kHalfDiagonal, 0.5f, kHalfDiagonal}},
        PlacementCase{"Mirrored", {0, 0, 0}, {0, 0, 0}, {-2, 1, 1}, {0, 0, 0}, {2, 0.5f, 2}}),
    [](const auto& info) { return info.param.name; });

// The comparisons are between pointers: equal descriptions must yield the very same mesh, and a
// difference in one size component a separate one. An empty description and an unregistered name
// both give null.
TEST(MeshLibrary, SharesOneMeshPerDescriptionAndFindsRegisteredNames) {
    Testing::TestWorld t;
    MeshLibrary& lib = MeshLibrary::Of(t.world);
    const MeshDesc box = MeshDesc::Shape(MeshShape::Box, {1, 2, 3});
    EXPECT_EQ(lib.Get(box), lib.Get(box));
    EXPECT_NE(lib.Get(box), lib.Get(MeshDesc::Shape(MeshShape::Box, {1, 2, 4})));
    EXPECT_EQ(lib.Get(MeshDesc{}), nullptr);

    lib.Register("Nozzle", Primitives::Cylinder({0.1f, 0.3f, 0.1f}, 6));
    EXPECT_EQ(lib.Get(MeshDesc::Named("Nozzle"))->TriangleCount(), 24u);
    EXPECT_EQ(lib.Get(MeshDesc::Named("Unknown")), nullptr);
}

TEST(MeshRenderer, TakesItsMeshFromSceneDataAndReportsAnUnknownNameOnce) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("S", R"({"objects": [
      {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": {"shape": "Plane", "size": [20, 1, 10]}}]},
      {"name": "Odd", "components": [{"type": "MeshRenderer", "mesh": {"name": "NoSuchMesh"}}]}
    ]})"));
    auto* floor = t.FindComponent<MeshRenderer>("Floor");
    ASSERT_NE(floor->GetMesh(), nullptr);
    // Half of 20 and of 10. The middle size, 1, has no effect because a plane is flat.
    ExpectVecNear(floor->LocalBounds().extents, {10, 0, 5}, "plane extents");

    auto* odd = t.FindComponent<MeshRenderer>("Odd");
    // Asked twice on purpose, and the bounds query adds a third chance to complain, yet the error
    // count below must stay at one.
    EXPECT_EQ(odd->GetMesh(), nullptr);
    EXPECT_EQ(odd->GetMesh(), nullptr);
    EXPECT_EQ(odd->LocalBounds(), Bounds{});
    EXPECT_EQ(t.ErrorCount(), 1u);
    EXPECT_TRUE(t.Logged("MeshRenderer on 'Odd': no mesh named 'NoSuchMesh'"));
}

// The copy has to end up with the same mesh pointer, not merely a ball of equal shape.
TEST(MeshRenderer, ACopyOfTheObjectShowsTheSameRegisteredMesh) {
    Testing::TestWorld t;
    auto mesh = Primitives::Sphere({1, 1, 1}, 8);
    MeshLibrary::Of(t.world).Register("Ball", mesh);
    SceneObject* o = t.world.CreateObject("Ball");
    o->Add<MeshRenderer>()->SetMesh(mesh);
    SceneObject* copy = t.world.Instantiate(*o);
    EXPECT_EQ(copy->Get<MeshRenderer>()->GetMesh(), mesh);
}

} // namespace
