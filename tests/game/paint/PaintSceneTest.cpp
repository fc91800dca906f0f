// The colour step in the shipped level scene: the palette on a palette vehicle, the spray mode, the layout
// and the coverage meter on a spray vehicle, with the scene's own level flow, HUD, profile, ads and camera.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/build/Car.h"
#include "game/build/MoveRearManager.h"
#include "game/flow/Animations.h"
#include "game/flow/CarColoring.h"
#include "game/flow/UserManager.h"
#include "game/hud/InGameUIManager.h"
#include "game/hud/UIColorSliderController.h"
#include "game/hud/UIScrollViewButtonController.h"
#include "game/hud/UIScrollViewController.h"
#include "game/hud/UISprayController.h"
#include "game/level/GameLoopManager.h"
#include "game/paint/ColorChangeable.h"
#include "game/paint/ColorChangeableManager.h"
#include "game/paint/ColorChangeablePainterMove.h"
#include "game/paint/ColorChangeableSprayMode.h"
#include "game/paint/PaintCountSetter.h"
#include "game/paint/RotationCont.h"
#include "game/paint/SprayViewFit.h"
#include "kit/OrinButton.h"
#include "platform/anim/Animator.h"
#include "platform/core/Enum.h"
#include "platform/core/Math.h"
#include "platform/paint/ChannelCounter.h"
#include "platform/paint/PaintSpray.h"
#include "platform/paint/Paintable.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/Services.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectPlacement.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "services/AdMediationManager.h"
#include "services/AnalyticsEventManager.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestServices.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using namespace Orin::Velmora;
using Orin::OrinButton;
using PaintState = ColorChangeableSprayMode::PaintState;

namespace {

// Both strings must match the shipped scene: the level's name in the build list and the path of
// the object whose children are the vehicles.
constexpr const char* LEVEL = "Level_00001";
constexpr const char* CAR_FOLDER = "Garage/CarFolder";

// Compares all four channels, alpha included, within 0.001. A fade that stops at 99% of the way
// from white to red still has 0.01 of green and fails.
bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
}

/// Degrees from `from` to `to`, in −180..180.
float Turn(float from, float to) {
    // Adding 540 keeps the dividend positive, because fmod takes the sign of its first argument.
    // From 350 to 10: -340 + 540 = 200, less 180 gives 20; from 10 to 350: 880 mod 360 = 160, less
    // 180 gives -20. An exact half turn comes out as -180.
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return d;
}

