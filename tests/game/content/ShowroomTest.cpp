// The showroom in the shipped level scene: the vehicle's contact shadow lies under the whole vehicle on the
// stage through every phase that moves or grows it (the cut and recede, each placement section, the spray
// layout that lifts it), for every vehicle and length; and what the game's views show (the placement views,
// the selection, the spray view, the garage's viewpoints) is the room, the garage's items, the vehicle and
// the phase's own tool, nothing left over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/build/Car.h"
#include "game/build/CarList.h"
#include "game/build/MoveRearManager.h"
#include "game/build/PlacePartsManager.h"
#include "game/level/GameLoopManager.h"
#include "game/paint/RotationCont.h"
#include "platform/anim/Animator.h"
#include "platform/core/Format.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/ContactShadow.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScene.h"
#include "tests/game/content/EveryStretch.h"
#include "tests/harness/TestWorld.h"

namespace Orin::Velmora {
namespace {

using Platform::Bounds;
using Platform::SceneObject;
using Platform::Vec3;

constexpr const char* LEVEL = "Level_00001";
constexpr const char* SHADOW = "Garage/ContactShadow";
/// Metres above the stage top the shadow may lie: on it, never sunk into it nor floating.
constexpr float LIFT_MAX = 0.01f;

/// Besides the chosen vehicle, what may be drawn in a phase's view: the room's own pieces (children of
/// Garage), the garage's items, the cutter while stretching and the spray tool while painting.
constexpr const char* SHOWN_GROUPS[] = {"Garage/GarageParts/", "CutterRig/", "SprayTool/", "SprayToolSimple/"};

using ContentCases::EveryStretch;
using ContentCases::Name;
using ContentCases::Stretch;

class ShowroomScene {
public:
    ShowroomScene() {
        EXPECT_TRUE(t.world.Scenes().LoadBuildList());
        EXPECT_TRUE(t.world.Scenes().LoadNow(LEVEL));
        list = t.FindComponent<CarList>("Garage/CarFolder");
        camera = t.FindComponent<Platform::Animator>("Main Camera");
        loop = t.FindComponent<GameLoopManager>("Systems/GameLoopManager");
        rotation = t.FindComponent<RotationCont>("Systems/ColorChangeableSprayMode");
        shadow = t.FindComponent<Platform::MeshRenderer>(SHADOW);
        SceneObject* top = t.Find("Garage/StageTop");
        auto* topRenderer = top ? top->Get<Platform::MeshRenderer>() : nullptr;
        stageTop = topRenderer ? topRenderer->WorldBounds().Max().y : -1;
        t.Step(2);
    }

    /// The vehicle alone on the stage, as the selection leaves it.
    Car* Pick(CarType type) {
        Car* car = list ? list->Find(type) : nullptr;
        if (!car || !loop) return nullptr;
        for (Car* other : list->Owner().GetAllInChildren<Car>(true))
            if (other != car) other->Owner().SetActive(false);
        if (car->autoInitEnabled())
            car->carParts->SetActive(false);
        else
            car->InitializeAllSets();
        car->carBack->Place().SetLocalPosition(car->carBackCutPos->Place().LocalPosition());
        car->Owner().SetActive(true);
        loop->chosenCar = car;
        return car;
    }

    /// What is wrong with the shadow under `car` now; empty when it lies under the whole vehicle on the stage.
    std::string ShadowFault(const Car& car) {
        if (!shadow->IsLive()) return "no shadow is drawn";
        bool any = false;
        Bounds body;
        for (Platform::Renderer* r : car.Owner().GetAllInChildren<Platform::Renderer>()) {
            if (!r->IsLive()) continue;
            if (!any)
                body = r->WorldBounds();
            else
                body.Encapsulate(r->WorldBounds());
            any = true;
        }
        if (!any) return "the vehicle draws nothing";
        const Bounds s = shadow->WorldBounds();
        if (s.Min().y < stageTop || s.Max().y > stageTop + LIFT_MAX)
            return Platform::Format("the shadow lies at {0}..{1}, the stage top at {2}", s.Min().y, s.Max().y,
                                    stageTop);
        if (s.Min().x > body.Min().x || s.Max().x < body.Max().x || s.Min().z > body.Min().z ||
            s.Max().z < body.Max().z)
            return Platform::Format("the shadow covers x {0}..{1}, z {2}..{3}; the vehicle x {4}..{5}, z {6}..{7}",
                                    s.Min().x, s.Max().x, s.Min().z, s.Max().z, body.Min().x, body.Max().x,
                                    body.Min().z, body.Max().z);
        return {};
    }

    /// Live renderers the main camera sees that are neither the room, what stands under `vehicle` nor a
    /// phase's tool.
    std::vector<std::string> Strays(const SceneObject& vehicle) {
        std::vector<std::string> strays;
        const Platform::Camera& view = *Platform::Camera::Main(t.world);
        const Platform::ScreenSize screen = t.world.Screen();
        SceneObject* garage = t.Find("Garage");
        for (Platform::Renderer* r : Platform::RenderScene::Of(t.world).Renderers()) {
            SceneObject& o = r->Owner();
            if (o.Parent() == garage || o.IsDescendantOf(vehicle)) continue;
            const std::string path = o.Path();
            bool shown = false;
            for (const char* group : SHOWN_GROUPS) shown = shown || path.rfind(group, 0) == 0;
            if (shown) continue;
            const Bounds b = r->WorldBounds();
            bool inView = false;
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 p{corner & 1 ? b.Max().x : b.Min().x, corner & 2 ? b.Max().y : b.Min().y,
                             corner & 4 ? b.Max().z : b.Min().z};
                const Vec3 at = view.WorldToScreenPoint(p);
                inView =
                    inView || (at.z > view.nearClip && at.x >= 0 && at.y >= 0 &&
                               at.x <= static_cast<float>(screen.width) && at.y <= static_cast<float>(screen.height));
            }
            if (inView) strays.push_back(path);
        }
        return strays;
    }

