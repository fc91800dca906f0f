#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Placement.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ContactShadow.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

/// A car of two boxes (body and a long roof rack) in a folder, and a shadow following the folder at 0.1 m.
class ShadowScene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.LoadScene("S", R"({"objects": [
          {"name": "Folder", "id": 1, "children": [
            {"name": "Car", "position": [1, 0.6, 2], "components": [
               {"type": "MeshRenderer", "mesh": {"shape": "Box", "size": [4, 1.2, 2]}}],
             "children": [
               {"name": "Rack", "position": [-1, 0.7, 0], "components": [
                  {"type": "MeshRenderer", "mesh": {"shape": "Box", "size": [4, 0.2, 1]}}]},
               {"name": "Hidden", "active": false, "components": [
                  {"type": "MeshRenderer", "mesh": {"shape": "Box", "size": [40, 1, 40]}}]},
               {"name": "Off", "components": [
                  {"type": "MeshRenderer", "enabled": false, "mesh": {"shape": "Box", "size": [30, 1, 30]}}]}]}]},
          {"name": "Shadow", "components": [
            {"type": "MeshRenderer", "mesh": {"shape": "Plane"}},
            {"type": "ContactShadow", "target": 1, "height": 0.1, "spread": 0.5, "inset": 0.2}]}
        ]})"));
        shadow = t.FindComponent<ContactShadow>("Shadow");
        drawn = t.FindComponent<MeshRenderer>("Shadow");
        car = t.Find("Folder/Car");
        ASSERT_NE(shadow, nullptr);
        ASSERT_NE(drawn, nullptr);
        ASSERT_NE(car, nullptr);
    }

    /// The drawn shadow reaches `spread` past the live boxes on every side and lies flat at its height.
    void ExpectUnder(float minX, float maxX, float minZ, float maxZ, const char* when) {
        ASSERT_TRUE(drawn->IsLive()) << when;
        const Bounds b = drawn->WorldBounds();
        EXPECT_NEAR(b.Min().x, minX - 0.5f, 1e-4f) << when;
        EXPECT_NEAR(b.Max().x, maxX + 0.5f, 1e-4f) << when;
        EXPECT_NEAR(b.Min().z, minZ - 0.5f, 1e-4f) << when;
        EXPECT_NEAR(b.Max().z, maxZ + 0.5f, 1e-4f) << when;
        EXPECT_NEAR(b.Min().y, 0.1f, 1e-5f) << when;
        EXPECT_NEAR(b.Max().y, 0.1f, 1e-5f) << when;
    }

    Testing::TestWorld t;
    ContactShadow* shadow = nullptr;
    MeshRenderer* drawn = nullptr;
    SceneObject* car = nullptr;
};

TEST_F(ShadowScene, LiesUnderTheLiveRenderersAndFollowsThemAsTheyMoveAndGrow) {
    t.Step();
    // Body x −1..3, z 1..3; the rack reaches back to x −2. Inactive and disabled pieces are not followed.
    ExpectUnder(-2, 3, 1, 3, "at rest");

    car->Place().SetLocalPosition({-3, 1.5f, 0});
    t.Step();
    ExpectUnder(-6, -1, -1, 1, "moved and lifted: the shadow stays on the ground");

    t.Find("Folder/Car/Rack")->Place().SetLocalScale({3, 1, 1});
    t.Step();
    ExpectUnder(-10, 2, -1, 1, "the rack stretched to 12 m");
}

TEST_F(ShadowScene, HidesWithNothingToFollowAndComesBack) {
    t.Step();
    car->SetActive(false);
    t.Step();
    EXPECT_FALSE(drawn->Enabled()) << "no shadow under an empty folder";
    car->SetActive(true);
    t.Step();
    ExpectUnder(-2, 3, 1, 3, "shown again");
}

/// The rim keeps its width in metres: a limousine's shadow fades over the same distance as a car's.
TEST(ContactShadowPanels, FaceUpAndKeepTheRimWhateverTheSize) {
    struct Case {
        Vec2 size;
        float spread;
        float inset;
        float innerHalfX; // where the dark middle ends
        float innerHalfZ;
    };
    const Case cases[] = {
        {{4, 2}, 0.5f, 0.2f, 1.8f, 0.8f},
        {{14, 2}, 0.5f, 0.2f, 6.8f, 0.8f},
        {{0.2f, 0.1f}, 0.3f, 0.2f, 0.0f, 0.0f}, // smaller than the inset: the middle closes up, never inverts
        {{3, 3}, 0, 0, 1.5f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y);
        const auto mesh = ContactShadow::MakePanels(c.size, c.spread, c.inset);
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->TriangleCount(), 18u);
        const auto& p = mesh->Positions();
        const auto& idx = mesh->Indices();
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            const Vec3 n = glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]);
            EXPECT_GE(n.y, 0) << "triangle " << i / 3 << " faces down and would be culled";
            EXPECT_EQ(n.x, 0);
            EXPECT_EQ(n.z, 0);
        }
        const Bounds b = mesh->LocalBounds();
        EXPECT_NEAR(b.Max().x, c.size.x * 0.5f + c.spread, 1e-5f);
        EXPECT_NEAR(b.Max().z, c.size.y * 0.5f + c.spread, 1e-5f);
        // The picture's centre (uv 0.5) is laid exactly over the dark middle, its rim (uv 0 or 1) at the edge.
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Vec2 uv = mesh->Uvs()[i];
            if (uv.x == 0.5f) {
                EXPECT_NEAR(std::fabs(p[i].x), c.innerHalfX, 1e-5f);
            }
            if (uv.y == 0.5f) {
                EXPECT_NEAR(std::fabs(p[i].z), c.innerHalfZ, 1e-5f);
            }
            if (uv.x == 0.0f || uv.x == 1.0f) {
                EXPECT_NEAR(std::fabs(p[i].x), c.size.x * 0.5f + c.spread, 1e-5f);
            }
        }
    }
}

} // namespace