class ColourStep : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::InstallServices(t.world, mDir, Testing::QuickAdSettings({}, 1.0));
        ASSERT_TRUE(t.world.Scenes().LoadBuildList());
        ASSERT_TRUE(t.world.Scenes().LoadNow(LEVEL));

        ASSERT_TRUE(t.FindComponent<UserManager>("Systems/UserManager"));
        ASSERT_TRUE(t.FindComponent<Orin::AnalyticsEventManager>("Systems/AnalyticsEventManager"));
        ASSERT_TRUE(t.FindComponent<Orin::AdMediationManager>("Systems/AdMediationManager"));
        ASSERT_TRUE(t.FindComponent<AdManager>("Systems/AdManager"));
        ASSERT_TRUE(t.FindComponent<Canvas>("Canvas"));
        hud = t.FindComponent<InGameUIManager>("Canvas/HUD");
        colorPanel = t.FindComponent<UIColorSliderController>("Canvas/ColorPanel");
        spray = t.FindComponent<UISprayController>("Canvas/SprayPanel");
        ASSERT_TRUE(hud && colorPanel && spray);
        ASSERT_EQ(hud->mColorSlider.Get(), colorPanel);
        ASSERT_EQ(hud->mSprayRate.Get(), spray);
        flow = t.FindComponent<GameLoopManager>("Systems/GameLoopManager");
        palette = ColorChangeableManager::Inst();
        mode = ColorChangeableSprayMode::Inst();
        rotation = t.FindComponent<RotationCont>("Systems/ColorChangeableSprayMode");
        camera = t.FindComponent<Animator>("Main Camera");
        ASSERT_TRUE(flow && palette && mode && rotation && camera);
        t.Step(10); // the first ads load; selection has hidden every vehicle
    }

    SceneObject* Folder() const { return t.Find(CAR_FOLDER); }
    // The children of the folder are found by the enumerator's name, so renaming a vehicle in the
    // scene or in the enum breaks the lookup.
    SceneObject* VehicleObject(CarType type) const {
        return t.Find(std::string(CAR_FOLDER) + "/" + std::string(EnumName(type)));
    }

    /// Shows `type` alone, as selection leaves it, and makes it the level's vehicle.
    Car* Choose(CarType type, RecipeType recipe = RecipeType::P100_Default) {
        // Relies on the enum running from 0 to Max without gaps and on each value having an object
        // in the folder, as the result of the lookup is used directly.
        for (int i = 0; i < static_cast<int>(CarType::Max); ++i) {
            SceneObject* v = VehicleObject(static_cast<CarType>(i));
            // Objects already in the right state are left alone, so choosing the same vehicle
            // again causes no extra activation.
            if (v->ActiveSelf() != (i == static_cast<int>(type))) v->SetActive(i == static_cast<int>(type));
        }
        Car* car = VehicleObject(type)->Get<Car>();
        flow->SetChosenCar(car);
        flow->chosenRecipeType = recipe;
        // By the time Choose returns, the counters of the body panels are in
        // spray->list_paintCounter; the coverage tests read that list straight afterwards. Their
        // baseline follows about three seconds later.
        car->EditPaintSettings();
        car->InitializeAllSets();
        t.Step();
        return car;
    }

    std::vector<PaintCountSetter*> vehicleParts(CarType type) const {
        return VehicleObject(type)->FindChild("Parts")->GetAllInChildren<PaintCountSetter>(true);
    }
    std::vector<ColorChangeable*> Bodies(CarType type) const {
        return VehicleObject(type)->GetAllInChildren<ColorChangeable>();
    }

    /// The main camera through the placement views to the spray view, as the level moves it: the stretching
    /// phase starts the chain of the length, the level flow steps it on after each section.
    void PanToSprayView(RecipeType recipe) {
        // P050 has a pan clip of its own; the other lengths share the long one.
        camera->Play(recipe == RecipeType::P050_Default ? "camera_cs_lf_pan_short" : "camera_cs_lf_pan");
        for (const std::int32_t trigger :
             {Animations::Params::NextPan, Animations::Params::NextPan, Animations::Params::SprayPan}) {
            // The wait comes before the trigger, so each view has 2.1 s to play before the next is
            // asked for. With the last 1.1 s the whole pan takes 7.4 s.
            t.StepSeconds(2.1f);
            camera->SetTrigger(trigger);
        }
        t.StepSeconds(1.1f);
        // A normalized time of 1 or more means the last clip has played to its end and the camera
        // is at rest. A failure here leaves only this helper; the calling test carries on with the
        // failure recorded.
        ASSERT_GE(camera->GetCurrentStateNormalizedTime(), 1.0f) << camera->CurrentStateName();
    }

    /// Screen rows the vehicle's body covers in the spray view (lowest, highest), measured on its panels.
    std::pair<float, float> BodyRows(CarType type) {
        // This local hides the fixture's member of the same name, which is the Animator; here the
        // Camera itself is needed to project points.
        const Camera* camera = Camera::Main(t.world);
        // The limits start inverted so that the first projected point replaces both. With no
        // matching panel they would be returned as they are, so the vehicle needs at least one.
        float lo = 1e9f, hi = -1e9f;
        for (Paintable* p : VehicleObject(type)->GetAllInChildren<Paintable>()) {
            // rfind with position 0 can match only at the start, which makes this a test for the
            // prefix "Body". Placed parts and other paintable objects do not widen the range.
            if (p->Owner().Name().rfind("Body", 0) != 0) continue;
            const Bounds b = p->Owner().Get<MeshRenderer>()->WorldBounds();
            for (float y : {b.Min().y, b.Max().y}) {
                // Projects the top and the bottom edge of the panel's box, at its middle in x and
                // on its face of largest z. Both go through min and max, so it does not matter
                // which one lands higher on the screen.
                const float s = camera->WorldToScreenPoint({b.center.x, y, b.Max().z}).y;
                lo = std::min(lo, s);
                hi = std::max(hi, s);
            }
        }
        return {lo, hi};
    }

    /// A careful player: the pointer held down and swept across the body in rows, and every few seconds
    /// held at the right edge for a second to turn the next side of the vehicle to the spray.
    void Sweep(float seconds, CarType type, std::vector<std::string>* shownEachSecond = nullptr) {
        Input& input = t.world.Ensure<Input>();
        // Measured again on each call, since the vehicle may have turned since the last one and
        // its world bounds with it.
        const auto [lo, hi] = BodyRows(type);
        const float w = static_cast<float>(t.world.Screen().width);
        // The sweep counts 30 frames to a second. One second gives 29 moves plus one step each for
        // pressing and releasing.
        const int frames = static_cast<int>(seconds * 30.0f);
        Vec2 at{w * 0.5f, (lo + hi) * 0.5f};
        // The press is at mid-width, where the offset from the centre is zero, so starting a sweep
        // does not turn the vehicle.
        input.QueuePointerDown(at);
        t.Step();
        for (int f = 1; f < frames; ++f) {
            // The pattern carries on across calls, as one player's hand would.
            const int inCycle = ++mSweepFrame % 150; // five seconds: four of sweeping, one of turning
            // Frames 120 to 149 of the cycle hold the pointer in the last column of the screen,
            // the largest offset to the right, at the height it had. That is the part that brings
            // a new side round.
            if (inCycle >= 120) {
                at = {w - 1, at.y};
            } else {
                // Over 40 frames x runs from 0 to 1 and back: frame 10 gives 0.5, frame 20 gives
                // 1, frame 30 gives 0.5 again. The mean is 0.5, so the offsets to the left and
                // right of the centre balance within one pass.
                const float phase = static_cast<float>(inCycle % 40) / 40.0f; // one pass in 1.33 s
                const float x = phase < 0.5f ? phase * 2 : 2 - phase * 2;
                // The row changes each 20 frames, at the turning points of x, so rows are swept
                // alternately rightwards and leftwards. Frames 0 to 119 visit rows 0 to 5 once.
                const int row = (inCycle / 20) % 6;
                // x stays between 6% and 94% of the width. Row 0 lies at 10% of the body's height
                // range and row 5 at 0.1 + 5 × 0.16 = 90%, so the sweep keeps off the extreme
                // edges.
                at = {w * (0.06f + 0.88f * x), lo + (hi - lo) * (0.1f + 0.16f * static_cast<float>(row))};
            }
            input.QueuePointerMove(at);
            t.Step();
            // The label is read after the step, when it shows the result of that frame. A call of
            // 6 s has frames 1 to 179 and so adds five entries, at 30, 60, 90, 120 and 150.
            if (shownEachSecond && f % 30 == 0) shownEachSecond->push_back(spray->mp_ratio->text);
        }
        input.QueuePointerUp(at);
        t.Step();
    }

    /// Stretches the chosen vehicle to the recipe's length, as the stretching phase does before any paint.
    void Stretch(CarType type, RecipeType recipe) {
        auto* rear = VehicleObject(type)->FindChild("Back")->Get<Animator>();
        ASSERT_NE(rear, nullptr);
        // Enabled before Play, so that the clip runs during the wait that follows; the 1.7 s give
        // it time to finish before baselines or paint depend on the shape.
        rear->SetEnabled(true);
        rear->Play(recipe == RecipeType::P050_Default   ? "recede_050"
                   : recipe == RecipeType::P075_Default ? "recede_075"
                                                        : "recede");
        t.StepSeconds(1.7f);
    }

    /// Sprays `type` from the start of its colour step; the baselines are taken first.
    void StartSpraying(CarType type, RecipeType recipe = RecipeType::P100_Default) {
        // The order carries the set-up. The vehicle is chosen before it is stretched, the 3.1 s
        // let the baselines form on unpainted panels, and only then does the mode start. The last
        // wait outlasts the slide of the layout, so tests begin with the vehicle at its turning
        // position.
        PanToSprayView(recipe);
        Choose(type, recipe);
        Stretch(type, recipe);
        t.StepSeconds(3.1f);
        mode->Initialize([this] { ++ended; });
        t.StepSeconds(rotation->UpTime + 0.2f);
    }

    /// The big SUV stands re-centred for the shorter lengths, as the stretching phase leaves it.
    void StandAsStretched(CarType type, RecipeType recipe) {
        if (type == CarType::Hummer_H3)
            VehicleObject(type)->Place().SetLocalPosition({recipe == RecipeType::P100_Default ? 0.6f : 0.0f, 0, 0});
    }

    Testing::ScratchDir mScratch; // outlives the world, which may write as it closes
    std::filesystem::path mDir = mScratch / "data";
    Testing::TestWorld t;
    InGameUIManager* hud = nullptr;
    UIColorSliderController* colorPanel = nullptr;
    UISprayController* spray = nullptr;
    GameLoopManager* flow = nullptr;
    ColorChangeableManager* palette = nullptr;
    ColorChangeableSprayMode* mode = nullptr;
    RotationCont* rotation = nullptr;
    Animator* camera = nullptr;
    // Counts how often the end callback ran instead of noting that it did, so a step that ended
    // twice would also fail.
    int ended = 0;

