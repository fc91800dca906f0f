/*
 * Queues pointer and key events by hand and steps a world to see when Input reports them. Queued
 * events take effect at the next step. The pressed and released flags last for that one step,
 * while the held state stays until a release is queued.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

TEST(Input, PressedAndReleasedHoldForExactlyOneFrame) {
    Testing::TestWorld t;
    Input& input = t.world.Ensure<Input>();
    input.QueuePointerDown({10, 20});
    t.Step();
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), Vec2(10, 20));
    t.Step();
    EXPECT_FALSE(input.PointerPressed());
    EXPECT_TRUE(input.PointerHeld());
    input.QueuePointerUp({30, 40});
    t.Step();
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_FALSE(input.PointerHeld());
    t.Step();
    EXPECT_FALSE(input.PointerReleased());

    // A press and release between two frames are both seen in the next one.
    input.QueuePointerDown({1, 1});
    // Both edges show in one step, yet held is already false, so code that polls only the held
    // state would miss this tap.
    input.QueuePointerUp({1, 1});
    t.Step();
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_FALSE(input.PointerHeld());
}

TEST(Input, KeysByNameAndPressedOnTheirFirstFrame) {
    Testing::TestWorld t;
    EXPECT_EQ(KeyFromName("R"), Key::R);
    EXPECT_EQ(KeyFromName("r"), Key::R);
    EXPECT_EQ(KeyFromName("Space"), Key::Space);
    EXPECT_EQ(KeyFromName("Nope"), Key::None);
    Input& input = t.world.Ensure<Input>();
    input.QueueKeyDown(Key::K);
    t.Step();
    EXPECT_TRUE(input.KeyPressed(Key::K));
    t.Step();
    EXPECT_FALSE(input.KeyPressed(Key::K));
    EXPECT_TRUE(input.KeyHeld(Key::K));
}

} // namespace
