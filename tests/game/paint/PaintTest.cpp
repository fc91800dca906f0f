/*
 * Checks recolouring, spray coverage and vehicle turning by running the components in a headless
 * world frame by frame. Requests go in through component calls, public fields or queued pointer
 * input. Stepping the world lets them take effect, and the checks then read fields, materials,
 * label text or the captured log. Two fixtures build the scenes, one for colour fades on a car
 * body and one for the percentage that a HUD works out from counters on painted textures. Time
 * matters throughout, as fades and coverage baselines need simulated seconds to finish.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/hud/UISprayController.h"
#include "game/paint/ColorChangeable.h"
#include "game/paint/ColorChangeableManager.h"
#include "game/paint/ColorChangeableSprayMode.h"
#include "game/paint/RotationCont.h"
#include "platform/core/Math.h"
#include "platform/paint/ChannelCounter.h"
#include "platform/paint/Paintable.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::Velmora::ColorChangeable;
using Orin::Velmora::ColorChangeableSprayMode;
using Orin::Velmora::RotationCont;
using Orin::Velmora::UISprayController;

namespace {

// Compares each channel, alpha included, with a tolerance of 0.001, so float rounding in a blended
// colour does not fail a test.
bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
}

// A palette with one recolourable body whose "Body" material starts white.
struct Palette : ::testing::Test {
    Testing::TestWorld t;
    // These pointers refer to components living in the world of `t`, so the fixture must not
    // delete them.
    ColorChangeableManager* palette = nullptr;
    ColorChangeable* body = nullptr;
    int ended = 0;

    void SetUp() override {
        palette = t.world.CreateObject("Palette")->Add<ColorChangeableManager>();
        SceneObject* car = t.world.CreateObject("Car");
        auto* renderer = car->Add<MeshRenderer>();
        // The glass takes slot 0 so that finding the body proves a choice among materials, not
        // just use of the first slot.
        renderer->SetSharedMaterial(0, std::make_shared<Material>("Glass"));
        renderer->SetSharedMaterial(1, std::make_shared<Material>("Car_Body"));
        body = car->Add<ColorChangeable>();
        t.Step();
        // A fatal failure in SetUp keeps the test body from running, so `BodyColor` can
        // dereference the material without a check.
        ASSERT_TRUE(body->BodyMaterial());
    }
    Color BodyColor() const { return body->BodyMaterial()->MainColor(); }
};

TEST_F(Palette, FindsTheBodyMaterialAndRegisters) {
    EXPECT_EQ(palette->ColorChangeables().size(), 1u);
    EXPECT_TRUE(t.Logged("material Set: // name::Car_Body"));
}

// `colorChangeComplete` is true while a fade runs and false once it has ended, the reverse of how
// it reads. Blue is dropped during the red fade, leaving `changeColor` red, and the same request
// is taken at once after the fade.
TEST_F(Palette, SecondColourDuringAFadeIsIgnoredAndAcceptedAfterHalfASecond) {
    palette->OnClickFreeColorCallback(Color::Red());
    t.Step();
    EXPECT_TRUE(palette->colorChangeComplete);
    palette->OnClickFreeColorCallback(Color::Blue());
    EXPECT_TRUE(Near(palette->changeColor, Color::Red()));
    t.StepSeconds(0.5f);
    t.Step();
    EXPECT_FALSE(palette->colorChangeComplete);
    EXPECT_TRUE(Near(BodyColor(), Color::Red()));
    palette->OnClickFreeColorCallback(Color::Blue());
    EXPECT_TRUE(palette->colorChangeComplete);
    EXPECT_TRUE(Near(palette->changeColor, Color::Blue()));
}

// White on a white body leaves nothing to blend, so one frame is enough to clear both the
// palette's flag and the body's.
TEST_F(Palette, TheColourTheBodyHasEndsTheFadeAtOnce) {
    palette->OnClickFreeColorCallback(Color::White());
    t.Step();
    EXPECT_FALSE(palette->colorChangeComplete);
    EXPECT_FALSE(body->setColorSetUpComplete);
}

TEST_F(Palette, DoneIsIgnoredDuringAFade) {
    palette->Initialize([this] { ++ended; });
    palette->OnClickFreeColorCallback(Color::Red());
    palette->OnClickDoneButtonCallback();
    EXPECT_EQ(ended, 0);
    t.StepSeconds(0.6f);
    palette->OnClickDoneButtonCallback();
    EXPECT_EQ(ended, 1);
}

// Takes a value below, inside and above the range 0 to 1 through both setters, reading the results
// back from the material itself.
TEST_F(Palette, SmoothnessAndMetallicAreClamped) {
    struct Case {
        float in, out;
    };
    for (const Case c : {Case{-0.5f, 0.0f}, Case{0.3f, 0.3f}, Case{1.7f, 1.0f}}) {
        palette->SetSmoothness(c.in);
        palette->SetMetallic(c.in);
        EXPECT_FLOAT_EQ(body->BodyMaterial()->GetFloat("_Glossiness"), c.out) << c.in;
        EXPECT_FLOAT_EQ(body->BodyMaterial()->GetFloat("_Metallic"), c.out) << c.in;
    }
}

// A spray HUD with its percentage label and a spray mode that is painting; counters over 40 × 25 textures.
struct Coverage : ::testing::Test {
    Testing::TestWorld t;
    UISprayController* hud = nullptr;
    ColorChangeableSprayMode* mode = nullptr;
    Text* label = nullptr;

    void SetUp() override {
        mode = t.world.CreateObject("Spray")->Add<ColorChangeableSprayMode>();
        SceneObject* h = t.world.CreateObject("Hud");
        label = h->Add<Text>();
        hud = h->Add<UISprayController>();
        hud->mp_ratio = label;
        t.Step();
        mode->SetCurrentPaintState(ColorChangeableSprayMode::PaintState::PaintingMode);
    }
    // A 40 × 25 texture has 1000 texels, the maximum the tests register per counter, so 10 texels
    // make one percent.
    std::pair<Paintable*, ChannelCounter*> MakeCounter(const std::string& name) {
        SceneObject* o = t.world.CreateObject(name);
        auto* paint = o->Add<Paintable>();
        paint->width = 40;
        paint->height = 25;
        auto* counter = o->Add<ChannelCounter>();
        counter->interval = 0;
        t.Step();
        return {paint, counter};
    }
    /// Paints the first `texels` texels with `c` and lets the counter see it.
    void Paint(Paintable* paint, int texels, const Color& c) {
        const auto& tex = paint->PaintTexture();
        // Fills row by row: index 41 lands at x 1, y 1. `texels` must not exceed 1000, or y would
        // pass the last row, 24.
        for (int i = 0; i < texels; ++i) tex->SetPixelColor(i % 40, i / 40, c);
        paint->SyncExternalChanges();
        t.Step(2);
    }
    std::string Shown() const { return label->text; }
};

TEST_F(Coverage, WaitsForTheBaselineNeverFallsAndClamps) {
    auto [paint, counter] = MakeCounter("Body");
    hud->PaintCounter_Add(counter, 1000, 0);
    // These 500 texels are painted before the baseline exists, so they become part of it and earn
    // no percentage later.
    Paint(paint, 500, Color::Red());
    // Together with the two frames in `Paint` this stays short of the roughly three seconds a
    // baseline takes; the further second below passes it.
    t.StepSeconds(2.5f);
    EXPECT_EQ(Shown(), "0%"); // no baseline yet: nothing measured
    EXPECT_TRUE(hud->list_initialColors.empty());
    t.StepSeconds(1.0f);
    ASSERT_EQ(hud->list_initialColors.size(), 1u);
    EXPECT_EQ(Shown(), "0%");

    struct Step {
        int texels;
        Color color;
        const char* shown;
    };
    // From the baseline (500 red), painting more red moves green and blue; painting back never lowers it.
    for (const Step s :
         {Step{799, Color::Red(), "29%"}, Step{1000, Color::Red(), "50%"}, Step{600, Color::White(), "50%"}}) {
        // Textures are not reset between steps. 799 red gives 299 new texels of 1000, cut to 29%;
        // 1000 red gives 500, so 50%. Whitening the first 600 leaves the texture closer to its
        // baseline, yet the label holds 50%.
        Paint(paint, s.texels, s.color);
        EXPECT_EQ(Shown(), s.shown) << s.texels;
    }
    EXPECT_FLOAT_EQ(mode->paintRatio, hud->ratio);
}

// 799 of 1000 is 79.9%, shown as 79% because the fraction is cut, not rounded. Halving the maximum
// to 500 makes 1000 painted texels twice the total, which is held at a ratio of 1.
TEST_F(Coverage, TruncatesAndClampsThePercentage) {
    auto [paint, counter] = MakeCounter("Body");
    hud->PaintCounter_Add(counter, 1000, 0);
    t.StepSeconds(3.1f);
    Paint(paint, 799, Color::Red());
    EXPECT_EQ(Shown(), "79%");
    hud->paintableMaxCount = 500;
    Paint(paint, 1000, Color::Red());
    EXPECT_EQ(Shown(), "100%");
    EXPECT_FLOAT_EQ(hud->ratio, 1.0f);
    EXPECT_TRUE(hud->DoneButtonActivate_Fin);
    EXPECT_EQ(t.LogCount("// Done Activate"), 1u);
}

TEST_F(Coverage, OneBaselinePerTextureNumberAndEveryBaselineAwaited) {
    auto [paintA, counterA] = MakeCounter("PartA");
    auto [paintB, counterB] = MakeCounter("PartB");
    auto [paintC, counterC] = MakeCounter("PartC");
    hud->PaintCounter_Add(counterA, 1000, 7);
    t.StepSeconds(3.1f);
    // Number 7 already has a baseline from the first counter, so the second adds none, though its
    // 1000 texels still join the total.
    hud->PaintCounter_Add(counterB, 1000, 7);
    EXPECT_EQ(hud->list_initialColors.size(), 1u);
    hud->PaintCounter_Add(counterC, 1000, 8);
    Paint(paintA, 400, Color::Red());
    EXPECT_EQ(Shown(), "0%"); // texture 8 has no baseline yet
    t.StepSeconds(3.1f);
    EXPECT_EQ(hud->list_initialColors.size(), 2u);
    Paint(paintB, 200, Color::Red());
    EXPECT_EQ(Shown(), "20%"); // (400 + 200) of 3000
    EXPECT_EQ(hud->paintableMaxCount, 3000);
}

// The vehicle turns only while the pointer is held, by its offset from the centre.
TEST(RotationContTest, TurnsByThePointerOffsetFromTheCentre) {
    Testing::TestWorld t;
    auto* mode = t.world.CreateObject("Spray")->Add<ColorChangeableSprayMode>();
    SceneObject* car = t.world.CreateObject("Car");
    auto* rotation = t.world.CreateObject("Rotation")->Add<RotationCont>();
    rotation->rotationTarget = car;
    rotation->rotationRate = 60;
    // Starting at 90 keeps the measured angles clear of the wrap at 0, so plain subtraction gives
    // the turn.
    car->Place().SetEulerAngles({0, 90, 0});
    t.Step();
    mode->SetCurrentPaintState(ColorChangeableSprayMode::PaintState::PaintingMode);
    Input& input = t.world.Ensure<Input>();
    struct Case {
        float x;
        float perFrame;
    };
    const float w = static_cast<float>(t.world.Screen().width);
    for (const Case c : {Case{w / 2, 0}, Case{w, -30}}) {
        input.QueuePointerDown({c.x, 500});
        t.Step();
        // Read after the press frame, so the difference covers exactly one frame with the pointer
        // already held.
        const float before = ToEulerDegrees(car->Place().Rotation()).y;
        t.Step();
        const float after = ToEulerDegrees(car->Place().Rotation()).y;
        EXPECT_NEAR(after - before, c.perFrame, 1e-2f) << c.x;
        input.QueuePointerUp({c.x, 500});
        t.Step();
        EXPECT_EQ(rotation->PrePosition, Vec3(0, 0, 0));
    }
    EXPECT_TRUE(rotation->isRequiredReturn);
}

} // namespace
