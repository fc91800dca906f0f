/*
 * Checks the camera's conversions between screen, world and rays, and which camera counts as the
 * main one. The fixture sets up a moved, turned and scaled camera; its tests convert points there
 * and back, or compare them with positions found by trigonometry. Screen points are in pixels on a
 * 1080 × 1920 screen with y growing upwards, and their z is the depth along the camera's forward,
 * not the straight distance to the point. The MainCamera tests use worlds of their own and follow
 * Camera::Main as cameras are disabled, deactivated and destroyed.
 */
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

constexpr float EPS = 1e-3f;

void ExpectVecNear(const Vec3& a, const Vec3& b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

struct CameraFixture : ::testing::Test {
    Testing::TestWorld t;
    Camera* cam = nullptr;
    void SetUp() override {
        SceneObject* o = t.world.CreateObject("Main Camera");
        o->Place().SetLocalPosition({0, 3, -10});
        o->Place().SetLocalEulerAngles({10, 20, 0});
        o->Place().SetLocalScale({2, 2, 2}); // must not matter
        cam = o->Add<Camera>();
        cam->isMain = true;
    }
};

class ScreenRoundTrip : public CameraFixture, public ::testing::WithParamInterface<Vec3> {};

TEST_P(ScreenRoundTrip, ScreenToWorldAndBackGivesThePixelAndDepth) {
    const Vec3 screen = GetParam();
    const Vec3 world = cam->ScreenToWorldPoint(screen);
    // The tolerance grows with the depth, as float error does: at depth 300 it is 0.3, and up to
    // depth 1 it stays at 0.001.
    ExpectVecNear(cam->WorldToScreenPoint(world), screen, EPS * std::max(1.0f, screen.z), "round trip");
    // The same point lies on the ray through that pixel.
    const Ray ray = cam->ScreenPointToRay(screen);
    // With a unit direction the dot product is the distance along the ray to the spot nearest the
    // point, so GetPoint gives the point back only if it lies on the ray.
    const float along = glm::dot(world - ray.origin, ray.direction);
    ExpectVecNear(ray.GetPoint(along), world, EPS * std::max(1.0f, screen.z), "on the ray");
}

// Covers the screen's centre, two opposite corners and two points inside, at depths from 0.5 to
// 300.
INSTANTIATE_TEST_SUITE_P(Points, ScreenRoundTrip,
                         ::testing::Values(Vec3{540, 960, 5}, Vec3{0, 0, 1}, Vec3{1080, 1920, 50},
                                           Vec3{100, 1800, 0.5f}, Vec3{900, 200, 300}));

TEST_F(CameraFixture, TheRayThroughTheScreenCentreRunsAlongTheForwardFromTheNearPlane) {
    const Ray ray = cam->ScreenPointToRay(Vec2{540, 960});
    const Vec3 forward = cam->Place().Forward();
    ExpectVecNear(ray.direction, forward, 1e-5f, "direction");
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-6f);
    // The origin is on the near plane rather than at the camera, so distances along this ray start
    // nearClip ahead of the camera.
    ExpectVecNear(ray.origin, cam->Place().Position() + forward * cam->nearClip, 1e-5f, "origin");

    // Towards a corner the ray leans away from the forward, so its direction keeps length 1 only
    // if it is normalised.
    const Ray corner = cam->ScreenPointToRay(Vec2{0, 1920});
    EXPECT_NEAR(glm::length(corner.direction), 1.0f, 1e-6f);
}

TEST_F(CameraFixture, TheFieldOfViewIsVerticalAndTheAspectFollowsTheScreen) {
    // A point at the top edge of the view, straight ahead: tan(fov / 2) up per unit of depth.
    const float depth = 10;
    const float up = depth * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    const Vec3 top = cam->Place().Position() + cam->Place().Rotation() * Vec3{0, up, depth};
    ExpectVecNear(cam->WorldToScreenPoint(top), {540, 1920, depth}, EPS, "top edge");
    // The half width of the view is its half height times the aspect, 1080 / 1920 = 0.5625.
    const Vec3 right = cam->Place().Position() + cam->Place().Rotation() * Vec3{up * 1080.0f / 1920.0f, 0, depth};
    ExpectVecNear(cam->WorldToScreenPoint(right), {1080, 960, depth}, EPS, "right edge");

    // Both sides are halved, so the aspect stays the same and the same world point lands on half
    // the pixel coordinates.
    t.world.Screen() = {540, 960};
    EXPECT_FLOAT_EQ(cam->Aspect(), 0.5625f);
    ExpectVecNear(cam->WorldToScreenPoint(top), {270, 960, depth}, EPS, "top edge in a smaller window");
}

TEST_F(CameraFixture, TheDrawersMatricesAgreeWithTheScreenConversions) {
    const Mat4 vp = cam->ProjectionMatrix() * cam->ViewMatrix();
    for (const Vec3 screen : {Vec3{540, 960, 5}, Vec3{10, 1900, 40}, Vec3{1000, 30, 2}}) {
        const Vec3 world = cam->ScreenToWorldPoint(screen);
        const Vec4 clip = vp * Vec4(world, 1);
        EXPECT_NEAR(clip.w, screen.z, EPS) << "clip w is the depth";
        const Vec3 ndc = Vec3(clip) / clip.w;
        // After the divide by w the visible range is -1 to 1, which maps to 0 to 1080 pixels: 0
        // gives 540, the centre.
        EXPECT_NEAR((ndc.x + 1) * 0.5f * 1080, screen.x, 0.05f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f * 1920, screen.y, 0.05f);
    }
    const Vec3 fwd = cam->Place().Forward();
    const auto ndcZ = [&](float d) {
        const Vec4 clip = vp * Vec4(cam->Place().Position() + fwd * d, 1);
        return clip.z / clip.w;
    };
    // Depth runs from -1 at the near plane to 1 at the far plane, the OpenGL convention; a 0 to 1
    // projection would fail here.
    EXPECT_NEAR(ndcZ(cam->nearClip), -1.0f, 1e-4f);
    EXPECT_NEAR(ndcZ(cam->farClip), 1.0f, 1e-3f);
}

TEST(MainCamera, IsTheFirstLiveCameraMarkedMain) {
    Testing::TestWorld t;
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* side = t.world.CreateObject("Side")->Add<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr) << "a camera not marked main is never the main camera";

    SceneObject* firstObject = t.world.CreateObject("First");
    auto* first = firstObject->Add<Camera>();
    first->isMain = true;
    auto* second = t.world.CreateObject("Second")->Add<Camera>();
    second->isMain = true;
    EXPECT_EQ(Camera::Main(), first);
    EXPECT_EQ(Camera::Main(t.world), first);

    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    // Enabling it again puts the camera at the back of the order, so the second one stays main
    // until it goes inactive itself.
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), second) << "the order is the order cameras became live";
    second->Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
    t.world.Destroy(firstObject);
    t.Step();
    // The side camera is still live at this point, but it is not marked main, so there is no
    // fallback to it.
    EXPECT_EQ(Camera::Main(), nullptr);
    (void)side;
}

TEST(MainCamera, ComesFromSceneData) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("S", R"({"objects": [
      {"name": "Main Camera", "position": [0, 3, -10],
       "components": [{"type": "Camera", "main": true, "fieldOfView": 40, "nearClip": 0.1, "farClip": 200}]}
    ]})"));
    // No frame has run since the load, so loading alone has to make the camera live and marked
    // main.
    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->Owner().Name(), "Main Camera");
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    EXPECT_FLOAT_EQ(cam->nearClip, 0.1f);
}

} // namespace
