// The colour step's content in the shipped level scene: colourings, recolourable bodies, paint textures and
// counters of the spray vehicles, the spray tool template and the two HUD panels with their bindings.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/build/Car.h"
#include "game/build/MoveRearManager.h"
#include "game/flow/Animations.h"
#include "game/flow/CarColoring.h"
#include "game/hud/UISprayController.h"
#include "game/paint/ColorChangeable.h"
#include "game/paint/ColorChangeablePainterMove.h"
#include "game/paint/ColorChangeableSprayMode.h"
#include "game/paint/PaintCountSetter.h"
#include "game/paint/RotationCont.h"
#include "kit/OrinButton.h"
#include "platform/anim/Animator.h"
#include "platform/core/Enum.h"
#include "platform/paint/ChannelCounter.h"
#include "platform/paint/PaintSpray.h"
#include "platform/paint/Paintable.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Slider.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using namespace Orin::Velmora;

namespace {

// Vehicle() appends the enumerator's name to this prefix, so each vehicle object under the folder
// must be named exactly like its CarType entry; renaming one without the other breaks the lookup.
constexpr const char* CAR_FOLDER = "Garage/CarFolder/";
// The expected set, kept by hand next to the scene's own colorSprayEnabled flags. The panel test
// counts the vehicles that IsSpray accepts and compares the count with this list's size, so a new
// spray vehicle must be added here too.
const std::vector<CarType> SPRAY_VEHICLES = {CarType::Mercedes_GLA, CarType::Hummer_H3, CarType::Police_Buick,
                                             CarType::Shelby_Cobra};

// Either source is enough: the flag in the scene or a place in the list. A flagged vehicle outside
// the list therefore raises the count to 5 against a list of 4, and that mismatch makes the panel
// test fail.
bool IsSpray(CarType type, const Car& car) {
    return car.colorSprayEnabled() ||
           std::find(SPRAY_VEHICLES.begin(), SPRAY_VEHICLES.end(), type) != SPRAY_VEHICLES.end();
}

class PaintContent : public ::testing::Test {
protected:
    // No frame runs here, so a test first sees the scene as it was loaded, before the level's
    // start hides the vehicles. Tests that need the started level step the world themselves. A
    // fatal failure here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(t.world.Scenes().LoadBuildList());
        ASSERT_TRUE(t.world.Scenes().LoadNow("Level_00001"));
    }
    // The object belongs to the scene, so the pointer is good only while the world `t` and its
    // loaded scene live.
    SceneObject* Vehicle(CarType type) const { return t.Find(CAR_FOLDER + std::string(EnumName(type))); }

    Testing::TestWorld t;
};

TEST_F(PaintContent, EveryVehicleOffersFiveColouringsWithOneOrTwoBehindAVideo) {
    // Walking the enum as integers relies on its values running from 0 without gaps and on Max
    // coming last. A new vehicle is then covered without any change here.
    for (int i = 0; i < static_cast<int>(CarType::Max); ++i) {
        const auto type = static_cast<CarType>(i);
        SCOPED_TRACE(EnumName(type));
        const Car* car = Vehicle(type)->Get<Car>();
        ASSERT_NE(car, nullptr);
        ASSERT_GE(car->colorings.size(), 5u);
        int rewards = 0;
        for (const auto& coloring : car->colorings) {
            // An empty entry ends the test before it is dereferenced in the two lines below.
            ASSERT_TRUE(coloring);
            // Catches a reference that points at another vehicle's colouring, which would
            // otherwise look valid.
            EXPECT_TRUE(coloring->Owner().IsDescendantOf(*Vehicle(type)));
            rewards += coloring->IsRewardColor() ? 1 : 0;
        }
        // With the minimum of five colourings, one or two rewards leave at least three that are
        // free.
        EXPECT_GE(rewards, 1);
        EXPECT_LE(rewards, 2);
        EXPECT_FALSE(car->colorings.front()->IsRewardColor()) << "the starting spray colour is free";
    }
}

