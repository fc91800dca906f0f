/*
 * Checks how keys and pointer drags become one direction on the ground plane, and how a walker
 * turns and steps by it. The Direction fixture queues input, steps a frame and asks UtilInput,
 * which is given no world and reads the current one. A drag needs a read in the press frame,
 * because that read records the point from which later travel is measured. The Walker tests run
 * InputController for a whole second or call its Move directly.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "kit/InputController.h"
#include "kit/KitSettings.h"
#include "kit/UtilInput.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::KitSettings;
using Orin::UtilInput;

namespace {

constexpr float DIAGONAL = 0.70710677f;

void ExpectVecNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct Direction : ::testing::Test {
    Testing::TestWorld t;
    Input& input = t.world.Ensure<Input>();

    void Hold(std::initializer_list<Key> keys) {
        for (Key k : keys) input.QueueKeyDown(k);
        t.Step();
    }
    void Release(std::initializer_list<Key> keys) {
        for (Key k : keys) input.QueueKeyUp(k);
        t.Step();
    }
    /// The direction in the press frame; read there, as a per-frame caller would, it records the press point.
    Vec3 Press(Vec2 at) {
        input.QueuePointerDown(at);
        t.Step();
        return UtilInput::GetInputDirection();
    }
    Vec3 MoveTo(Vec2 at) {
        input.QueuePointerMove(at);
        t.Step();
        return UtilInput::GetInputDirection();
    }
};

TEST_F(Direction, KeysGiveAtMostAUnitVector) {
    // Opposite keys cancel, and a sum longer than 1 is scaled back to it: Up and Right give (1, 0,
    // 1), which becomes (0.707, 0, 0.707).
    const struct {
        std::initializer_list<Key> keys;
        Vec3 expected;
    } cases[] = {
        {{}, {0, 0, 0}},
        {{Key::Left}, {-1, 0, 0}},
        {{Key::A}, {-1, 0, 0}},
        {{Key::Left, Key::A}, {-1, 0, 0}}, // the arrow and its letter count once
        {{Key::Right, Key::D}, {1, 0, 0}},
        {{Key::Left, Key::Right}, {0, 0, 0}},
        {{Key::W}, {0, 0, 1}},
        {{Key::Down}, {0, 0, -1}},
        {{Key::Up, Key::Right}, {DIAGONAL, 0, DIAGONAL}},
        {{Key::S, Key::A}, {-DIAGONAL, 0, -DIAGONAL}},
        {{Key::Up, Key::Down, Key::D}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        std::string name;
        for (Key k : c.keys) name += std::string(KeyName(k)) + " ";
        SCOPED_TRACE(name);
        Hold(c.keys);
        ExpectVecNear(UtilInput::GetInputDirection(), c.expected);
        // Keys stay held across steps, so they must be let go before the next case.
        Release(c.keys);
    }
}

TEST_F(Direction, ADragIsAVirtualJoystickOfTheFingerRange) {
    // Travel on both axes is divided by fingerRange × screen width, and the result is limited to
    // length 1. With 0.4 and 1080 the divisor is 432 pixels: 216 gives 0.5, while 864 gives 2 and
    // is cut to 1. Screen y becomes world z.
    const struct {
        float fingerRange;
        int screenWidth;
        Vec2 travel;
        Vec3 expected;
    } cases[] = {
        {0.4f, 1080, {432, 0}, {1, 0, 0}}, // 0.4 × 1080: full deflection
        {0.4f, 1080, {216, 0}, {0.5f, 0, 0}}, {0.4f, 1080, {0, -216}, {0, 0, -0.5f}},
        {0.4f, 1080, {864, 0}, {1, 0, 0}},    {0.4f, 1080, {432, 432}, {DIAGONAL, 0, DIAGONAL}},
        {0.4f, 540, {216, 0}, {1, 0, 0}},     {0.2f, 1080, {216, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fingerRange) + " of " + std::to_string(c.screenWidth) + ", travel " +
                     std::to_string(c.travel.x) + " " + std::to_string(c.travel.y));
        KitSettings::Of(t.world).fingerRange = c.fingerRange;
        t.world.Screen().width = c.screenWidth;
        const Vec2 from{100, 900};
        EXPECT_EQ(Press(from), Vec3(0, 0, 0)) << "no travel yet";
        ExpectVecNear(MoveTo(from + c.travel), c.expected);
        // The press point stays put while the pointer moves, so travel is not counted from the
        // last frame.
        EXPECT_EQ(UtilInput::touchPos(t.world), Vec3(100, 900, 0));
        input.QueuePointerUp(from + c.travel);
        t.Step();
        EXPECT_EQ(UtilInput::GetInputDirection(), Vec3(0, 0, 0)) << "released";
    }
}

TEST_F(Direction, KeysAndADragAddUp) {
    Hold({Key::Left});
    Press({500, 500});
    // Left gives −1 and 216 of 432 pixels give +0.5.
    ExpectVecNear(MoveTo({716, 500}), {-0.5f, 0, 0});
    Hold({Key::Up});
    // Left and the drag still count, so Up makes the sum (−0.5, 0, 1). Its length is √1.25 ≈
    // 1.118, and dividing by that brings it to 1.
    ExpectVecNear(UtilInput::GetInputDirection(), {-0.5f / 1.118034f, 0, 1 / 1.118034f});
}

TEST_F(Direction, AFingerRangeOfNothingIgnoresDragsButNotKeys) {
    KitSettings::Of(t.world).fingerRange = 0;
    Hold({Key::D});
    ExpectVecNear(Press({500, 500}), {1, 0, 0});
    ExpectVecNear(MoveTo({900, 500}), {1, 0, 0});
    t.Step();
    // One more read in a new frame, to show that the message is not repeated.
    UtilInput::GetInputDirection();
    EXPECT_EQ(t.LogCount("UtilInput.GetInputDirection: finger range 0 of a screen 1080 pixels wide is no distance"),
              1u);
}

TEST(Walker, StepsAndTurnsTowardsTheInputDirection) {
    const struct {
        float speed;
        float turn;
        std::initializer_list<Key> keys;
        Vec3 position; // after one second
        Vec3 forward;
    } cases[] = {
        {0, 0, {Key::Right}, {0, 0, 0}, {0, 0, 1}}, // the record's defaults: nothing moves
        {3, 10, {}, {0, 0, 0}, {0, 0, 1}},
        {3, 10, {Key::Right}, {3, 0, 0}, {1, 0, 0}},
        {3, 10, {Key::Up, Key::Left}, {-3 * DIAGONAL, 0, 3 * DIAGONAL}, {-DIAGONAL, 0, DIAGONAL}},
        {2, 10, {Key::Down}, {0, 0, -2}, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " " + std::to_string(c.keys.size()));
        // A new world for each case, so neither held keys nor settings carry over.
        Testing::TestWorld t;
        KitSettings& settings = KitSettings::Of(t.world);
        settings.characterWalkSpeed = c.speed;
        settings.characterAdjRotParameter = c.turn;
        SceneObject* walker = t.world.CreateObject("walker");
        walker->Add<Orin::InputController>();
        Input& input = t.world.Ensure<Input>();
        for (Key k : c.keys) input.QueueKeyDown(k);
        // Thirty frames make a second, so speed 3 covers 3 units. At a turn rate of 10 a third of
        // the remaining angle goes per frame, which leaves about five millionths of it at the end,
        // within the tolerance. The path is straight although turning takes time, so the step
        // follows the input and not the facing.
        t.Step(30);
        ExpectVecNear(walker->Place().LocalPosition(), c.position, 1e-4f);
        ExpectVecNear(walker->Place().Forward(), c.forward, 1e-3f);
    }
}

TEST(Walker, TurnsGraduallyAtTheTurnRate) {
    Testing::TestWorld t;
    KitSettings::Of(t.world).characterAdjRotParameter = 3; // a tenth of the way per frame
    SceneObject* walker = t.world.CreateObject("walker");
    auto* controller = walker->Add<Orin::InputController>();
    t.Step(); // a frame time for Move to use
    controller->Move({1, 0, 0});
    // Forward starts at +z, so the yaw is atan2(x, z). A rate of 3 over 1/30 s takes a tenth of
    // the 90° turn, which is 9°.
    const float angle = glm::degrees(std::atan2(walker->Place().Forward().x, walker->Place().Forward().z));
    EXPECT_NEAR(angle, 9, 1e-3f);
    controller->Move({0, 0, 0});
    controller->Move({0, 1, 0});
    EXPECT_NEAR(glm::degrees(std::atan2(walker->Place().Forward().x, walker->Place().Forward().z)), 9, 1e-3f)
        << "no facing for a zero or vertical direction";
}

} // namespace
