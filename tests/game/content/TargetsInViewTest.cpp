// Every target of every placement section can be reached by a player: seen through the camera pose the
// game holds for that section, on a 540 × 960 and on a tall 1080 × 2400 screen, it lies on the screen, clear
// of the HUD shown during placement, and no part of the vehicle's body stands between it and the camera.
// A ghost the player cannot see is a section they cannot complete, and on the tutorial stage (no Next
// button) a level they cannot leave.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/build/Car.h"
#include "game/build/CarList.h"
#include "game/build/MoveRearManager.h"
#include "game/build/PlacePartsManager.h"
#include "game/build/PlaceablePartSet.h"
#include "game/level/GameLoopManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Enum.h"
#include "platform/core/Format.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectPlacement.h"
#include "tests/game/content/EveryStretch.h"
#include "tests/harness/TestWorld.h"

namespace Orin::Velmora {
namespace {

using Platform::SceneObject;
using Platform::Vec3;

constexpr const char* LEVEL = "Level_00001";

/// The screens a player holds: the reference portrait and a tall phone. The camera keeps its vertical angle,
/// so the tall one sees less to the sides.
constexpr Platform::ScreenSize SCREENS[] = {{540, 960}, {1080, 2400}};

/// The HUD shown over the vehicle while parts are placed (from the second stage on, when the colour slider
/// and the Next button show too): a ghost under any of them cannot be reached.
constexpr const char* PLACEMENT_HUD[] = {
    "Canvas/HUD/VibrationButton",
    "Canvas/HUD/Stage",
    "Canvas/HUD/Money",
    "Canvas/HUD/RetryButton",
    "Canvas/HUD/Progress",
    "Canvas/HUD/SubProgressBar",
    "Canvas/HUD/ScrollView",
    "Canvas/ColorPanel/SliderPlate",
    "Canvas/ColorPanel/DoneButton",
};

/// A ghost counts as seen when at least this share of its corners is in sight.
constexpr float IN_SIGHT = 0.25f;
/// Metres: a corner lying on a body surface (a part flush with a panel) is not hidden by that surface.
constexpr float SURFACE = 0.01f;

/// Room a fingertip needs around a ghost's centre, as a share of the screen's width.
constexpr float FINGER = 0.03f;

using ContentCases::EveryStretch;
using ContentCases::Name;
using ContentCases::Stretch;

/// Distance along `ray` to the triangle (a, b, c), either face; negative when it misses.
float RayTriangle(const Platform::Ray& ray, const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 e1 = b - a;
    const Vec3 e2 = c - a;
    const Vec3 p = glm::cross(ray.direction, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-9f) return -1;
    const float inv = 1.0f / det;
    const Vec3 s = ray.origin - a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0 || u > 1) return -1;
    const Vec3 q = glm::cross(s, e1);
    const float v = glm::dot(ray.direction, q) * inv;
    if (v < 0 || u + v > 1) return -1;
    return glm::dot(e2, q) * inv;
}

/// The drawn pieces of a vehicle outside its placeable parts, in world space.
struct Body {
    std::vector<std::string> names;
    std::vector<std::vector<Vec3>> triangles; // three corners each

    explicit Body(const Car& car) {
        for (Platform::MeshRenderer* r : car.Owner().GetAllInChildren<Platform::MeshRenderer>()) {
            if (!r->Enabled() || r->Owner().IsDescendantOf(*car.carParts)) continue;
            const auto mesh = r->GetMesh();
            if (!mesh) continue;
            const Platform::Mat4 toWorld = r->Owner().Place().LocalToWorld();
            std::vector<Vec3> corners;
            for (std::uint32_t index : mesh->Indices())
                corners.push_back(Vec3(toWorld * Platform::Vec4(mesh->Positions()[index], 1)));
            names.push_back(r->Owner().Path());
            triangles.push_back(std::move(corners));
        }
    }