TEST_F(PaintContent, EveryBodyPanelIsRecolourable) {
    t.Step(); // the level starts: selection hides every vehicle
    for (int i = 0; i < static_cast<int>(CarType::Max); ++i) {
        const auto type = static_cast<CarType>(i);
        SCOPED_TRACE(EnumName(type));
        SceneObject* vehicle = Vehicle(type);
        // Vehicles are shown one at a time, and a frame runs with the vehicle active before its
        // renderers are looked at.
        vehicle->SetActive(true);
        t.Step();
        int panels = 0;
        for (MeshRenderer* r : vehicle->GetAllInChildren<MeshRenderer>()) {
            // rfind with position 0 can match only at the start, so this is a prefix test:
            // "BodyHead" passes and "HeadBody" is skipped.
            if (r->Owner().Name().rfind("Body", 0) != 0) continue;
            ++panels;
            const auto* body = r->Owner().Get<ColorChangeable>();
            ASSERT_NE(body, nullptr) << r->Owner().Path();
            EXPECT_TRUE(body->BodyMaterial()) << r->Owner().Path();
        }
        // Without this count a vehicle whose panels were renamed would pass, because the loop
        // would have skipped every renderer.
        EXPECT_GT(panels, 0);
        vehicle->SetActive(false);
    }
}

// With the counters' threshold at one half, a colouring counts only where it takes some channel across it.
TEST_F(PaintContent, SprayVehiclesCountEveryPanelAndPartAndEveryColouringShows) {
    int sprayVehicles = 0;
    for (int i = 0; i < static_cast<int>(CarType::Max); ++i) {
        const auto type = static_cast<CarType>(i);
        SCOPED_TRACE(EnumName(type));
        SceneObject* vehicle = Vehicle(type);
        const Car* car = vehicle->Get<Car>();
        const bool spray = IsSpray(type, *car);
        // Only spray vehicles need a "Parts" child: the pointer is first used after the others
        // have been skipped.
        SceneObject* parts = vehicle->FindChild("Parts");
        // This loop and the one over "Parts" ask for opposite values of isPlayerActionObject. An
        // object under "Parts" that had both a MeshCollider and a setter would fail one of them,
        // so part setters have to sit on objects without a MeshCollider.
        for (MeshCollider* collider : vehicle->GetAllInChildren<MeshCollider>(true)) {
            SceneObject& panel = collider->Owner();
            // Comparing the two booleans checks both directions at once: a spray vehicle's
            // collider without a Paintable fails, and so does a Paintable on a vehicle that is not
            // sprayed.
            EXPECT_EQ(panel.Get<Paintable>() != nullptr, spray) << panel.Path();
            if (!spray) continue;
            const auto* setter = panel.Get<PaintCountSetter>();
            ASSERT_TRUE(setter && panel.Get<ChannelCounter>()) << panel.Path();
            EXPECT_FALSE(setter->isPlayerActionObject);
            EXPECT_GT(setter->paintableMaxCount, 0);
        }
        if (!spray) continue;
        ++sprayVehicles;
        for (PaintCountSetter* setter : parts->GetAllInChildren<PaintCountSetter>(true)) {
            EXPECT_TRUE(setter->isPlayerActionObject) << setter->Owner().Path();
            // A part has no MeshCollider on its own object, so its Paintable must name at least
            // one collider through its list.
            EXPECT_FALSE(setter->Owner().Get<Paintable>()->colliders.empty()) << setter->Owner().Path();
        }
        // The head panel's colour stands for the whole vehicle's starting colour in the comparison
        // below.
        const Color start = vehicle->FindChild("Head/BodyHead")->Get<Paintable>()->color;
        for (const auto& coloring : car->colorings) {
            const Color c = coloring->albedoColor;
            // One channel changing sides is enough, and exactly 0.5 belongs to the upper side.
            // From a start of (0.8, 0.8, 0.8), the colour (0.9, 0.6, 0.7) crosses nowhere and
            // fails, while (0.9, 0.2, 0.7) crosses on green and passes.
            const bool crosses = (c.r >= 0.5f) != (start.r >= 0.5f) || (c.g >= 0.5f) != (start.g >= 0.5f) ||
                                 (c.b >= 0.5f) != (start.b >= 0.5f);
            EXPECT_TRUE(crosses) << c.r << " " << c.g << " " << c.b;
        }
    }
    // Since IsSpray accepts every listed type, the numbers agree only when no vehicle outside the
    // list has the flag set.
    EXPECT_EQ(sprayVehicles, static_cast<int>(SPRAY_VEHICLES.size()));
}

