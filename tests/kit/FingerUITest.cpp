/*
 * Checks the on-screen finger cursor by feeding pointer events to a test world and reading
 * position, tilt and alpha back from a small scene. The tests merely queue input, so a step has to
 * follow before a change can be expected. The fixture covers following, pressing and fading out,
 * while the FingerMode tests build their own worlds for the game mode and the starting settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kit/FingerUI.h"
#include "kit/KitSettings.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::FingerUI;
using Orin::KitSettings;

namespace {

// The numeric fields of FingerUI refer to the ids in the same scene: viewTf to Cursor itself,
// fingerTf and finger both to Finger, circle to Circle. The circle starts at alpha 0, from which
// the press test counts.
const char* kScene = R"({"objects": [{"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}], "children": [
  {"name": "Cursor", "id": 1, "rect": {}, "components": [
     {"type": "FingerUI", "viewTf": 1, "fingerTf": 2, "circle": 3, "finger": 2}], "children": [
    {"name": "Finger", "id": 2, "rect": {}, "components": [{"type": "Image"}]},
    {"name": "Circle", "id": 3, "rect": {}, "components": [{"type": "Image", "color": [1, 1, 1, 0]}]}]}]}]})";

struct Finger : ::testing::Test {
    Testing::TestWorld t;
    Input& input = t.world.Ensure<Input>();
    void SetUp() override { ASSERT_TRUE(t.LoadScene("Hud", kScene)); }
    /// The finger's tilt about the screen's z axis, in degrees.
    float Tilt() {
        // A pure turn about z by an angle a is the quaternion z = sin(a/2), w = cos(a/2), hence
        // the doubled arctangent.
        const Quat q = t.Find("Hud/Cursor/Finger")->Place().Rotation();
        return glm::degrees(2 * std::atan2(q.z, q.w));
    }
    float CircleAlpha() { return t.FindComponent<Image>("Hud/Cursor/Circle")->color.a; }
    float FingerAlpha() { return t.FindComponent<Image>("Hud/Cursor/Finger")->color.a; }
    Vec3 Cursor() { return t.Find("Hud/Cursor")->Place().Position(); }
};

TEST_F(Finger, FollowsThePointerAndTiltsAndShowsTheCircleWhilePressed) {
    input.QueuePointerMove({300, 400});
    t.Step();
    EXPECT_EQ(Cursor(), Vec3(300, 400, 0));
    EXPECT_FLOAT_EQ(Tilt(), 0);

    input.QueuePointerDown({320, 420});
    // Per-frame smoothing: after n pressed frames the tilt is 30° × (1 − 0.8ⁿ), the alpha 0.5 × (1 − 0.9ⁿ).
    for (int n = 1; n <= 20; ++n) {
        // With n = 1 the formulas give 6° and 0.05, with n = 2 they give 10.8° and 0.095.
        t.Step();
        EXPECT_NEAR(Tilt(), 30 * (1 - std::pow(0.8f, n)), 1e-3f) << n;
        EXPECT_NEAR(CircleAlpha(), 0.5f * (1 - std::pow(0.9f, n)), 1e-5f) << n;
    }
    EXPECT_EQ(Cursor(), Vec3(320, 420, 0));

    // Read at release because 20 frames still leave both values short of 30° and 0.5; the decay
    // starts from where they stand.
    const float tilt = Tilt(), alpha = CircleAlpha();
    input.QueuePointerUp({320, 420});
    for (int n = 1; n <= 10; ++n) {
        t.Step();
        EXPECT_NEAR(Tilt(), tilt * std::pow(0.8f, n), 1e-3f) << n;
        EXPECT_NEAR(CircleAlpha(), alpha * std::pow(0.9f, n), 1e-5f) << n;
    }
}

TEST_F(Finger, FadeOutFreezesTheCursorOnceAndFadesTheFinger) {
    input.QueuePointerMove({300, 400});
    t.Step();
    FingerUI* finger = FingerUI::Inst();
    ASSERT_NE(finger, nullptr);
    finger->FadeOut();
    EXPECT_FALSE(finger->Enabled());
    input.QueuePointerMove({600, 900});
    t.StepSeconds(0.5f);
    EXPECT_EQ(Cursor(), Vec3(300, 400, 0)) << "frozen";
    EXPECT_NEAR(FingerAlpha(), 0.25f, 0.05f);

    // The first fade is still running here, so a second one would raise the count.
    const std::size_t tweens = TweenEngine::Of(t.world).ActiveCount();
    finger->FadeOut();
    EXPECT_EQ(TweenEngine::Of(t.world).ActiveCount(), tweens) << "a second call does nothing";
    t.StepSeconds(0.6f);
    EXPECT_EQ(FingerAlpha(), 0);
}

TEST(FingerMode, OnlyTheCaptureModeShowsTheCursor) {
    for (auto mode : {KitSettings::GameMode::Capture, KitSettings::GameMode::Build}) {
        Testing::TestWorld t;
        // Set before the scene loads, so that the component sees no other mode.
        KitSettings::Of(t.world).gameMode = mode;
        ASSERT_TRUE(t.LoadScene("Hud", kScene));
        t.Step();
        EXPECT_EQ(t.Find("Hud/Cursor")->ActiveSelf(), mode == KitSettings::GameMode::Capture);
    }
}

TEST(FingerMode, TheKitSettingsStartWithTheRecordsValues) {
    Testing::TestWorld t;
    const KitSettings& s = KitSettings::Templates();
    EXPECT_EQ(&s, &KitSettings::Of(t.world)) << "the current world's";
    EXPECT_EQ(s.gameMode, KitSettings::GameMode::Capture);
    EXPECT_FLOAT_EQ(s.fingerRange, 0.4f);
    EXPECT_EQ(s.characterWalkSpeed, 0);
    EXPECT_EQ(s.characterAdjRotParameter, 0);
}

} // namespace