private:
    // Position within the sweep pattern, advanced once per move and not reset by Sweep. GoogleTest
    // builds a new fixture for each test, so each one starts from the same place.
    int mSweepFrame = 0;
};

// ---- palette ---------------------------------------------------------------------------------------------

using PaletteScene = ColourStep;

TEST_F(PaletteScene, ASecondColourDuringAFadeIsIgnoredAndTakenAfterHalfASecond) {
    Car* car = Choose(CarType::Cadillac_Escalade);
    palette->Initialize([this] { ++ended; });
    const Color first = car->colorings[1]->albedoColor, second = car->colorings[2]->albedoColor;
    // The arguments are the colour, its index among the vehicle's colourings, and whether it is a
    // reward colouring. With false the fade starts at once, without a video.
    palette->OnClickColorCallback(first, 1, false);
    t.Step();
    palette->OnClickColorCallback(second, 2, false);
    // Read this flag against its name: it is true while a fade runs and false once the fade is
    // over.
    EXPECT_TRUE(palette->colorChangeComplete);
    EXPECT_TRUE(Near(palette->changeColor, first));
    // The fade takes half a second; the extra step covers the frame in which the end is noticed.
    t.StepSeconds(0.5f);
    t.Step();
    EXPECT_FALSE(palette->colorChangeComplete);
    const std::vector<ColorChangeable*> bodies = Bodies(CarType::Cadillac_Escalade);
    // Guards the loop below, which would pass without checking anything if no bodies were found.
    ASSERT_GE(bodies.size(), 6u);
    for (ColorChangeable* body : bodies) EXPECT_TRUE(Near(body->BodyMaterial()->MainColor(), first));

    palette->OnClickColorCallback(second, 2, false);
    EXPECT_TRUE(palette->colorChangeComplete);
    t.StepSeconds(0.6f);
    for (ColorChangeable* body : bodies) EXPECT_TRUE(Near(body->BodyMaterial()->MainColor(), second));
}

TEST_F(PaletteScene, TheColourTheBodyHasEndsTheFadeInTheFirstFrame) {
    // The first click brings the body to colour 3, and the second asks for the same colour. The
    // flag still goes up with the click, and one step is enough to drop it, so the panel is not
    // blocked for half a second by a change nobody can see.
    Car* car = Choose(CarType::Cadillac_Escalade);
    palette->Initialize(nullptr);
    const Color c = car->colorings[3]->albedoColor;
    palette->OnClickColorCallback(c, 3, false);
    t.StepSeconds(0.6f);
    ASSERT_FALSE(palette->colorChangeComplete);
    palette->OnClickColorCallback(c, 3, false);
    ASSERT_TRUE(palette->colorChangeComplete);
    t.Step();
    EXPECT_FALSE(palette->colorChangeComplete);
}

TEST_F(PaletteScene, DoneIsIgnoredDuringAFadeAndEndsTheStepAfterIt) {
    Car* car = Choose(CarType::Cadillac_Escalade);
    palette->Initialize([this] { ++ended; });
    ASSERT_TRUE(colorPanel->Owner().ActiveSelf());
    OrinButton* done = colorPanel->DoneButton();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->Owner().FindChild("Text")->Get<Text>()->text, "Done");
    // No step is taken between this click and the one on Done, so Done meets a fade that has only
    // just begun. The press is dropped rather than queued: the step ends only with the second
    // press, after the fade.
    palette->OnClickColorCallback(car->colorings[1]->albedoColor, 1, false);
    done->onClick.Invoke();
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(colorPanel->Owner().ActiveSelf());
    t.StepSeconds(0.6f);
    done->onClick.Invoke();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(colorPanel->Owner().ActiveSelf());
}

TEST_F(PaletteScene, TwoRewardColouringsShareOneUnlock) {
    Car* car = Choose(CarType::Cadillac_Escalade);
    std::vector<int> rewards;
    // Reward colourings are found by their property, not by fixed indices, so reordering the list
    // of the vehicle does not break the test.
    for (std::size_t i = 0; i < car->colorings.size(); ++i)
        if (car->colorings[i]->IsRewardColor()) rewards.push_back(static_cast<int>(i));
    ASSERT_EQ(rewards.size(), 2u);
    palette->Initialize(nullptr);
    // Both preconditions matter: an unlock already present would skip the video, and without a
    // loaded ad none could be shown.
    ASSERT_FALSE(palette->isRewardColorUnlocked());
    ASSERT_TRUE(AdManager::Inst()->CanShowRewardAd());

    const Color first = car->colorings[rewards[0]]->albedoColor;
    palette->OnClickColorCallback(first, rewards[0], true);
    EXPECT_FALSE(palette->colorChangeComplete) << "the colour waits for the video";
    t.StepSeconds(4);
    EXPECT_TRUE(palette->isRewardColorUnlocked());
    // The unlock is stored for the vehicle under the single entry ColorSP1, not per colour, which
    // is why the second colouring finds it already granted.
    EXPECT_TRUE(UserManager::Inst()->UserData().IsUnlocked({CarType::Cadillac_Escalade, PartType::ColorSP1}));
    t.StepSeconds(0.6f);
    for (ColorChangeable* body : Bodies(CarType::Cadillac_Escalade))
        EXPECT_TRUE(Near(body->BodyMaterial()->MainColor(), first));

    // The other one applies at once, without a video.
    const Color second = car->colorings[rewards[1]]->albedoColor;
    palette->OnClickColorCallback(second, rewards[1], true);
    EXPECT_TRUE(palette->colorChangeComplete);
    EXPECT_TRUE(Near(palette->changeColor, second));
}

TEST_F(PaletteScene, TheSlidersReachEveryBodyAndClamp) {
    Choose(CarType::Cadillac_Escalade);
    palette->Initialize(nullptr);
    auto* smoothness = t.FindComponent<Slider>("Canvas/ColorPanel/SliderPlate/SmoothnessSlider");
    auto* metallic = t.FindComponent<Slider>("Canvas/ColorPanel/SliderPlate/MetallicSlider");
    ASSERT_TRUE(smoothness && metallic);
    const std::vector<ColorChangeable*> bodies = Bodies(CarType::Cadillac_Escalade);
    // Different values for the two sliders, so that a slider wired to the wrong property would be
    // noticed.
    smoothness->SetValue(0.3f);
    metallic->SetValue(0.6f);
    for (ColorChangeable* body : bodies) {
        EXPECT_FLOAT_EQ(body->BodyMaterial()->GetFloat("_Glossiness"), 0.3f) << body->Owner().Path();
        EXPECT_FLOAT_EQ(body->BodyMaterial()->GetFloat("_Metallic"), 0.6f) << body->Owner().Path();
    }
    struct Case {
        float in, out;
    };
    // Values outside the range go to the palette directly, to check its own limits: -0.5 becomes 0
    // and 1.7 becomes 1.
    for (const Case c : {Case{-0.5f, 0.0f}, Case{1.7f, 1.0f}})
        for (ColorChangeable* body : bodies) {
            palette->SetSmoothness(c.in);
            palette->SetMetallic(c.in);
            EXPECT_FLOAT_EQ(body->BodyMaterial()->GetFloat("_Glossiness"), c.out) << c.in;
            EXPECT_FLOAT_EQ(body->BodyMaterial()->GetFloat("_Metallic"), c.out) << c.in;
        }
}