TEST_F(PaintContent, TheSprayToolAndTheLayoutAreWired) {
    auto* mode = t.FindComponent<ColorChangeableSprayMode>("Systems/ColorChangeableSprayMode");
    ASSERT_NE(mode, nullptr);
    ASSERT_TRUE(mode->pf_spray_ToLine && mode->pf_spray);
    // The template must be stored inactive, or the tool would be present in the scene from the
    // moment it loads.
    EXPECT_FALSE(mode->pf_spray_ToLine->ActiveSelf());
    const auto* tool = mode->pf_spray_ToLine->Get<ColorChangeablePainterMove>();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->particle_spray && tool->particle_colorChange && tool->mPaintBrush && tool->sprayBodyRenderer &&
                tool->PaintModel && tool->trans_sprayObject);
    const auto* jet = tool->particle_spray->Owner().Get<PaintSpray>();
    ASSERT_NE(jet, nullptr);
    // This compares identity, not settings: the jet and the tool must share one brush object, so
    // that a change made through the tool's reference reaches the jet as well.
    EXPECT_EQ(jet->brush.Get(), tool->mPaintBrush.Get());
    // Only bit 8, value 256, is required. The mask may contain further layers without failing.
    EXPECT_EQ(jet->layerMask & (1 << 8), 1 << 8) << "the spray reaches the body panels' layer";

    const auto* rotation = mode->Owner().Get<RotationCont>();
    ASSERT_NE(rotation, nullptr);
    // The target is the folder above all the vehicles, so turning it turns whichever vehicle is
    // shown.
    EXPECT_EQ(rotation->rotationTarget.Get(), t.Find("Garage/CarFolder"));
    ASSERT_TRUE(rotation->trans_colliders);
    EXPECT_EQ(rotation->trans_colliders->ChildCount(), 3u);
    // The two comparisons together demand strictly rising values from short over mid to long;
    // equal neighbours fail.
    EXPECT_LT(rotation->sliderValue_short.x, rotation->sliderValue_mid.x);
    EXPECT_LT(rotation->sliderValue_mid.x, rotation->sliderValue_long.x);
    // One slide object is expected for each spray vehicle, so the scene's list has to grow
    // together with SPRAY_VEHICLES.
    EXPECT_EQ(rotation->slideObjects.size(), SPRAY_VEHICLES.size());
}

/// A click's bound calls less the tap sound that content gives every button.
std::vector<Platform::UiCall> GameCalls(const std::vector<Platform::UiCall>& calls) {
    // The order of the remaining calls is kept. The filter looks at the component name alone, so
    // any call bound to an AudioSource is dropped, whatever its operation.
    std::vector<Platform::UiCall> out;
    for (const Platform::UiCall& c : calls)
        if (c.component != "AudioSource") out.push_back(c);
    return out;
}

TEST_F(PaintContent, TheColourPanelAndTheSprayMeterStartHiddenAndAreBound) {
    const SceneObject* colorPanel = t.Find("Canvas/ColorPanel");
    ASSERT_NE(colorPanel, nullptr);
    EXPECT_FALSE(colorPanel->ActiveSelf());
    for (const char* slider : {"SliderPlate/SmoothnessSlider", "SliderPlate/MetallicSlider"}) {
        const auto* s = colorPanel->FindChild(slider)->Get<Slider>();
        // The size is asserted before entry 0 is read. It also rules out a second binding, which
        // would handle the same slider movement twice.
        ASSERT_EQ(s->onValueChanged.calls.size(), 1u) << slider;
        EXPECT_EQ(s->onValueChanged.calls[0].component, "ColorChangeableManager");
    }
    // Every step sets the done button's handler while it runs: a bound one would fire in all of them (the
    // tap sound every button has is no handler).
    EXPECT_EQ(GameCalls(colorPanel->FindChild("DoneButton")->Get<Orin::OrinButton>()->onClick.calls).size(), 0u);

    auto* spray = t.FindComponent<UISprayController>("Canvas/SprayPanel");
    ASSERT_NE(spray, nullptr);
    // All references are asserted first because several of them are dereferenced below without a
    // further check.
    ASSERT_TRUE(spray->slider_paintRatio && spray->mp_ratio && spray->obejct_crearLine && spray->image_check &&
                spray->palletButton && spray->paintFill);
    EXPECT_FALSE(spray->slider_paintRatio->Owner().ActiveSelf());
    EXPECT_FALSE(spray->palletButton->ActiveSelf());
    const auto calls = GameCalls(spray->palletButton->Get<Orin::OrinButton>()->onClick.calls);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].operation, "OnClick_palleButton");
    // Both ends are excluded: the ratio has to be a real fraction, and 0 or 1 fails.
    EXPECT_GT(spray->PaintCompleteRatio, 0.0f);
    EXPECT_LT(spray->PaintCompleteRatio, 1.0f);
    // The call is made for its effect and its result is dropped. It has to come before SetSprite,
    // which is given the pictures by name.
    Resources::Of(t.world); // the game's packaged pictures, as the program has them
    for (const std::string& look : {spray->check_faile, spray->check_ok}) {
        spray->image_check->SetSprite(look);
        EXPECT_NE(spray->image_check->GetSprite(), nullptr) << look;
    }
    EXPECT_EQ(t.ErrorCount(), 0u);
}