    /// The first piece `ray` meets before `distance`, or an empty name.
    std::string FirstBefore(const Platform::Ray& ray, float distance) const {
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            const std::vector<Vec3>& c = triangles[i];
            for (std::size_t k = 0; k + 2 < c.size(); k += 3) {
                const float d = RayTriangle(ray, c[k], c[k + 1], c[k + 2]);
                if (d > 0 && d < distance) return names[i];
            }
        }
        return {};
    }
};

/// The level scene with the player's vehicle picked as the selection leaves it, stretched by the real
/// cinematic, and placed section by section through the level flow.
class TargetScene {
public:
    TargetScene() {
        t.world.Screen() = SCREENS[0];
        EXPECT_TRUE(t.world.Scenes().LoadBuildList());
        EXPECT_TRUE(t.world.Scenes().LoadNow(LEVEL));
        list = t.FindComponent<CarList>("Garage/CarFolder");
        camera = t.FindComponent<Platform::Animator>("Main Camera");
        loop = t.FindComponent<GameLoopManager>("Systems/GameLoopManager");
        t.Step(2);
    }

    Car* Pick(CarType type) {
        Car* car = list ? list->Find(type) : nullptr;
        if (!car || !loop) return nullptr;
        if (car->autoInitEnabled())
            car->carParts->SetActive(false);
        else
            car->InitializeAllSets();
        car->carBack->Place().SetLocalPosition(car->carBackCutPos->Place().LocalPosition());
        car->Owner().SetActive(true);
        loop->chosenCar = car;
        return car;
    }

    bool Stretch(RecipeType recipe) {
        MoveRearManager* rear = MoveRearManager::Inst();
        bool ended = false;
        rear->Initialize([&ended] { ended = true; });
        loop->chosenRecipeType = recipe;
        rear->StartRoutine(rear->MoveRearProcess());
        for (int frame = 0; frame < 30 * 12 && !ended; ++frame) t.Step();
        return ended;
    }

    /// Waits until the camera's move has ended and whatever slides with it (the Hummer's re-centring) has
    /// come to rest: the view the player places from.
    void Settle() {
        for (int frame = 0; frame < 30 * 4 && camera->GetCurrentStateNormalizedTime() < 1.0f; ++frame) t.Step();
        t.StepSeconds(0.5f);
    }

    /// Ends the running section as the Next button does and waits for the next one to start.
    bool NextSection(int running) {
        PlacePartsManager::Inst()->AdvanceToNextSection();
        for (int frame = 0; frame < 30 * 6; ++frame) {
            if (PlacePartsManager::Inst()->currentSectionNum != running) return true;
            t.Step();
        }
        return false;
    }

    std::vector<Platform::UiRect> HudRects() {
        std::vector<Platform::UiRect> rects;
        for (const char* path : PLACEMENT_HUD) {
            SceneObject* o = t.Find(path);
            EXPECT_NE(o, nullptr) << path;
            auto* rect = o ? o->PlaceAs<Platform::RectPlacement>() : nullptr;
            if (!rect) continue;
            rect->RefreshChain();
            rects.push_back(rect->ScreenBounds());
        }
        return rects;
    }

    Testing::TestWorld t;
    CarList* list = nullptr;
    Platform::Animator* camera = nullptr;
    GameLoopManager* loop = nullptr;
};