// ---- spray mode and layout -------------------------------------------------------------------------------

using SprayScene = ColourStep;

TEST_F(SprayScene, DoneRightAfterTheStartScoresZeroAndTweensTheLayoutBack) {
    PanToSprayView(RecipeType::P100_Default);
    Choose(CarType::Hummer_H3);
    t.StepSeconds(3.1f);
    SceneObject* folder = Folder();
    SceneObject* vehicle = VehicleObject(CarType::Hummer_H3);
    // The layout moves two objects along two axes, the folder in y and the vehicle in x. Both rest
    // positions are noted before the mode starts, since they are what the return has to reach.
    const float y0 = folder->Place().LocalPosition().y;
    const float x0 = vehicle->Place().LocalPosition().x;
    // A score other than zero is planted first, so that the zero checked below must have been
    // written by Done.
    flow->SetPaintSectionScore(0.5f);
    mode->Initialize([this] { ++ended; });
    // After a single step the slide in has barely begun, so Done has to turn round a layout that
    // is still on its way.
    t.Step();
    ASSERT_TRUE(rotation->isRequiredReturn);
    mode->OnClickDoneButtonCallback();
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(flow->PaintScore(), 0.0f);
    EXPECT_EQ(mode->currentPaintState(), PaintState::PaintFin);
    EXPECT_FALSE(mode->sprayCont_toLine->Owner().ActiveSelf());
    // The score and the state change at once, but the way back takes time. The collider and the
    // isRequiredReturn flag are checked only after it.
    t.StepSeconds(rotation->UpTime + 0.3f);
    EXPECT_NEAR(folder->Place().LocalPosition().y, y0, 1e-3f);
    EXPECT_NEAR(vehicle->Place().LocalPosition().x, x0, 1e-3f);
    EXPECT_FALSE(rotation->object_sprayCollider->ActiveSelf());
    EXPECT_FALSE(rotation->isRequiredReturn);
}

TEST_F(SprayScene, TheVehicleTurnsByThePointerOffsetFromTheCentre) {
    StartSpraying(CarType::Hummer_H3);
    Input& input = t.world.Ensure<Input>();
    const float w = static_cast<float>(t.world.Screen().width);
    struct Case {
        float x;
        float perFrame;
    };
    // The turn per frame is minus the offset from the centre, as a share of the width, times
    // rotationRate. At the right edge the share is 0.5, hence -rotationRate / 2; at the centre it
    // is 0.
    for (const Case c : {Case{w / 2, 0}, Case{w, -rotation->rotationRate / 2}}) {
        // Row 1300 has to stay clear of the HUD controls, as a touch on them would not turn the
        // vehicle.
        input.QueuePointerDown({c.x, 1300});
        // This step delivers the press. The yaw is sampled after it, so the next step is measured
        // with the pointer already held.
        t.Step();
        const float before = ToEulerDegrees(Folder()->Place().Rotation()).y;
        t.Step();
        EXPECT_NEAR(Turn(before, ToEulerDegrees(Folder()->Place().Rotation()).y), c.perFrame, 1e-2f) << c.x;
        input.QueuePointerUp({c.x, 1300});
        t.Step();
    }
}

TEST_F(SprayScene, TouchesOnTheHudNeitherSprayNorTurn) {
    StartSpraying(CarType::Hummer_H3);
    OrinButton* done = colorPanel->DoneButton();
    ASSERT_TRUE(done && done->Owner().ActiveInHierarchy());
    // The done button sits right of the centre: a touch there would turn the vehicle.
    auto* rect = done->Owner().PlaceAs<RectPlacement>();
    // The rectangle is brought up to date before its screen bounds are read; the touch must land
    // on the button as it is laid out now.
    rect->RefreshChain();
    const Vec2 on = (rect->ScreenBounds().min + rect->ScreenBounds().max) * 0.5f;
    ASSERT_GT(on.x, static_cast<float>(t.world.Screen().width) / 2);
    const float yaw = ToEulerDegrees(Folder()->Place().Rotation()).y;
    Input& input = t.world.Ensure<Input>();
    input.QueuePointerDown(on);
    t.Step();
    // Makes sure the touch really hit the HUD. Without this the missing turn could simply mean
    // that the press had not arrived.
    ASSERT_TRUE(PointerRouter::Get().IsPointerOverUi());
    t.Step(10);
    EXPECT_NEAR(Turn(yaw, ToEulerDegrees(Folder()->Place().Rotation()).y), 0.0f, 1e-3f);
    ColorChangeablePainterMove* tool = mode->sprayCont_toLine.Get();
    EXPECT_EQ(tool->currentSprayState, ColorChangeablePainterMove::sprayState::Idling);
    EXPECT_FALSE(tool->particle_spray->IsPlaying());
}