// ---- the camera's views of the colour step --------------------------------------------------------------

/// The main camera as the level moves it: the stretching phase starts the chain of the chosen length, the
/// level flow steps it through the three sections and on to the colour step.
class ColourStepViews : public PaintContent {
protected:
    // The step has to come before any test shows a vehicle: the level's start hides them all, so a
    // vehicle activated earlier would be hidden again.
    void SetUp() override {
        PaintContent::SetUp();
        t.Step(); // the level starts: selection hides every vehicle
        camera = t.FindComponent<Animator>("Main Camera");
        ASSERT_NE(camera, nullptr);
    }

    /// The lengths the stretch buttons offer `type` at any stage.
    static std::vector<RecipeType> Lengths(CarType type) {
        // Collects the union over the two stages in order of first appearance. Stage 1 lies below
        // and stage 5 exactly at the point where the play-through test expects a third length, so
        // both forms of the offer are sampled.
        std::vector<RecipeType> lengths;
        for (std::int32_t stage : {1, 5})
            for (const auto& b : MoveRearManager::StretchButtons(type, stage))
                if (std::find(lengths.begin(), lengths.end(), b.recipe) == lengths.end()) lengths.push_back(b.recipe);
        return lengths;
    }

    void Finish(Animator& animator) {
        // The first step lets a Play or SetTrigger issued just before take effect. Without it the
        // time read below could still be that of the previous state, which has already reached 1,
        // and the wait would end at once.
        t.Step();
        // The limit of 300 frames keeps an animation that never ends from hanging the run; the
        // assertion then reports the state it is stuck in.
        for (int frame = 0; frame < 300 && animator.GetCurrentStateNormalizedTime() < 1.0f; ++frame) t.Step();
        ASSERT_GE(animator.GetCurrentStateNormalizedTime(), 1.0f) << animator.CurrentStateName();
    }

    /// Shows `type` alone at `recipe`'s length, its rear receded as the stretching phase leaves it.
    SceneObject* Stretch(CarType type, RecipeType recipe) {
        SceneObject* vehicle = Vehicle(type);
        vehicle->SetActive(true);
        const Car* car = vehicle->Get<Car>();
        // The parts are hidden so that only the bare vehicle is on show at the chosen length.
        car->carParts->SetActive(false);
        auto* rear = car->carBack->Get<Animator>();
        rear->SetEnabled(true);
        // Every recipe other than the 50 and 75 ones falls through to the plain "recede" clip.
        rear->Play(recipe == RecipeType::P050_Default   ? "recede_050"
                   : recipe == RecipeType::P075_Default ? "recede_075"
                                                        : "recede");
        // The big SUV is re-centred for the shorter lengths.
        if (type == CarType::Hummer_H3 && recipe != RecipeType::P100_Default)
            vehicle->Place().SetLocalPosition({0, 0, 0});
        // Callers measure bounds straight afterwards, so the rear must have come to rest. They
        // also have to hide the returned vehicle again before showing the next.
        Finish(*rear);
        return vehicle;
    }

