// The build phases in the shipped level scene: every vehicle stretches at every length it offers, its
// part sets split into ghosts and movable parts, and a player dragging parts through the main camera fills
// the sections one after another.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/build/Car.h"
#include "game/build/CarList.h"
#include "game/build/LimoRecipe.h"
#include "game/build/MoveRearManager.h"
#include "game/build/PlacePartsManager.h"
#include "game/build/PlaceablePart.h"
#include "game/build/PlaceablePartSet.h"
#include "game/build/SectionRecipe.h"
#include "game/build/TranslateWithBack.h"
#include "game/level/GameLoopManager.h"
#include "game/paint/ColorChangeableSprayMode.h"
#include "platform/anim/Animator.h"
#include "platform/core/Enum.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "tests/game/content/EveryStretch.h"
#include "tests/harness/TestWorld.h"

namespace Orin::Velmora {
namespace {

using Platform::SceneObject;
using Platform::Vec2;
using Platform::Vec3;

constexpr const char* LEVEL = "Level_00001";

using ContentCases::EveryStretch;
using ContentCases::Name;
using ContentCases::Stretch;

/// The level scene with what the build phases lean on from other rooms: where the flow or the spray
/// painter is not in the scene yet, a bare one stands in.
class BuildScene {
public:
    BuildScene() {
        EXPECT_TRUE(t.world.Scenes().LoadBuildList());
        EXPECT_TRUE(t.world.Scenes().LoadNow(LEVEL));
        list = t.FindComponent<CarList>("Garage/CarFolder");
        camera = t.FindComponent<Platform::Animator>("Main Camera");
        SceneObject* systems = t.Find("Systems/GameLoopManager");
        loop = systems->Get<GameLoopManager>();
        if (!loop) {
            loop = systems->Add<GameLoopManager>();
            loop->carFolder = list;
            loop->cameraAnimator = camera;
        }
        SceneObject* spray = t.Find("Systems/ColorChangeableSprayMode");
        if (!spray->Get<ColorChangeableSprayMode>()) spray->Add<ColorChangeableSprayMode>();
        t.Step(2);
    }

    /// What the selection leaves behind once the player has picked `type`.
    Car& Pick(CarType type) {
        Car* car = list->Find(type);
        EXPECT_NE(car, nullptr);
        if (car->autoInitEnabled())
            car->carParts->SetActive(false);
        else
            car->InitializeAllSets();
        car->carBack->Place().SetLocalPosition(car->carBackCutPos->Place().LocalPosition());
        car->Owner().SetActive(true);
        loop->chosenCar = car;
        return *car;
    }

    /// Runs the cut-and-recede cinematic for `recipe` until its completion callback.
    void RunStretch(RecipeType recipe) {
        MoveRearManager* rear = MoveRearManager::Inst();
        rear->Initialize([this] {
            ++ended;
            panTimeAtEnd = camera->GetCurrentStateNormalizedTime();
            stateAtEnd = camera->CurrentStateName();
        });
        loop->chosenRecipeType = recipe;
        rear->StartRoutine(rear->MoveRearProcess());
        for (int frame = 0; frame < 30 * 12 && ended == 0; ++frame) t.Step();
    }

