/*
 * Casts rays at box and mesh colliders and compares the hits with points, normals and distances
 * worked out from the setup. The Raycasts fixture supplies a world, helpers that place colliders,
 * and HitName, which reduces a cast to the name of the object struck. Several tests cast, change a
 * collider or its parents, then cast again; the world is not stepped in between, so a query has to
 * see the current state by itself. The PhysicsScenes tests load their colliders from scene data
 * instead and also cover cloning, shared mesh data and logged problems.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

constexpr float EPS = 1e-3f;

void ExpectVec(const Vec3& actual, const Vec3& expected, float eps = EPS) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// A unit square in the local XZ plane, facing +Y (two triangles).
const std::vector<Vec3> kQuad = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
// The diagonal from corner 0 to corner 2 splits the square: triangle 0 covers the half where x <=
// z, triangle 1 the half where x >= z. The winding matters, since (b - a) × (c - a) gives the +Y
// normal.
const std::vector<std::uint32_t> kQuadIndices = {0, 1, 2, 0, 2, 3};

class Raycasts : public ::testing::Test {
protected:
    // The position is set in world space after parenting, so a box lands at the given point
    // whatever its parent's placement. The size is left at its default, which the expected
    // distances take to be a unit cube around the object.
    BoxCollider* Box(const std::string& name, Vec3 position, SceneObject* parent = nullptr) {
        SceneObject* o = t.world.CreateObject(name, parent);
        o->Place().SetPosition(position);
        return o->Add<BoxCollider>();
    }
    MeshCollider* Quad(const std::string& name, Vec3 position) {
        SceneObject* o = t.world.CreateObject(name);
        o->Place().SetPosition(position);
        auto* mesh = o->Add<MeshCollider>();
        mesh->SetTriangles(kQuad, kQuadIndices);
        return mesh;
    }
    /// The name of the object the nearest hit belongs to, or "" for a miss.
    std::string HitName(const Ray& ray, float maxDistance = Physics::UNLIMITED,
                        std::uint32_t mask = Physics::ALL_LAYERS) {
        RaycastHit hit;
        if (!Physics::Raycast(ray, maxDistance, mask, hit)) return "";
        // A hit without an object gives "?", so it cannot be mistaken for a miss.
        return hit.Object() ? hit.Object()->Name() : "?";
    }

    Testing::TestWorld t;
    // A unit box centred at z is struck at distance z - 0.5 + 10: 14.5 for the usual near box at z
    // = 5 and 19.5 for the far one at z = 10.
    const Ray kAlongZ{{0, 0, -10}, {0, 0, 1}};
};

TEST_F(Raycasts, MissesWhenNothingIsInTheWay) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(kAlongZ, hit)) << "an empty world";
    Box("Box", {0, 0, 5});
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, -10}, {0, 0, -1}}, hit)) << "pointing away";
    EXPECT_FALSE(Physics::Raycast(Ray{{3, 0, -10}, {0, 0, 1}}, hit)) << "passing beside";
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, -10}, {0, 0, 0}}, hit)) << "no direction";
    // This hit shows that the box was there to be struck, so the misses above come from the rays
    // themselves.
    EXPECT_TRUE(Physics::Raycast(kAlongZ, hit));
}

TEST_F(Raycasts, ReportTheNearerOfTwoCollidersWithPointNormalAndDistance) {
    Box("Far", {0, 0, 10});
    // Created after the far box, so returning the first collider made would fail the test.
    BoxCollider* near = Box("Near", {0, 0, 5});
    RaycastHit hit;
    // From far away along an unlimited ray: the hit keeps the scene's precision.
    ASSERT_TRUE(Physics::Raycast(Ray{{0.1f, 0.2f, -1000}, {0, 0, 2}}, hit));
    EXPECT_EQ(hit.collider.Get(), near);
    ExpectVec(hit.point, {0.1f, 0.2f, 4.5f});
    ExpectVec(hit.normal, {0, 0, -1});
    // The direction passed in has length 2, yet distance is in world units: 1000 + 4.5, not the
    // 502.25 that counting in direction lengths would give.
    EXPECT_NEAR(hit.distance, 1004.5f, EPS);
    // A box has no triangles, and -1 marks that.
    EXPECT_EQ(hit.triangleIndex, -1);

    const std::vector<RaycastHit> all = Physics::RaycastAll(kAlongZ);
    // RaycastAll goes on past the first collider and returns the hits nearest first, although the
    // far box was created first.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Object()->Name(), "Near");
    EXPECT_EQ(all[1].Object()->Name(), "Far");
    EXPECT_NEAR(all[1].distance, 19.5f, EPS);
}

struct IgnoredCase {
    const char* what;
    std::function<void(BoxCollider& near)> change;
};

// Joins the Raycasts helpers with a parameter, so the same steps run for each way of taking a
// collider out of play.
class IgnoredColliders : public Raycasts, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredColliders, LetTheRayThroughUntilRestored) {
    SceneObject* group = t.world.CreateObject("Group");
    // The box needs a parent here because one of the cases deactivates the parent rather than the
    // box's own object.
    BoxCollider* near = Box("Near", {0, 0, 5}, group);
    Box("Far", {0, 0, 10});
    ASSERT_EQ(HitName(kAlongZ), "Near");
    GetParam().change(*near);
    EXPECT_EQ(HitName(kAlongZ), "Far");
    // The same change undone brings it back.
    near->SetEnabled(true);
    // All three switches are turned on whichever one the case turned off; for the other two this
    // changes nothing.
    near->Owner().SetActive(true);
    group->SetActive(true);
    EXPECT_EQ(HitName(kAlongZ), "Near");
}

INSTANTIATE_TEST_SUITE_P(Physics, IgnoredColliders,
                         ::testing::Values(IgnoredCase{"disabled", [](BoxCollider& c) { c.SetEnabled(false); }},
                                           IgnoredCase{"inactive", [](BoxCollider& c) { c.Owner().SetActive(false); }},
                                           IgnoredCase{"parent_inactive",
                                                       [](BoxCollider& c) { c.Owner().Parent()->SetActive(false); }}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Raycasts, RespectTheLayerMaskAndTheLength) {
    Box("Near", {0, 0, 5})->Owner().SetLayer(3);
    Box("Far", {0, 0, 10});
    EXPECT_EQ(HitName(kAlongZ), "Near") << "all layers by default";
    // The mask holds one bit per layer. The far box was never given a layer, so finding it through
    // bit 0 shows that objects start on layer 0.
    EXPECT_EQ(HitName(kAlongZ, Physics::UNLIMITED, 1u << 0), "Far");
    EXPECT_EQ(HitName(kAlongZ, Physics::UNLIMITED, 1u << 3), "Near");
    EXPECT_EQ(HitName(kAlongZ, Physics::UNLIMITED, 0), "");
    EXPECT_EQ(HitName(kAlongZ, 14.0f), "") << "the near face is 14.5 away";
    EXPECT_EQ(HitName(kAlongZ, 15.0f), "Near");
    // The far face is 19.5 away, so a length of 19 falls short and 20 reaches it.
    EXPECT_EQ(HitName(kAlongZ, 19.0f, 1u << 0), "") << "the far box is beyond the length";
    EXPECT_EQ(HitName(kAlongZ, 20.0f, 1u << 0), "Far");
    EXPECT_EQ(Physics::RaycastAll(kAlongZ, Physics::UNLIMITED, 1u << 0).size(), 1u);
}

TEST_F(Raycasts, HitAMeshColliderWithItsFaceNormalFromEitherSide) {
    MeshCollider* quad = Quad("Quad", {1, 2, 3});
    // Tilted 30° about X and stretched: the world normal is the tilted up vector.
    quad->Place().SetLocalEulerAngles({30, 0, 0});
    // The unit square now spans 4 along X and 2 along its tilted Z, so its half width in X is 2.
    quad->Place().SetLocalScale({4, 1, 2});
    const Vec3 up = quad->Place().Rotation() * Vec3{0, 1, 0};
    const Vec3 centre{1, 2, 3};

    RaycastHit hit;
    // The tilt is about X, so an offset along world X stays in the quad's plane and leaves the
    // distance at 5. Divided by the X scale of 4, the 0.5 becomes 0.125 in local space.
    ASSERT_TRUE(Physics::Raycast(Ray{centre + up * 5.0f + Vec3{0.5f, 0, 0}, -up}, hit));
    EXPECT_EQ(hit.collider.Get(), quad);
    ExpectVec(hit.normal, up);
    ExpectVec(hit.point, centre + Vec3{0.5f, 0, 0});
    EXPECT_NEAR(hit.distance, 5, EPS);
    // Local (0.125, 0, 0) lies in the second triangle (corners 0, 2, 3).
    EXPECT_EQ(hit.triangleIndex, 1);
    // The weights belong to corners 0, 2 and 3 in index order and add up to 1. For x: 0.375 × -0.5
    // + 0.5 × 0.5 + 0.125 × 0.5 = 0.125; for z the same weights give 0.
    ExpectVec(hit.barycentric, {0.375f, 0.5f, 0.125f});

    ASSERT_TRUE(Physics::Raycast(Ray{centre - up * 5.0f, up}, hit)) << "two-sided";
    // The reported normal turns towards the side the ray came from, so from below it is the
    // reverse of the face normal.
    ExpectVec(hit.normal, -up);

    // The stretched quad reaches x = 1 ± 2 but not 1 + 2.5.
    EXPECT_TRUE(Physics::Raycast(Ray{centre + Vec3{1.9f, 0, 0} + up * 5.0f, -up}, hit));
    // In local space 2.5 / 4 = 0.625 is past the edge at 0.5, while 1.9 / 4 = 0.475 is still
    // inside.
    EXPECT_FALSE(Physics::Raycast(Ray{centre + Vec3{2.5f, 0, 0} + up * 5.0f, -up}, hit));
}

TEST_F(Raycasts, FollowCollidersThatMovedSinceTheLastQuery) {
    SceneObject* parent = t.world.CreateObject("Parent");
    BoxCollider* box = Box("Box", {0, 0, 5}, parent);
    MeshCollider* quad = Quad("Quad", {0, -3, 0});
    const Ray down{{0, 10, 0}, {0, -1, 0}};
    ASSERT_EQ(HitName(kAlongZ), "Box");
    ASSERT_EQ(HitName(down), "Quad");

    // Moved without a frame in between: the next query sees it.
    box->Place().SetPosition({6, 0, 5});
    quad->Place().SetPosition({6, -3, 0});
    EXPECT_EQ(HitName(kAlongZ), "");
    EXPECT_EQ(HitName(down), "");
    EXPECT_EQ(HitName(Ray{{6, 0, -10}, {0, 0, 1}}), "Box");

    // A parent's move and scale carry the child; so does a change of the box itself.
    parent->Place().SetPosition({-6, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
    // The box sat at world x = 6 under a parent at the origin, so moving the parent by -6 puts it
    // back at (0, 0, 5) with its near face at 4.5.
    EXPECT_NEAR(hit.distance, 14.5f, EPS);
    parent->Place().SetLocalScale({1, 1, 3});
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
    // The local z of 5 becomes 15 and the half depth of 0.5 becomes 1.5, so the near face is at
    // 13.5.
    EXPECT_NEAR(hit.point.z, 15 - 1.5f, EPS) << "the child's position and size scale with the parent";
    // Size and centre are plain fields with no setter to announce a change, so the query has to
    // compare or read them itself.
    box->size = {1, 1, 2};
    box->center = {0, 0, 1};
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
    // The centre offset of 1 and the half depth of 1 are both scaled by 3: the box is centred at
    // 18 and its near face is at 15.
    EXPECT_NEAR(hit.point.z, 15 + 3 - 3, EPS);
}

TEST_F(Raycasts, ARayStartingInsideABoxPassesOutOfIt) {
    Box("Around", {0, 0, 0});
    Box("Ahead", {0, 0, 5});
    // The box around the origin neither reports a hit nor blocks the ray, so the next box is
    // found.
    EXPECT_EQ(HitName(Ray{{0, 0, 0}, {0, 0, 1}}), "Ahead");
}

TEST_F(Raycasts, ACastAgainstOneColliderIgnoresTheOthersAndItsLayer) {
    Box("Near", {0, 0, 5});
    BoxCollider* far = Box("Far", {0, 0, 10});
    far->Owner().SetLayer(7);
    RaycastHit hit;
    // This cast takes a length but no layer mask, and the nearer box on the same line does not
    // block it.
    ASSERT_TRUE(far->Raycast(kAlongZ, 100, hit));
    EXPECT_EQ(hit.collider.Get(), far);
    EXPECT_NEAR(hit.distance, 19.5f, EPS);
    EXPECT_FALSE(far->Raycast(kAlongZ, 19, hit));
    far->SetEnabled(false);
    EXPECT_FALSE(far->Raycast(kAlongZ, 100, hit));
}

TEST_F(Raycasts, MeshCollidersTakeARenderMeshGivenInCode) {
    Mesh::Data data;
    data.positions = kQuad;
    // Normals and UVs need one entry per position, hence four of each.
    data.normals.assign(4, Vec3{0, 1, 0});
    data.uvs.assign(4, Vec2{0, 0});
    data.indices = kQuadIndices;
    std::shared_ptr<const Mesh> mesh = Mesh::Make("quad", data);
    ASSERT_TRUE(mesh);
    for (float x : {0.0f, 5.0f}) {
        SceneObject* o = t.world.CreateObject(x == 0 ? "A" : "B");
        o->Place().SetPosition({x, 0, 0});
        o->Add<MeshCollider>()->SetMesh(mesh);
    }
    EXPECT_EQ(HitName(Ray{{0, 5, 0}, {0, -1, 0}}), "A");
    EXPECT_EQ(HitName(Ray{{5, 5, 0}, {0, -1, 0}}), "B");
    // The two quads share one mesh but use their own placements, covering x from -0.5 to 0.5 and
    // from 4.5 to 5.5, so a ray at 2.5 passes between them.
    EXPECT_EQ(HitName(Ray{{2.5f, 5, 0}, {0, -1, 0}}), "");
}

TEST(PhysicsScenes, MeshCollidersTakeANamedMeshOrTheirRenderersAndShareIt) {
    Testing::TestWorld t;
    // The unknown mesh name does not make the load fail: that object is created, a message is
    // logged and rays pass through it. The second collider names no mesh and takes the one on its
    // object's MeshRenderer.
    ASSERT_TRUE(t.LoadScene("S", R"({"objects": [
      {"name": "Named", "components": [{"type": "MeshCollider", "mesh": {"shape": "Box", "size": [2, 2, 2]}}]},
      {"name": "Rendered", "position": [5, 0, 0],
       "components": [{"type": "MeshRenderer", "mesh": {"shape": "Box", "size": [2, 2, 2]}}, {"type": "MeshCollider"}]},
      {"name": "Unknown", "position": [10, 0, 0], "components": [{"type": "MeshCollider", "mesh": {"name": "Nope"}}]}
    ]})"));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 5, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.Object(), t.Find("Named"));
    ExpectVec(hit.point, {0, 1, 0});
    ExpectVec(hit.normal, {0, 1, 0});
    ASSERT_TRUE(Physics::Raycast(Ray{{5, 5, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.Object(), t.Find("Rendered"));
    EXPECT_FALSE(Physics::Raycast(Ray{{10, 5, 0}, {0, -1, 0}}, hit));
    EXPECT_TRUE(t.Logged("MeshCollider on 'Unknown': no mesh named 'Nope' in the mesh library"));

    auto* named = t.Find("Named")->Get<MeshCollider>();
    // One collider names the shape and the other gets it from its renderer; equal owners mean that
    // both use the same triangle data instead of building it twice.
    EXPECT_EQ(named->DataOwner(), t.Find("Rendered")->Get<MeshCollider>()->DataOwner()) << "one mesh, one tree";
    SceneObject* copy = t.world.Instantiate(*t.Find("Named"));
    // The original spans z from -1 to 1, so at z = 5 the ray can meet only the copy.
    copy->Place().SetPosition({0, 0, 5});
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 5, 5}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.Object(), copy) << "the clone names the same mesh";
}

TEST(PhysicsScenes, CollidersLoadAndCloneFromSceneDataAndBadTrianglesAreDropped) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("S", R"({"objects": [
      {"name": "Box", "layer": 4, "position": [0, 0, 5],
       "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 2, 2]}]},
      {"name": "Floor", "position": [0, -2, 0],
       "components": [{"type": "MeshCollider",
                       "positions": [[-5, 0, -5], [-5, 0, 5], [5, 0, 5], [5, 0, -5]],
                       "indices": [0, 1, 2, 0, 2, 9, 3]}]}
    ]})"));
    // Indices are taken in threes: 0, 1, 2 is kept; 0, 2, 9 is dropped whole because there are
    // just four positions; the lone 3 makes no triangle. That is 3 + 1 = 4 dropped.
    EXPECT_TRUE(t.Logged("MeshCollider on 'Floor': 4 of 7 indices dropped"));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 1.5f, -10}, {0, 0, 1}}, Physics::UNLIMITED, 1u << 4, hit));
    // The box spans y from 0 to 2 and z from 4 to 6. With the default centre and size, a ray at
    // height 1.5 would pass over it.
    EXPECT_NEAR(hit.point.z, 4, EPS) << "centre and size are scene data";

    auto* floor = t.Find("Floor")->Get<MeshCollider>();
    EXPECT_EQ(floor->TriangleCount(), 1u);
    SceneObject* copy = t.world.Instantiate(*t.Find("Floor"));
    copy->SetName("Copy");
    // One unit above the original floor, so a ray from above meets the copy first.
    copy->Place().SetPosition({0, -1, 0});
    ASSERT_TRUE(Physics::Raycast(Ray{{-2, 5, 2}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.Object(), copy) << "the clone carries its triangles";
    // The point (2, -2) lies in the half with x > z, which the dropped triangle would have
    // covered; (-2, 2) lies in the kept half.
    EXPECT_FALSE(Physics::Raycast(Ray{{2, 5, -2}, {0, -1, 0}}, hit)) << "only the kept triangle collides";
}

} // namespace