    void PanToColourStep(CarType type, RecipeType recipe, bool spray) {
        const bool plane = type == CarType::Plane_Cessna;
        const bool short_ = recipe == RecipeType::P050_Default;
        // Two independent choices pick one of four chains. The plane at 50 takes the "short_low"
        // one and at 75 or 100 the "low" one; any other vehicle takes "short" at 50 and the plain
        // chain otherwise. Playing the first state also restarts the chain, so the helper can be
        // called repeatedly.
        camera->Play(plane && short_ ? "camera_cs_lf_pan_short_low"
                     : plane         ? "camera_cs_lf_pan_low"
                     : short_        ? "camera_cs_lf_pan_short"
                                     : "camera_cs_lf_pan");
        Finish(*camera);
        // The first two triggers lead through the later sections for every vehicle. Only the third
        // branches, to the spray view or to the palette view.
        for (const std::int32_t trigger : {Animations::Params::NextPan, Animations::Params::NextPan,
                                           spray ? Animations::Params::SprayPan : Animations::Params::NextPan}) {
            // The name is kept because Finish alone cannot tell a move from an ignored trigger: a
            // camera still in its old, finished state would satisfy it as well.
            const std::string before = camera->CurrentStateName();
            camera->SetTrigger(trigger);
            Finish(*camera);
            ASSERT_NE(camera->CurrentStateName(), before) << "no move from " << before;
        }
    }

    /// The share of the screen (x from, x to, y from, y to) the vehicle's renderers cover, its parts aside.
    std::array<float, 4> Framing(SceneObject& vehicle) {
        const Camera* view = Camera::Main(t.world);
        const SceneObject* parts = vehicle.FindChild("Parts");
        // The limits start inverted so that the first corner replaces all four. If no renderer is
        // measured they stay that way, and the width, being hugely negative, fails the caller's
        // size check.
        std::array<float, 4> f{1e9f, -1e9f, 1e9f, -1e9f};
        for (MeshRenderer* r : vehicle.GetAllInChildren<MeshRenderer>()) {
            if (r->Owner().IsDescendantOf(*parts)) continue;
            const Bounds b = r->WorldBounds();
            for (int c = 0; c < 8; ++c) {
                // Bits 1, 2 and 4 of `c` pick the maximum or minimum in x, y and z; c = 5, for
                // example, gives maximum x, minimum y and maximum z. A box's corners enclose its
                // mesh, so the framing is never smaller than what is really drawn.
                const Vec3 corner{c & 1 ? b.Max().x : b.Min().x, c & 2 ? b.Max().y : b.Min().y,
                                  c & 4 ? b.Max().z : b.Min().z};
                const Vec3 s = view->WorldToScreenPoint(corner);
                // Dividing by the screen size makes the result independent of resolution: x = 540
                // on a screen 1080 wide gives 0.5.
                f[0] = std::min(f[0], s.x / static_cast<float>(t.world.Screen().width));
                f[1] = std::max(f[1], s.x / static_cast<float>(t.world.Screen().width));
                f[2] = std::min(f[2], s.y / static_cast<float>(t.world.Screen().height));
                f[3] = std::max(f[3], s.y / static_cast<float>(t.world.Screen().height));
            }
        }
        return f;
    }

    Animator* camera = nullptr;
};

// The spray tool works from one pose only; every length of every spray vehicle must pan the camera there.
TEST_F(ColourStepViews, TheSprayPanEndsInTheSprayViewForEveryLength) {
    const SceneObject* sprayView = t.Find("Systems/ColorChangeableSprayMode/SprayView");
    ASSERT_NE(sprayView, nullptr);
    const Placement& at = sprayView->Place();
    for (const CarType type : SPRAY_VEHICLES)
        for (const RecipeType recipe : Lengths(type)) {
            SCOPED_TRACE(std::string(EnumName(type)) + " " + std::string(EnumName(recipe)));
            PanToColourStep(type, recipe, true);
            const Placement& p = camera->Owner().Place();
            // Position is compared by distance and orientation by two axes, as the forward
            // direction alone would leave roll about it unchecked. A dot product of 0.99999 allows
            // a deviation of roughly a quarter of a degree.
            EXPECT_LT(glm::length(p.Position() - at.Position()), 1e-3f);
            EXPECT_GT(glm::dot(p.Forward(), at.Forward()), 0.99999f);
            EXPECT_GT(glm::dot(p.Up(), at.Up()), 0.99999f);
        }
}