    Vec2 ScreenOf(const Vec3& world) const {
        const Vec3 s = Platform::Camera::Main(const_cast<Platform::World&>(t.world))->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    /// A player's drag from set button `button` of the selector to `to`: the button's begin-drag spawns the
    /// set's parts on the drag's first frame.
    void DragFromButton(int button, Vec2 to) {
        const Vec2 from{t.world.Screen().width * (0.15f + 0.2f * static_cast<float>(button)),
                        t.world.Screen().height * 0.08f};
        Platform::Input& input = t.world.Ensure<Platform::Input>();
        input.QueuePointerDown(from);
        t.Step();
        PlacePartsManager::Inst()->DragCallback(button);
        for (int i = 1; i <= 8; ++i) {
            input.QueuePointerMove(from + (to - from) * (static_cast<float>(i) / 8.0f));
            t.Step();
        }
        input.QueuePointerUp(to);
        t.Step();
    }

    /// Waits for the camera's current move to finish.
    void SettleCamera() {
        for (int frame = 0; frame < 90 && camera->GetCurrentStateNormalizedTime() < 1.0f; ++frame) t.Step();
    }

    Testing::TestWorld t;
    CarList* list = nullptr;
    Platform::Animator* camera = nullptr;
    GameLoopManager* loop = nullptr;
    int ended = 0;
    float panTimeAtEnd = -1;
    std::string stateAtEnd;
};

class StretchInTheScene : public ::testing::TestWithParam<Stretch> {};

TEST_P(StretchInTheScene, TheRearReachesItsPointAndTheFlowGoesOnEarlyInTheStartPan) {
    const Stretch c = GetParam();
    BuildScene s;
    Car& car = s.Pick(c.car);
    const float startX = car.Owner().Place().LocalPosition().x;
    SceneObject* cutter = s.t.Find("CutterRig/Cutter");
    ASSERT_NE(cutter, nullptr);
    s.RunStretch(c.recipe);

    ASSERT_EQ(s.ended, 1) << "the cinematic hands back once";
    const bool plane = c.car == CarType::Plane_Cessna;
    const bool shortPan = c.recipe == RecipeType::P050_Default;
    const std::string pan = std::string("camera_cs_lf_pan") + (shortPan ? "_short" : "") + (plane ? "_low" : "");
    EXPECT_EQ(s.stateAtEnd, pan);
    EXPECT_GE(s.panTimeAtEnd, 0.04f);
    EXPECT_LT(s.panTimeAtEnd, 0.04f + 1.5f / (30 * 2.0f)) << "within a frame of 4 % of the pan";
    EXPECT_FALSE(cutter->ActiveSelf()) << "the cutter is put away before the pan";

    SceneObject* point = c.recipe == RecipeType::P075_Default   ? car.carBack075RecedePos()
                         : c.recipe == RecipeType::P050_Default ? car.carBack050RecedePos()
                                                                : car.carBack100RecedePos();
    EXPECT_NEAR(car.carBack->Place().LocalPosition().x, point->Place().LocalPosition().x, 1e-3f);
    EXPECT_GT(car.carHeadParts->Place().LocalPosition().y, 0.05f) << "the head parts are up";

    // The big SUV slides back to the middle for the shorter lengths only.
    s.t.StepSeconds(1.0f);
    const float x = car.Owner().Place().LocalPosition().x;
    if (c.car == CarType::Hummer_H3 && c.recipe != RecipeType::P100_Default)
        EXPECT_NEAR(x, 0.0f, 1e-4f);
    else
        EXPECT_EQ(x, startX);
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedLength, StretchInTheScene, ::testing::ValuesIn(EveryStretch()),
                         [](const auto& info) { return Name(info.param); });

class PlacementInTheScene : public ::testing::TestWithParam<Stretch> {};

/// The sets of a section as the placement controller sees them.
std::vector<PlaceablePartSet*> SetsOf(const PlacePartsManager& m) {
    std::vector<PlaceablePartSet*> sets;
    for (const auto& h : m.currentRequiredSets) sets.push_back(h.Get());
    return sets;
}

TEST_P(PlacementInTheScene, APlayerFillsEverySectionByDraggingThroughTheCamera) {
    const Stretch c = GetParam();
    BuildScene s;
    Car& car = s.Pick(c.car);
    s.RunStretch(c.recipe);
    ASSERT_EQ(s.ended, 1);
    s.loop->StartPlaceParts();
    PlacePartsManager* manager = PlacePartsManager::Inst();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->listOfRequiredSets.size(), 3u);