// The finger may leave the body for the HUD while spraying, and a quick tap may press and lift within one
// frame: either way the jet ends with the lift and paints nothing more. A lift and a new press within one frame
// leave the finger down: the jet goes on.
TEST_F(SprayScene, LiftingTheFingerEndsTheJetWhereverItIsLifted) {
    StartSpraying(CarType::Hummer_H3);
    ColorChangeablePainterMove* tool = mode->sprayCont_toLine.Get();
    ASSERT_NE(tool, nullptr);
    PaintSpray* jet = tool->Owner().GetInChildren<PaintSpray>();
    ASSERT_NE(jet, nullptr);
    const auto [lo, hi] = BodyRows(CarType::Hummer_H3);
    const Vec2 body{static_cast<float>(t.world.Screen().width) * 0.5f, (lo + hi) * 0.5f};
    SceneObject& colour = hud->mScrollView->Button(0)->mButton->Owner();
    ASSERT_TRUE(colour.ActiveInHierarchy());
    auto* rect = colour.PlaceAs<RectPlacement>();
    rect->RefreshChain();
    const Vec2 onHud = (rect->ScreenBounds().min + rect->ScreenBounds().max) * 0.5f;
    Input& input = t.world.Ensure<Input>();
    auto firing = [&] { return tool->currentSprayState == ColorChangeablePainterMove::sprayState::Fire; };

    {
        SCOPED_TRACE("lifted over the HUD");
        input.QueuePointerDown(body);
        t.Step(3);
        ASSERT_TRUE(firing());
        ASSERT_TRUE(jet->IsFiring());
        input.QueuePointerMove(onHud);
        t.Step();
        ASSERT_TRUE(PointerRouter::Get().IsPointerOverUi());
        input.QueuePointerUp(onHud);
        t.Step();
        EXPECT_FALSE(firing());
        t.Step(10);
        EXPECT_FALSE(tool->particle_spray->IsPlaying());
        EXPECT_FALSE(jet->IsFiring()) << "the jet paints on";
    }
    {
        SCOPED_TRACE("pressed and lifted in one frame");
        input.QueuePointerDown(body);
        t.Step();
        input.QueuePointerUp(body);
        t.Step();
        ASSERT_FALSE(firing()) << "a press and a lift on the body, in two frames";
        input.QueuePointerDown(body);
        input.QueuePointerUp(body);
        t.Step();
        EXPECT_FALSE(firing());
        t.Step(10);
        EXPECT_FALSE(tool->particle_spray->IsPlaying());
        EXPECT_FALSE(jet->IsFiring()) << "the jet paints on";
    }
    {
        SCOPED_TRACE("lifted and pressed again in one frame");
        input.QueuePointerDown(body);
        t.Step();
        input.QueuePointerUp(body);
        input.QueuePointerDown(body);
        t.Step();
        EXPECT_TRUE(firing()) << "the finger is down again";
        input.QueuePointerUp(body);
        t.Step();
        EXPECT_FALSE(firing());
    }
}

TEST_F(SprayScene, EachLengthSlidesItsColliderSetIn) {
    struct Case {
        RecipeType recipe;
        int set;
        Vec3 RotationCont::*offset;
    };
    SceneObject* vehicle = VehicleObject(CarType::Hummer_H3);
    // The big SUV stands off the turning axis at rest; the slide is relative to where it stands.
    const float rest = vehicle->Place().LocalPosition().x;
    // The table pairs each length with the child index of its collider set and, through a pointer
    // to member, with the field that holds its slide. All three rounds share one scene, so each
    // must bring the vehicle back to rest before the next begins.
    for (const Case c : {Case{RecipeType::P050_Default, 0, &RotationCont::sliderValue_short},
                         Case{RecipeType::P075_Default, 1, &RotationCont::sliderValue_mid},
                         Case{RecipeType::P100_Default, 2, &RotationCont::sliderValue_long}}) {
        SCOPED_TRACE(EnumName(c.recipe));
        StartSpraying(CarType::Hummer_H3, c.recipe);
        EXPECT_EQ(rotation->sliderValue_select, rotation->*c.offset);
        EXPECT_GT((rotation->*c.offset).x, 0.0f) << "the vehicle slides forward to turn about its middle";
        SceneObject* sets = rotation->trans_colliders.Get();
        ASSERT_EQ(sets->ChildCount(), 3u);
        // Exactly one set may be active, the one for this length; sets left over from an earlier
        // round would show up here.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(sets->Child(static_cast<std::size_t>(i))->ActiveSelf(), i == c.set) << i;
        EXPECT_NEAR(vehicle->Place().LocalPosition().x, rest + (rotation->*c.offset).x, 1e-3f);
        mode->OnClickDoneButtonCallback();
        t.StepSeconds(rotation->UpTime + 0.3f);
        EXPECT_FALSE(sets->Child(static_cast<std::size_t>(c.set))->ActiveSelf());
        EXPECT_NEAR(vehicle->Place().LocalPosition().x, rest, 1e-3f);
    }
}

// ---- the spray view --------------------------------------------------------------------------------------

/// The screen rows the HUD of the spray step leaves free: above the selector and the done and palette buttons,
/// below the sliders and the coverage bar (each with what it holds).
struct Band {
    float bottom = 0, top = 0;
};

void RowsOf(SceneObject& o, float& low, float& high) {
    auto* rect = o.PlaceAs<RectPlacement>();
    ASSERT_NE(rect, nullptr) << o.Path();
    rect->RefreshChain();
    low = std::min(low, rect->ScreenBounds().min.y);
    high = std::max(high, rect->ScreenBounds().max.y);
    for (std::size_t i = 0; i < o.ChildCount(); ++i)
        if (o.Child(i)->ActiveSelf()) RowsOf(*o.Child(i), low, high);
}

/// Screen box (x0, x1, y0, y1 in pixels) of every shown renderer under `root`, through the main camera.
std::array<float, 4> ScreenBoxOf(World& world, SceneObject& root) {
    const Camera* view = Camera::Main(world);
    std::array<float, 4> f{1e9f, -1e9f, 1e9f, -1e9f};
    for (MeshRenderer* r : root.GetAllInChildren<MeshRenderer>()) {
        if (!r->Enabled()) continue;
        const Bounds b = r->WorldBounds();
        for (int c = 0; c < 8; ++c) {
            const Vec3 s = view->WorldToScreenPoint(
                {c & 1 ? b.Max().x : b.Min().x, c & 2 ? b.Max().y : b.Min().y, c & 4 ? b.Max().z : b.Min().z});
            EXPECT_GT(s.z, 0.0f) << r->Owner().Path() << " behind the camera";
            f = {std::min(f[0], s.x), std::max(f[1], s.x), std::min(f[2], s.y), std::max(f[3], s.y)};
        }
    }
    return f;
}

/// The showroom pieces, shown or still to be bought, that turn a face to `eye` between it and a body panel of
/// `vehicle`: they would hide what the player sprays.
std::vector<std::string> PiecesHiding(World& world, SceneObject& vehicle, const Vec3& eye) {
    std::vector<Vec3> targets;
    for (MeshRenderer* r : vehicle.GetAllInChildren<MeshRenderer>())
        if (r->Owner().Name().rfind("Body", 0) == 0) targets.push_back(r->WorldBounds().center);
    EXPECT_FALSE(targets.empty());
    const SceneObject* stage = vehicle.Parent();
    std::vector<std::string> hiding;
    for (const auto& root : world.Roots()) {
        // The spray tool stands in front of the vehicle by design; its templates wait there unseen.
        if (root->Name().rfind("SprayTool", 0) == 0) continue;
        for (MeshRenderer* r : root->GetAllInChildren<MeshRenderer>(true)) {
            if (r->Owner().IsDescendantOf(*stage) || !r->GetMesh()) continue;
            const Bounds b = r->WorldBounds();
            if (std::none_of(targets.begin(), targets.end(), [&](const Vec3& at) { return b.CrossedBy(eye, at); }))
                continue;
            const Quat turn = r->Owner().Place().Rotation();
            for (const Vec3& n : r->GetMesh()->Normals())
                if (glm::dot(turn * n, eye - b.center) >= 0) {
                    hiding.push_back(r->Owner().Path());
                    break;
                }
        }
    }
    return hiding;
}

