/*
 * Runs tweens on an object's placement step by step and compares where it stands midway and at the
 * end. In the fixture tests three steps make half of a 0.2 second tween and six complete it. The
 * shake tests build a world of their own from a seed instead, and compare the recorded offsets
 * from the rest position.
 */
#include <algorithm>
#include <cmath>

#include "platform/tween/PlacementTweens.h"
#include "tests/platform/tween/TweenFixture.h"

using namespace Platform;
using Testing::TweenFixture;

namespace {

// Compares plain numbers per axis, so angles of 0 and 360 count as different.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The halfway pose is held as a direction because yaw 0 and yaw 360 then compare equal.
struct RotationCase {
    const char* name;
    RotateMode mode;
    Vec3 forwardHalfway;
};

// From a yaw of 350 to a yaw of 10 degrees.
TEST_F(TweenFixture, RotationsGoTheShortWayOrStraightThroughTheAngles) {
    const RotationCase cases[] = {
        {"shortest", RotateMode::Shortest, {0, 0, 1}}, // through yaw 0
        {"fast", RotateMode::Fast, {0, 0, -1}},        // 350 down to 10 passes yaw 180
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Placement& place = object->Place();
        place.SetLocalEulerAngles({0, 350, 0});
        // Linear makes half the time half the turn: the short way goes 350 + 10 = 360, the fast
        // way 350 - 170 = 180.
        TweenLocalRotation(place, Vec3{0, 10, 0}, 0.2f, c.mode).SetEase(Ease::Linear);
        t.Step(3);
        ExpectNear(place.Forward(), c.forwardHalfway);
        t.Step(3);
        ExpectNear(place.LocalEulerAngles(), {0, 10, 0}, 1e-3f);
    }
}

// The child starts at world yaw 90, taken from its parent, so halfway to 0 is 45. At the end its
// local yaw must cancel the parent's: 0 - 90 = -90, read back as 270.
TEST_F(TweenFixture, WorldRotationToAQuaternionTakesTheShortestArc) {
    SceneObject* parent = t.world.CreateObject("Parent");
    parent->Place().SetLocalEulerAngles({0, 90, 0});
    object->SetParent(parent, false);
    TweenRotation(object->Place(), EulerDegrees({0, 0, 0}), 0.2f).SetEase(Ease::Linear);
    t.Step(3);
    ExpectNear(object->Place().EulerAngles(), {0, 45, 0}, 1e-3f);
    t.Step(3);
    ExpectNear(object->Place().LocalEulerAngles(), {0, 270, 0}, 1e-3f);
}

// The target is in world space, so the local x must end at 0 - 10 = -10.
TEST_F(TweenFixture, WorldPositionTweensThroughAMovedParent) {
    SceneObject* parent = t.world.CreateObject("Parent");
    parent->Place().SetLocalPosition({10, 0, 0});
    object->SetParent(parent, false);
    TweenPosition(object->Place(), {0, 2, 0}, 0.2f);
    t.Step(6);
    ExpectNear(object->Place().Position(), {0, 2, 0});
    ExpectNear(object->Place().LocalPosition(), {-10, 2, 0});
}

TEST_F(TweenFixture, ALocalAxisTweenLeavesTheOtherAxesFree) {
    Placement& place = object->Place();
    place.SetLocalPosition({1, 0, 3});
    TweenLocalY(place, 2, 0.2f);
    t.Step(3);
    // Moves x from 1 to 5 mid-tween and hands y back as it stands. A tween that wrote the whole
    // vector would put x back to 1.
    place.SetLocalPosition({5, place.LocalPosition().y, 3});
    t.Step(3);
    EXPECT_EQ(place.LocalPosition(), Vec3(5, 2, 3));
}

TEST_F(TweenFixture, ARelativeLocalMoveAddsToWhereTheObjectStands) {
    Placement& place = object->Place();
    place.SetLocalPosition({0, 1, 0});
    TweenLocalPosition(place, {0, 0, 2}, 0.2f).SetRelative();
    TweenLocalScale(place, 2, 0.2f);
    t.Step(6);
    ExpectNear(place.LocalPosition(), {0, 1, 2});
    EXPECT_EQ(place.LocalScale(), Vec3(2, 2, 2));
}

// Each call has its own world, so two runs differ only by their arguments. The 12 steps outlast
// the 0.3 second shake, which leaves the last offset to show where the object settles.
std::vector<Vec3> ShakeOffsets(std::uint64_t seed, bool fadeOut) {
    Testing::TestWorld tw(Testing::QuietOptions(seed));
    SceneObject* camera = tw.world.CreateObject("Camera");
    const Vec3 rest{0, 5, -10};
    camera->Place().SetLocalPosition(rest);
    Tween shake = ShakePosition(camera->Place(), 0.3f, 0.3f, 10, 90, fadeOut);
    std::vector<Vec3> offsets;
    for (int f = 0; f < 12; ++f) {
        tw.Step();
        offsets.push_back(camera->Place().LocalPosition() - rest);
    }
    EXPECT_FALSE(shake.IsActive());
    return offsets;
}

TEST(ShakeTest, ACameraShakeStaysWithinItsStrengthFadesAndEndsAtRest) {
    const std::vector<Vec3> offsets = ShakeOffsets(7, true);
    float early = 0, late = 0;
    for (std::size_t f = 0; f < offsets.size(); ++f) {
        // The limit holds per axis, so the length of an offset may exceed 0.3.
        for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::fabs(offsets[f][axis]), 0.3f + 1e-5f);
        const float size = glm::length(offsets[f]);
        (f < 4 ? early : late) = std::max(f < 4 ? early : late, size);
    }
    // Keeps a shake that hardly moves from passing the limits above.
    EXPECT_GT(early, 0.1f);
    EXPECT_LT(late, early);
    EXPECT_EQ(offsets.back(), Vec3(0, 0, 0));
}

TEST(ShakeTest, TheSameSeedShakesTheSameWay) {
    EXPECT_EQ(ShakeOffsets(7, false), ShakeOffsets(7, false));
    // Without this, a shake that ignored its seed would pass.
    EXPECT_NE(ShakeOffsets(7, false), ShakeOffsets(8, false));
}

} // namespace