    const Platform::ScreenSize screen = s.t.world.Screen();
    for (int section = 0; section < 3; ++section) {
        SCOPED_TRACE("section " + std::to_string(section));
        ASSERT_EQ(manager->currentSectionNum, section);
        s.SettleCamera();
        const std::vector<PlaceablePartSet*> sets = SetsOf(*manager);
        ASSERT_FALSE(sets.empty());
        for (std::size_t i = 0; i < sets.size(); ++i) {
            PlaceablePartSet* set = sets[i];
            ASSERT_NE(set, nullptr);
            ASSERT_TRUE(set->initialized);
            ASSERT_EQ(set->targets.size(), set->models.size());
            for (std::size_t k = 0; k < set->targets.size(); ++k) {
                SceneObject* model = set->models[k].Get();
                SceneObject* target = set->targets[k].Get();
                SCOPED_TRACE(set->Owner().Path() + " " + model->Name());
                EXPECT_EQ(target->Name(), "T " + model->Name());
                EXPECT_EQ(model->Parent()->Name(), "M " + model->Name());
                EXPECT_TRUE(target->ActiveInHierarchy()) << "the ghost shows while its section runs";
                Platform::Renderer* ghost = target->Child(0)->Get<Platform::Renderer>();
                ASSERT_NE(ghost, nullptr);
                EXPECT_NE(ghost->SharedMaterial(0)->Name().find("_Ghost"), std::string::npos);
                EXPECT_LT(ghost->SharedMaterial(0)->MainColor().a, 1.0f) << "the ghost is see-through";
                // Framed by the section's view, clear of the selector at the bottom.
                const Vec2 at = s.ScreenOf(target->Place().Position());
                EXPECT_GT(at.x, 0.02f * screen.width);
                EXPECT_LT(at.x, 0.98f * screen.width);
                EXPECT_GT(at.y, 0.2f * screen.height);
                EXPECT_LT(at.y, 0.98f * screen.height);
            }
        }
        // Drag every part of every set onto its own ghost.
        for (std::size_t i = 0; i < sets.size(); ++i)
            for (std::size_t k = 0; k < sets[i]->targets.size(); ++k) {
                s.DragFromButton(static_cast<int>(i), s.ScreenOf(sets[i]->targets[k]->Place().Position()));
                EXPECT_TRUE(sets[i]->completedTargets[k]) << sets[i]->Owner().Path() << " " << k;
                EXPECT_TRUE(sets[i]->sequentialMovableParts[k]->isSet);
            }
        EXPECT_FLOAT_EQ(manager->GetSectionPctCompleted(), 1.0f);
        // Each flash that ends with every target filled checks again; the first of them ends the section.
        const std::size_t done = s.t.LogCount("All Sets Done!!!");
        s.t.StepSeconds(0.6f);
        EXPECT_GT(s.t.LogCount("All Sets Done!!!"), done) << "once the last flash ends";
        EXPECT_TRUE(manager->completedFlag);
        EXPECT_FLOAT_EQ(s.loop->PlaceScore(section), 1.0f);
        // The flow pans the camera on and starts the next section.
        for (int frame = 0; frame < 30 * 4 && manager->currentSectionNum == section; ++frame) s.t.Step();
    }
    EXPECT_EQ(s.camera->CurrentStateName().rfind("camera_", 0), 0u);
    (void)car;
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedLength, PlacementInTheScene, ::testing::ValuesIn(EveryStretch()),
                         [](const auto& info) { return Name(info.param); });

TEST(PlacementSceneTest, RearModelsOfLateInitialisedVehiclesMoveWithTheShorterRear) {
    for (CarType type : {CarType::Hummer_H3, CarType::Plane_Cessna, CarType::Abrams_M1}) {
        SCOPED_TRACE(std::string(Platform::EnumName(type)));
        BuildScene s;
        Car& car = s.Pick(type);
        ASSERT_TRUE(car.autoInitEnabled());
        std::vector<std::pair<SceneObject*, float>> rear;
        for (TranslateWithBack* mark : car.carParts->GetAllInChildren<TranslateWithBack>(true))
            rear.emplace_back(&mark->Owner(), mark->Owner().Place().Position().x - car.Owner().Place().Position().x);
        ASSERT_FALSE(rear.empty());
        s.RunStretch(RecipeType::P050_Default);
        s.loop->StartPlaceParts();
        const float dx =
            car.carBack050RecedePos()->Place().Position().x - car.carBack100RecedePos()->Place().Position().x;
        // Measured from the vehicle's origin: the Hummer itself slides back to the middle meanwhile.
        for (const auto& [model, x] : rear)
            EXPECT_NEAR(model->Place().Position().x - car.Owner().Place().Position().x, x + dx, 1e-3f) << model->Name();
    }
}

TEST(PlacementSceneTest, ReleasingOverASiblingsGhostPlacesOnlyThatSibling) {
    BuildScene s;
    s.Pick(CarType::Cadillac_Escalade);
    s.RunStretch(RecipeType::P100_Default);
    s.loop->StartPlaceParts();
    s.SettleCamera();
    PlacePartsManager* manager = PlacePartsManager::Inst();
    PlaceablePartSet* mirrors = SetsOf(*manager).front();
    ASSERT_EQ(mirrors->Owner().Name(), "Mirrors");
    // The drag shows part 0 first; released over ghost 1 it steps aside and part 1 is placed.
    s.DragFromButton(0, s.ScreenOf(mirrors->targets[1]->Place().Position()));
    EXPECT_EQ(mirrors->completedTargets, (std::vector<bool>{false, true}));
    EXPECT_FALSE(mirrors->sequentialMovableParts[0]->isSet);
    EXPECT_FALSE(mirrors->sequentialMovableParts[0]->Owner().ActiveSelf());
    EXPECT_TRUE(mirrors->sequentialMovableParts[1]->isSet);
    EXPECT_EQ(manager->completedTargets, 1);

    // Released in the open, the spawned part shrinks away and nothing more is placed.
    s.DragFromButton(0, {s.t.world.Screen().width * 0.5f, s.t.world.Screen().height * 0.97f});
    s.t.Step(3);
    EXPECT_EQ(manager->completedTargets, 1);
    EXPECT_FALSE(mirrors->sequentialMovableParts[0]->Owner().ActiveSelf());
}

} // namespace
} // namespace Orin::Velmora