/// The garage items drawn on screen nearer to the camera than the middle of `vehicle`: from the spray view,
/// which stands behind the back wall, they would stand in the foreground as dark backs.
std::vector<std::string> ItemsInFront(World& world, SceneObject& vehicle) {
    const Camera* view = Camera::Main(world);
    const ScreenSize screen = world.Screen();
    Bounds body = vehicle.GetAllInChildren<MeshRenderer>().front()->WorldBounds();
    for (MeshRenderer* r : vehicle.GetAllInChildren<MeshRenderer>()) body.Encapsulate(r->WorldBounds());
    const float vehicleDepth = view->WorldToScreenPoint(body.center).z;
    std::vector<std::string> inFront;
    for (MeshRenderer* r : world.Find("Garage/GarageParts")->GetAllInChildren<MeshRenderer>()) {
        const Vec3 at = view->WorldToScreenPoint(r->WorldBounds().center);
        if (at.z > view->nearClip && at.z < vehicleDepth && at.x >= 0 && at.y >= 0 &&
            at.x <= static_cast<float>(screen.width) && at.y <= static_cast<float>(screen.height))
            inFront.push_back(r->Owner().Path());
    }
    return inFront;
}

class SprayViewScene : public ColourStep {
protected:
    Band FreeBand() {
        Band band{0, static_cast<float>(t.world.Screen().height)};
        for (const char* above : {"Canvas/ColorPanel/SliderPlate", "Canvas/SprayPanel/PaintMeter"}) {
            float low = 1e9f, high = -1e9f;
            RowsOf(*t.Find(above), low, high);
            band.top = std::min(band.top, low);
        }
        for (SceneObject* below : {&hud->mScrollView->Owner(), &colorPanel->DoneButton()->Owner(),
                                   t.Find("Canvas/SprayPanel/PaletteButton")}) {
            float low = 1e9f, high = -1e9f;
            RowsOf(*below, low, high);
            band.bottom = std::max(band.bottom, high);
        }
        return band;
    }

    /// Checks that `vehicle` stands whole in the free band, large enough to paint; returns its screen box.
    std::array<float, 4> ExpectFramed(SceneObject& vehicle) {
        const auto w = static_cast<float>(t.world.Screen().width);
        const Band band = FreeBand();
        EXPECT_LT(band.bottom, band.top);
        const auto box = ScreenBoxOf(t.world, vehicle);
        SCOPED_TRACE("vehicle x " + std::to_string(box[0]) + ".." + std::to_string(box[1]) + ", y " +
                     std::to_string(box[2]) + ".." + std::to_string(box[3]) + "; free rows " +
                     std::to_string(band.bottom) + ".." + std::to_string(band.top));
        EXPECT_GE(box[0], 0.0f);
        EXPECT_LE(box[1], w);
        EXPECT_GE(box[2], band.bottom);
        EXPECT_LE(box[3], band.top);
        EXPECT_TRUE(box[1] - box[0] > 0.7f * w || box[3] - box[2] > 0.7f * (band.top - band.bottom))
            << "lost in the distance";
        return box;
    }
};

class SprayView : public SprayViewScene, public ::testing::WithParamInterface<CarType> {};

constexpr ScreenSize SPRAY_SCREENS[] = {{540, 960}, {1080, 2400}};

// Every vehicle at every length it can be stretched to stands whole between the HUD's top and bottom rows while
// sprayed, large enough to paint, on a small and on a tall phone; and a finger on it shows the can with its mist
// at the finger, so the player sees what sprays.
TEST_P(SprayView, FramesTheWholeVehicleBetweenTheHudAndShowsTheCanAtTheFinger) {
    const CarType type = GetParam();
    std::vector<RecipeType> lengths;
    for (const std::int32_t stage : {1, 5})
        for (const auto& b : MoveRearManager::StretchButtons(type, stage))
            if (std::find(lengths.begin(), lengths.end(), b.recipe) == lengths.end()) lengths.push_back(b.recipe);
    ASSERT_FALSE(lengths.empty());
    Input& input = t.world.Ensure<Input>();
    for (const RecipeType recipe : lengths)
        for (const ScreenSize screen : SPRAY_SCREENS) {
            SCOPED_TRACE(std::string(EnumName(recipe)) + " on " + std::to_string(screen.width) + "x" +
                         std::to_string(screen.height));
            t.world.Screen() = screen;
            SceneObject* vehicle = VehicleObject(type);
            StandAsStretched(type, recipe);
            StartSpraying(type, recipe);
            const auto w = static_cast<float>(screen.width);
            const auto box = ExpectFramed(*vehicle);
            // Only the sprayed vehicles are seen from here in play: the plane's fin would meet the neon sign.
            if (vehicle->Get<Car>()->colorSprayEnabled()) {
                EXPECT_EQ(PiecesHiding(t.world, *vehicle, Camera::Main(t.world)->Owner().Place().Position()),
                          std::vector<std::string>{});
            }

            // Enough time for the ease into the fitted view.
            t.StepSeconds(0.7f);
            EXPECT_EQ(ItemsInFront(t.world, *vehicle), std::vector<std::string>{});

            ColorChangeablePainterMove* tool = mode->sprayCont_toLine.Get();
            ASSERT_NE(tool, nullptr);
            {
                SCOPED_TRACE("before the first touch");
                const auto waiting = ScreenBoxOf(t.world, *tool->trans_sprayObject);
                EXPECT_GE(waiting[0], 0.0f);
                EXPECT_LE(waiting[1], w);
                EXPECT_GE(waiting[2], 0.0f);
                EXPECT_LE(waiting[3], static_cast<float>(screen.height));
            }
            const Vec2 finger{(box[0] + box[1]) * 0.5f, (box[2] + box[3]) * 0.5f};
            input.QueuePointerDown(finger);
            t.Step(3);
            ASSERT_TRUE(tool->particle_spray->IsPlaying());
            const Camera* view = Camera::Main(t.world);
            const Vec3 jet = view->WorldToScreenPoint(tool->particle_spray->Owner().Place().Position());
            EXPECT_GT(jet.z, view->nearClip);
            EXPECT_LT(glm::length(Vec2{jet.x, jet.y} - finger), 0.02f * static_cast<float>(screen.height))
                << "the mist starts at the finger";
            const auto can = ScreenBoxOf(t.world, *tool->trans_sprayObject);
            EXPECT_GE(can[0], 0.0f);
            EXPECT_LE(can[1], w);
            EXPECT_GE(can[2], 0.0f);
            EXPECT_LE(can[3], static_cast<float>(screen.height));
            EXPECT_GT(can[3] - can[2], 0.03f * static_cast<float>(screen.height)) << "a can too small to see";
            EXPECT_LT(can[3] - can[2], 0.15f * static_cast<float>(screen.height));
            // A mist particle's share of the screen's height where it leaves the can.
            const float mist =
                tool->particle_spray->size / (jet.z * 2.0f * std::tan(glm::radians(view->fieldOfView * 0.5f)));
            EXPECT_GT(mist, 0.015f) << "a mist too fine to see";
            input.QueuePointerUp(finger);
            t.Step();

            // "Done" hands the camera back to its moves: the sale pans from where they left it.
            mode->OnClickDoneButtonCallback();
            t.StepSeconds(rotation->UpTime + 0.3f);
            EXPECT_LT(glm::length(Camera::Main(t.world)->Owner().Place().Position() -
                                  t.Find("Systems/ColorChangeableSprayMode/SprayView")->Place().Position()),
                      1e-3f);
            for (const auto& piece : t.Find("Systems/ColorChangeableSprayMode")->Get<SprayViewFit>()->hiddenWhileFitted)
                EXPECT_TRUE(piece.Get()->ActiveSelf()) << piece.Get()->Path() << " is shown again after spraying";
        }
    EXPECT_EQ(t.ErrorCount(), 0u);
}