// The spray view stands behind the showroom's back wall. Whatever of the showroom lies between it and a spray
// vehicle must turn only its back faces to it, which the renderer culls, so that the player sees the vehicle.
TEST_F(ColourStepViews, NothingOfTheShowroomHidesTheVehicleFromTheSprayView) {
    const Vec3 eye = t.Find("Systems/ColorChangeableSprayMode/SprayView")->Place().Position();
    const SceneObject* folder = t.Find("Garage/CarFolder");
    for (const CarType type : SPRAY_VEHICLES) {
        SCOPED_TRACE(EnumName(type));
        // Only the full length is examined here; the camera is not moved, because the eye point
        // comes from the SprayView object.
        SceneObject* vehicle = Stretch(type, RecipeType::P100_Default);
        std::vector<Vec3> targets;
        // The centres of the body panels serve as the points that must be visible from the spray
        // view.
        for (MeshRenderer* r : vehicle->GetAllInChildren<MeshRenderer>())
            if (r->Owner().Name().rfind("Body", 0) == 0) targets.push_back(r->WorldBounds().center);
        ASSERT_FALSE(targets.empty());
        for (const auto& root : t.world.Roots())
            for (MeshRenderer* r : root->GetAllInChildren<MeshRenderer>()) {
                // The whole vehicle folder is exempt, since the vehicle may of course cover its
                // own panels. Renderers without a mesh have no normals to examine.
                if (r->Owner().IsDescendantOf(*folder) || !r->GetMesh()) continue;
                const Bounds b = r->WorldBounds();
                // A renderer matters only when its box is crossed by a sight line from the eye to
                // at least one panel centre.
                if (std::none_of(targets.begin(), targets.end(), [&](const Vec3& at) { return b.CrossedBy(eye, at); }))
                    continue;
                // Normals are turned by rotation alone and then judged against a single direction,
                // from the box's centre to the eye. With the eye 10 units along -z, a normal of +z
                // gives -10 and passes, while -z gives +10 and fails. A surface seen exactly
                // edge-on gives 0 and fails too.
                const Quat turn = r->Owner().Place().Rotation();
                for (const Vec3& n : r->GetMesh()->Normals())
                    ASSERT_LT(glm::dot(turn * n, eye - b.center), 0.0f) << r->Owner().Path() << " faces the spray view";
            }
        // Hidden again so that the next vehicle stands alone.
        vehicle->SetActive(false);
    }
}

// The palette step shows the whole stretched vehicle, whatever its length.
TEST_F(ColourStepViews, ThePaletteViewFramesTheWholeVehicle) {
    for (int i = 0; i < static_cast<int>(CarType::Max); ++i) {
        const auto type = static_cast<CarType>(i);
        // Spray vehicles go to the spray view instead, which has tests of its own.
        if (IsSpray(type, *Vehicle(type)->Get<Car>())) continue;
        for (const RecipeType recipe : Lengths(type)) {
            SCOPED_TRACE(std::string(EnumName(type)) + " " + std::string(EnumName(recipe)));
            SceneObject* vehicle = Stretch(type, recipe);
            PanToColourStep(type, recipe, false);
            // Measured only after both the rear and the camera have finished moving, because
            // either one changes where the corners land on screen.
            const auto f = Framing(*vehicle);
            SCOPED_TRACE("screen x " + std::to_string(f[0]) + ".." + std::to_string(f[1]) + ", y " +
                         std::to_string(f[2]) + ".." + std::to_string(f[3]));
            // A margin of 3 % of the screen width is kept at both sides.
            EXPECT_GT(f[0], 0.03f);
            EXPECT_LT(f[1], 0.97f);
            // Clear of the colour list at the bottom and of the sliders at the top.
            EXPECT_GT(f[2], 0.25f);
            // Together with the lower limit this leaves the vehicle a band from 25 % to 80 % of
            // the screen height, counted from the bottom.
            EXPECT_LT(f[3], 0.8f);
            // This is the opposite pressure to the margins: a camera pulled far back would satisfy
            // all of those with a tiny vehicle.
            EXPECT_GT(f[1] - f[0], 0.4f) << "large enough to see the colour";
            // Hidden after each length, not after each vehicle, because Stretch activates the
            // vehicle again for the next recipe.
            vehicle->SetActive(false);
        }
    }
}

} // namespace