    Testing::TestWorld t;
    CarList* list = nullptr;
    Platform::Animator* camera = nullptr;
    GameLoopManager* loop = nullptr;
    RotationCont* rotation = nullptr;
    Platform::MeshRenderer* shadow = nullptr;
    float stageTop = -1;
};

TEST(ShowroomShadow, IsSeeThroughOnTheStageAndCatchesNoRay) {
    ShowroomScene s;
    ASSERT_NE(s.shadow, nullptr) << SHADOW << " draws the shadow";
    ASSERT_GT(s.stageTop, 0) << "the stage has its top";
    auto* follow = s.shadow->Owner().Get<Platform::ContactShadow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->target.Get(), &s.list->Owner()) << "it follows whatever stands in the car folder";
    const auto material = s.shadow->SharedMaterial(0);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->Blend(), Platform::BlendMode::Transparent) << "the stage shows through its rim";
    EXPECT_NE(material->MainTexture(), nullptr) << "its soft picture loads";
    EXPECT_EQ(s.shadow->Owner().GetInChildren<Platform::Collider>(true), nullptr)
        << "a collider would catch the spray's and the placement's rays";
}

/// The views the camera is put in rather than flown to: the selection as loaded, the spray view and every
/// viewpoint of the garage screen.
TEST(ShowroomViews, ShowNothingButTheRoomItsItemsAndTheVehicles) {
    ShowroomScene s;
    ASSERT_NE(s.list, nullptr);
    s.t.world.Screen() = {540, 960};
    s.t.world.NoteChange();
    Platform::Camera* camera = Platform::Camera::Main(s.t.world);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(s.Strays(s.list->Owner()), std::vector<std::string>{}) << "the selection view";

    std::vector<const SceneObject*> poses;
    poses.push_back(s.t.Find("Systems/ColorChangeableSprayMode/SprayView"));
    SceneObject* views = s.t.Find("Garage/CameraPositions");
    ASSERT_NE(views, nullptr);
    ASSERT_GT(views->ChildCount(), 0u);
    for (std::size_t i = 0; i < views->ChildCount(); ++i) poses.push_back(views->Child(i));
    for (const SceneObject* pose : poses) {
        ASSERT_NE(pose, nullptr);
        camera->Place().SetPosition(pose->Place().Position());
        camera->Place().SetRotation(pose->Place().Rotation());
        EXPECT_EQ(s.Strays(s.list->Owner()), std::vector<std::string>{}) << pose->Path();
    }
}

class ShadowUnderTheVehicle : public ::testing::TestWithParam<Stretch> {};

TEST_P(ShadowUnderTheVehicle, ThroughTheStretchEveryPlacementViewAndTheSprayLayout) {
    const Stretch c = GetParam();
    ShowroomScene s;
    ASSERT_NE(s.shadow, nullptr);
    ASSERT_NE(s.rotation, nullptr);
    Car* car = s.Pick(c.car);
    ASSERT_NE(car, nullptr);
    s.t.Step();
    EXPECT_EQ(s.ShadowFault(*car), "") << "as picked";

    // Every frame of the cut and recede: the middle grows and the rear slides away.
    MoveRearManager* rear = MoveRearManager::Inst();
    bool ended = false;
    rear->Initialize([&ended] { ended = true; });
    s.loop->chosenRecipeType = c.recipe;
    rear->StartRoutine(rear->MoveRearProcess());
    std::string firstFault;
    for (int frame = 0; frame < 30 * 12 && !ended; ++frame) {
        s.t.Step();
        const std::string fault = s.ShadowFault(*car);
        if (firstFault.empty() && !fault.empty()) firstFault = Platform::Format("frame {0}: {1}", frame, fault);
    }
    ASSERT_TRUE(ended) << "the stretching cinematic hands back";
    EXPECT_EQ(firstFault, "") << "while stretching";

    s.loop->StartPlaceParts();
    PlacePartsManager* manager = PlacePartsManager::Inst();
    ASSERT_NE(manager, nullptr);
    for (int section = 0; section < 3; ++section) {
        for (int frame = 0; frame < 30 * 4 && s.camera->GetCurrentStateNormalizedTime() < 1.0f; ++frame) s.t.Step();
        s.t.StepSeconds(0.5f);
        const std::string view = s.camera->CurrentStateName();
        EXPECT_EQ(s.ShadowFault(*car), "") << "placement section " << section << " (" << view << ")";
        EXPECT_EQ(s.Strays(car->Owner()), std::vector<std::string>{})
            << "placement section " << section << " (" << view << ")";
        if (section == 2) break;
        manager->AdvanceToNextSection();
        for (int frame = 0; frame < 30 * 6 && manager->currentSectionNum == section; ++frame) s.t.Step();
        ASSERT_EQ(manager->currentSectionNum, section + 1);
    }

    // The spray layout lifts the vehicle and slides it: the shadow stays on the stage under it.
    s.rotation->ToPaintSetting();
    s.t.StepSeconds(1.0f);
    EXPECT_EQ(s.ShadowFault(*car), "") << "laid out for spraying";
    s.rotation->ToInitialSetting();
    s.t.StepSeconds(1.0f);
    EXPECT_EQ(s.ShadowFault(*car), "") << "back from spraying";
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedLength, ShadowUnderTheVehicle, ::testing::ValuesIn(EveryStretch()),
                         [](const auto& info) { return Name(info.param); });

} // namespace
} // namespace Orin::Velmora