// A window resized while spraying (a desktop player, a phone turned and back) is framed again at once.
TEST_F(SprayViewScene, AResizedWindowIsFramedAgain) {
    t.world.Screen() = SPRAY_SCREENS[0];
    StartSpraying(CarType::Police_Buick);
    for (const ScreenSize screen : {SPRAY_SCREENS[1], SPRAY_SCREENS[0]}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        t.world.Screen() = screen;
        t.Step();
        ExpectFramed(*VehicleObject(CarType::Police_Buick));
    }
}

std::vector<CarType> EveryVehicle() {
    std::vector<CarType> all;
    for (int i = 0; i < static_cast<int>(CarType::Max); ++i) all.push_back(static_cast<CarType>(i));
    return all;
}

INSTANTIATE_TEST_SUITE_P(EveryVehicle, SprayView, ::testing::ValuesIn(EveryVehicle()),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

// ---- coverage --------------------------------------------------------------------------------------------

using CoverageScene = ColourStep;

/// Fills a panel's paint texture with `c` and lets its counter see it at once.
void Fill(SceneObject& o, const Color& c) {
    auto* paint = o.Get<Paintable>();
    paint->PaintTexture()->Fill(c);
    // The texture was written behind the Paintable's back, so it has to be told. The recount that
    // follows then spares the test the wait for the counter's own interval.
    paint->SyncExternalChanges();
    o.Get<ChannelCounter>()->Recount();
}

/// The texture numbers that have a baseline.
std::vector<std::int32_t> BaselineNumbers(const UISprayController& spray) {
    std::vector<std::int32_t> numbers;
    // Drops repeated numbers and keeps the order of first appearance, so the comparisons with {0,
    // 1} also depend on the body being registered before the parts.
    for (const InitialColors& c : spray.list_initialColors)
        if (std::find(numbers.begin(), numbers.end(), c.TexNum) == numbers.end()) numbers.push_back(c.TexNum);
    return numbers;
}

TEST_F(CoverageScene, BodyPanelsShareOneTextureNumberAndPlacedPartsAnother) {
    Choose(CarType::Hummer_H3);
    SceneObject* vehicle = VehicleObject(CarType::Hummer_H3);
    // Paintables below Parts are subtracted, because a part is not counted until it is placed;
    // right after Choose the meter may know the body panels alone.
    const std::size_t panels = vehicle->GetAllInChildren<Paintable>().size() -
                               vehicle->FindChild("Parts")->GetAllInChildren<Paintable>().size();
    ASSERT_GE(panels, 6u);
    EXPECT_EQ(spray->list_paintCounter.size(), panels);
    t.StepSeconds(3.1f);
    EXPECT_EQ(BaselineNumbers(*spray), std::vector<std::int32_t>{0});
    const std::vector<PaintCountSetter*> parts = vehicleParts(CarType::Hummer_H3);
    ASSERT_GE(parts.size(), 3u);
    parts[0]->CounterAdd();
    t.StepSeconds(3.1f);
    // The number of baselines is remembered rather than written as a literal, as the list may hold
    // several entries for one texture number. What matters is that later parts do not make it
    // grow.
    const std::size_t baselines = spray->list_initialColors.size();
    EXPECT_EQ(BaselineNumbers(*spray), (std::vector<std::int32_t>{0, 1}));
    // Later parts of a texture number that has its baseline take none of their own.
    parts[1]->CounterAdd();
    parts[2]->CounterAdd();
    t.StepSeconds(3.1f);
    EXPECT_EQ(spray->list_paintCounter.size(), panels + 3);
    EXPECT_EQ(spray->list_initialColors.size(), baselines);
}

TEST_F(CoverageScene, WaitsForEveryBaselineNeverFallsClampsAndCutsTowardsZero) {
    Choose(CarType::Hummer_H3);
    ASSERT_GE(spray->list_paintCounter.size(), 3u);
    // The first counter of the texture number gives the baseline; the others are painted.
    SceneObject* first = &spray->list_paintCounter[0].counter->Owner();
    SceneObject* a = &spray->list_paintCounter[1].counter->Owner();
    SceneObject* b = &spray->list_paintCounter[2].counter->Owner();
    const Color body = a->Get<Paintable>()->color;
    // The baseline from the first panel is applied to the others, so the test makes sense only if
    // they start in the same colour.
    ASSERT_TRUE(Near(first->Get<Paintable>()->color, body));
    mode->Initialize(nullptr);
    // Painted before the baseline exists. The change still counts later, because the baseline is
    // read from the first panel, which stays unpainted.
    Fill(*a, Color::Red());
    t.StepSeconds(2.5f);
    EXPECT_EQ(spray->mp_ratio->text, "0%") << "no baseline yet";
    t.StepSeconds(0.6f);
    ASSERT_EQ(BaselineNumbers(*spray), std::vector<std::int32_t>{0});
    EXPECT_NE(spray->mp_ratio->text, "0%");

    // One panel of change is 0.799 of this maximum.
    const std::int32_t onePanel = a->Get<ChannelCounter>()->CountedTexels();
    // Example: with 1000 counted texels the maximum becomes 1251 and the share 0.7994, shown as
    // 79%. Rounding to nearest would show 80%, so this value tells cutting from rounding.
    spray->paintableMaxCount = static_cast<std::int32_t>(static_cast<float>(onePanel) / 0.799f);
    t.Step();
    EXPECT_EQ(spray->mp_ratio->text, "79%");
    struct Step {
        SceneObject* panel;
        Color color;
        const char* shown;
    };
    // Painting the panel back must not lower the meter, and painting it red again must not add the
    // same panel a second time.
    for (const Step s : {Step{a, body, "79%"}, Step{a, Color::Red(), "79%"}}) {
        Fill(*s.panel, s.color);
        t.Step();
        EXPECT_EQ(spray->mp_ratio->text, s.shown);
    }

    // A part placed now halts the meter until its texture number has a baseline.
    vehicleParts(CarType::Hummer_H3).front()->CounterAdd();
    // The second panel is painted while the meter is halted; its share appears once the new
    // baseline is there, so paint applied in the meantime is not lost.
    Fill(*b, Color::Red());
    t.StepSeconds(2.5f);
    EXPECT_EQ(spray->mp_ratio->text, "79%") << "measured before every baseline";
    t.StepSeconds(0.6f);
    EXPECT_EQ(spray->mp_ratio->text, "100%") << "two panels of 0.799 each are clamped";
    EXPECT_FLOAT_EQ(spray->ratio, 1.0f);
    EXPECT_FLOAT_EQ(mode->paintRatio, 1.0f);
    EXPECT_TRUE(spray->DoneButtonActivate_Fin);
}

// ---- a spray run -----------------------------------------------------------------------------------------

TEST_F(SprayScene, SprayingRaisesTheShownCoverageAndDoneHandsItToTheLevelFlow) {
    StartSpraying(CarType::Hummer_H3);
    std::vector<std::string> shown;
    // Six seconds give five samples of the label, the least that the assertion below accepts.
    Sweep(6.0f, CarType::Hummer_H3, &shown);
    ASSERT_GE(shown.size(), 5u);
    // Cuts off the percent sign before converting, so the label must end in exactly one character
    // after the number.
    auto percent = [](const std::string& s) { return std::stoi(s.substr(0, s.size() - 1)); };
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(percent(shown[i]), percent(shown[i - 1])) << i;
    EXPECT_GT(percent(shown.back()), percent(shown.front()));
    EXPECT_GT(spray->ratio, 0.05f);
    // Read before Done, because ending the step resets the meter.
    const float last = mode->paintRatio;
    mode->OnClickDoneButtonCallback();
    EXPECT_FLOAT_EQ(flow->PaintScore(), last);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(spray->mp_ratio->text, "0%") << "the meter resets when the step ends";
}

// The clear line is tuned so that a careful player reaches it in about twenty seconds of spraying, on every
// spray vehicle; a few seconds are not enough. Each vehicle in a fresh level, as a level has one.
class CarefulSpray : public ColourStep, public ::testing::WithParamInterface<CarType> {};

TEST_P(CarefulSpray, ReachesTheClearLineInTwentySeconds) {
    const CarType type = GetParam();
    StartSpraying(type);
    std::vector<float> shares; // after each second
    // Twenty calls make 580 moves: three full cycles of 150 and 130 frames of a fourth, so the
    // vehicle is turned three times and a fourth turn has begun.
    for (int i = 0; i < 20; ++i) {
        Sweep(1.0f, type);
        shares.push_back(spray->ratio);
    }
    const auto reached =
        std::find_if(shares.begin(), shares.end(), [this](float share) { return share >= spray->PaintCompleteRatio; });
    // Printed for tuning the clear line. The index of the first share that reaches it, plus one,
    // is the second; if none does, the iterator is the end and 21 is printed.
    std::cout << EnumName(type) << ": " << shares[4] << " after 5 s, " << shares.back() << " after 20 s, clear line "
              << spray->PaintCompleteRatio << " after " << (reached - shares.begin()) + 1 << " s\n";
    // Index 4 is the share after the fifth second. This is the lower guard: a clear line reached
    // this early would be too easy.
    EXPECT_LT(shares[4], spray->PaintCompleteRatio);
    EXPECT_GE(shares.back(), spray->PaintCompleteRatio);
}

// Every face the spray can reach counts, and only those: a thorough minute and a quarter covers the whole
// body. The jet's cone turns at random, so when the last few patches are hit varies by several seconds
// with the world's random stream (most runs cover every vehicle in 45 to 60 s, the slowest seen 66 s).
TEST_P(CarefulSpray, CoversTheWholeBodyWithinAMinuteAndAQuarter) {
    const CarType type = GetParam();
    StartSpraying(type);
    for (int i = 0; i < 75; ++i) Sweep(1.0f, type);
    EXPECT_GE(spray->ratio, 0.99f) << EnumName(type);
}

const auto SPRAY_VEHICLE_TYPES =
    ::testing::Values(CarType::Hummer_H3, CarType::Mercedes_GLA, CarType::Police_Buick, CarType::Shelby_Cobra);

INSTANTIATE_TEST_SUITE_P(SprayVehicles, CarefulSpray, SPRAY_VEHICLE_TYPES,
                         [](const auto& info) { return std::string(EnumName(info.param)); });

// The view is fitted to each vehicle, length and screen, and the tool's reach with it: every one of them must
// still let a careful player cover the whole body, a long stretch seen from afar and a short one from close by.
class CarefulSprayInEveryView : public ColourStep,
                                public ::testing::WithParamInterface<std::tuple<CarType, RecipeType, ScreenSize>> {};

TEST_P(CarefulSprayInEveryView, CoversTheWholeBodyWithinAMinuteAndAQuarter) {
    const auto [type, recipe, screen] = GetParam();
    t.world.Screen() = screen;
    StandAsStretched(type, recipe);
    StartSpraying(type, recipe);
    for (int i = 0; i < 75; ++i) Sweep(1.0f, type);
    EXPECT_GE(spray->ratio, 0.99f);
}

INSTANTIATE_TEST_SUITE_P(SprayVehicles, CarefulSprayInEveryView,
                         ::testing::Combine(SPRAY_VEHICLE_TYPES,
                                            ::testing::Values(RecipeType::P050_Default, RecipeType::P075_Default,
                                                              RecipeType::P100_Default),
                                            ::testing::ValuesIn(SPRAY_SCREENS)),
                         [](const auto& info) {
                             const ScreenSize screen = std::get<2>(info.param);
                             return std::string(EnumName(std::get<0>(info.param))) + "_" +
                                    std::string(EnumName(std::get<1>(info.param))) + "_" +
                                    std::to_string(screen.width) + "x" + std::to_string(screen.height);
                         });

} // namespace