/// What keeps a player from reaching the ghost `target` on the screen the world has now; empty when nothing.
std::string WhatHides(TargetScene& s, const Body& body, SceneObject& target) {
    Platform::World& world = s.t.world;
    const Platform::Camera& camera = *Platform::Camera::Main(world);
    const Platform::ScreenSize screen = world.Screen();
    const float margin = FINGER * static_cast<float>(screen.width);
    const Vec3 centre = target.Place().Position();
    const Vec3 at = camera.WorldToScreenPoint(centre);
    if (at.z <= camera.nearClip) return "behind the camera";
    if (at.x < margin || at.x > static_cast<float>(screen.width) - margin || at.y < margin ||
        at.y > static_cast<float>(screen.height) - margin)
        return Platform::Format("off the screen at ({0}, {1})", at.x, at.y);
    const auto rects = s.HudRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const Platform::UiRect& r = rects[i];
        if (at.x > r.min.x - margin && at.x < r.max.x + margin && at.y > r.min.y - margin && at.y < r.max.y + margin)
            return Platform::Format("under {0} at ({1}, {2})", PLACEMENT_HUD[i], at.x, at.y);
    }
    // In sight where the line from the camera to a corner of the ghost crosses no body piece; parts that sit
    // partly in the body (an exhaust in the bumper) show what stands out.
    const Vec3 eye = camera.Owner().Place().Position();
    std::size_t corners = 0, seen = 0;
    std::string blocker;
    for (Platform::MeshRenderer* r : target.GetAllInChildren<Platform::MeshRenderer>()) {
        const auto mesh = r->GetMesh();
        if (!mesh) continue;
        const Platform::Mat4 toWorld = r->Owner().Place().LocalToWorld();
        for (const Vec3& p : mesh->Positions()) {
            const Vec3 corner(toWorld * Platform::Vec4(p, 1));
            const float distance = glm::length(corner - eye);
            const std::string first = body.FirstBefore({eye, (corner - eye) / distance}, distance - SURFACE);
            ++corners;
            if (first.empty())
                ++seen;
            else if (blocker.empty())
                blocker = first;
        }
    }
    if (corners == 0) return "without a drawn ghost";
    if (static_cast<float>(seen) < IN_SIGHT * static_cast<float>(corners))
        return Platform::Format("behind {0} ({1} of {2} corners in sight)", blocker, seen, corners);
    return {};
}

class TargetsInView : public ::testing::TestWithParam<Stretch> {};

TEST_P(TargetsInView, EveryGhostOfEverySectionIsOnScreenClearOfTheHudAndInSight) {
    const Stretch c = GetParam();
    TargetScene s;
    ASSERT_NE(s.loop, nullptr) << "the level scene has no level flow";
    ASSERT_NE(s.camera, nullptr) << "the main camera has no animator";
    Car* car = s.Pick(c.car);
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(s.Stretch(c.recipe)) << "the stretching cinematic hands back";
    s.loop->StartPlaceParts();
    PlacePartsManager* manager = PlacePartsManager::Inst();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->listOfRequiredSets.size(), 3u);

    for (int section = 0; section < 3; ++section) {
        ASSERT_EQ(manager->currentSectionNum, section);
        s.Settle();
        const std::string view = s.camera->CurrentStateName();
        const Body body(*car);
        int targets = 0;
        for (const auto& handle : manager->currentRequiredSets) {
            PlaceablePartSet* set = handle.Get();
            ASSERT_NE(set, nullptr);
            for (const auto& targetHandle : set->targets) {
                SceneObject* target = targetHandle.Get();
                ASSERT_NE(target, nullptr);
                ASSERT_TRUE(target->ActiveInHierarchy()) << target->Path() << " shows while its section runs";
                ++targets;
                for (const Platform::ScreenSize& screen : SCREENS) {
                    s.t.world.Screen() = screen;
                    s.t.world.NoteChange();
                    const std::string hidden = WhatHides(s, body, *target);
                    EXPECT_TRUE(hidden.empty()) << "section " << section << " (" << view << ") " << screen.width << "x"
                                                << screen.height << ": " << target->Path() << " is " << hidden;
                }
                s.t.world.Screen() = SCREENS[0];
                s.t.world.NoteChange();
            }
        }
        EXPECT_GT(targets, 0) << "section " << section << " has targets";
        if (section < 2) {
            ASSERT_TRUE(s.NextSection(section)) << "the flow starts section " << section + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedLength, TargetsInView, ::testing::ValuesIn(EveryStretch()),
                         [](const auto& info) { return Name(info.param); });

} // namespace
} // namespace Orin::Velmora
