// The shipped level scene (content/scenes/Level_00001.json, made by velmora-content): it loads cleanly and
// every vehicle carries the sections and marker points the stretching, placement and paint code use.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/flow/CatalogTypes.h"
#include "platform/anim/Animator.h"
#include "platform/core/Enum.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScene.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::Velmora::CarType;

namespace {

// Loads the level scene fresh for each test and checks the content that game code looks up by
// name: child objects, animator states, layers and materials. The fixture's SetUp loads the build
// list and then the level, Vehicle() turns an enum name into a path under the car folder, and the
// tests loop over those names. Tests that play animations call Start() first, because the start
// hooks hide the vehicles, and then show one vehicle at a time. The others look at the scene as it
// was loaded, before a step can hide the default vehicle.
constexpr const char* LEVEL = "Level_00001";
constexpr const char* CAR_FOLDER = "Garage/CarFolder/";
constexpr int PAINT_LAYER = 8;

class LevelScene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.world.Scenes().LoadBuildList());
        ASSERT_TRUE(t.world.Scenes().LoadNow(LEVEL));
    }
    /// Runs the start hooks (the selection hides every vehicle) before a test shows one.
    void Start() { t.Step(); }

    // Casts the values from 0 up to, but not including, CarType::Max, so Max must stay last and
    // the values must run without gaps. The enum names double as the scene objects' names:
    // renaming one side alone makes the Vehicle() lookups fail.
    static std::vector<std::string> VehicleNames() {
        std::vector<std::string> names;
        for (int i = 0; i < static_cast<int>(CarType::Max); ++i) names.emplace_back(EnumName(static_cast<CarType>(i)));
        return names;
    }
    SceneObject* Vehicle(const std::string& name) const { return t.Find(CAR_FOLDER + name); }

    Testing::TestWorld t;
};

TEST_F(LevelScene, LoadsAndDrawsWithoutAnErrorLine) {
    // Materials and meshes are looked up on first use: ask for all of them, hidden vehicles included.
    std::size_t renderers = 0;
    for (const auto& root : t.world.Roots())
        for (MeshRenderer* r : root->GetAllInChildren<MeshRenderer>(true)) {
            ++renderers;
            EXPECT_NE(r->GetMesh(), nullptr) << r->Owner().Path();
            for (const auto& m : r->SharedMaterials()) EXPECT_NE(m, nullptr) << r->Owner().Path();
        }
    // The error count is read after three frames, so that errors logged by the start hooks and the
    // first updates count as well as those from loading.
    t.Step(3);
    EXPECT_GT(renderers, 0u);
    EXPECT_EQ(t.ErrorCount(), 0u);
    ASSERT_NE(Camera::Main(t.world), nullptr);
}

TEST_F(LevelScene, EveryVehicleHasItsSectionsAndRecedePoints) {
    int shown = 0;
    for (const std::string& name : VehicleNames()) {
        SCOPED_TRACE(name);
        SceneObject* car = Vehicle(name);
        ASSERT_NE(car, nullptr);
        // Counted before any step runs: the start hooks would hide the default vehicle, and the
        // sum at the end would be 0 instead of 1.
        shown += car->ActiveSelf() ? 1 : 0;
        for (const char* child :
             {"Head", "HeadParts", "Back", "Back/Middle", "Parts", "CutPos", "Recede050", "Recede075", "Recede100"})
            EXPECT_NE(car->FindChild(child), nullptr) << child;
        SceneObject* cut = car->FindChild("CutPos");
        SceneObject* back = car->FindChild("Back");
        ASSERT_TRUE(cut && back);
        EXPECT_EQ(back->Place().LocalPosition(), cut->Place().LocalPosition()) << "the rear starts at the cut";

        // The rear recedes along −X: each longer stretch is further back, on the same line.
        float previous = cut->Place().LocalPosition().x;
        for (const char* point : {"Recede050", "Recede075", "Recede100"}) {
            SceneObject* p = car->FindChild(point);
            ASSERT_NE(p, nullptr);
            const Vec3 at = p->Place().LocalPosition();
            // The comparison is strict and moves on from point to point: with the cut at -1,
            // points at -2, -3 and -4 pass, while two points at the same x fail.
            EXPECT_LT(at.x, previous) << point;
            EXPECT_EQ(at.y, cut->Place().LocalPosition().y) << point;
            EXPECT_EQ(at.z, cut->Place().LocalPosition().z) << point;
            previous = at.x;
        }
    }
    EXPECT_EQ(shown, 1) << "one vehicle is shown as the default view";
}

TEST_F(LevelScene, TheRecedeAnimationsEndAtTheirPointsWithTheGapFilled) {
    Start();
    const std::pair<const char*, const char*> lengths[] = {
        {"recede", "Recede100"}, {"recede_075", "Recede075"}, {"recede_050", "Recede050"}};
    for (const std::string& name : VehicleNames()) {
        SceneObject* car = Vehicle(name);
        ASSERT_NE(car, nullptr) << name;
        car->SetActive(true);
        SceneObject* back = car->FindChild("Back");
        SceneObject* middle = car->FindChild("Back/Middle");
        auto* rear = back->Get<Animator>();
        ASSERT_NE(rear, nullptr) << name;
        rear->SetEnabled(true);
        // Both checks below measure with this value: with the cut at -1 and the end point at -4,
        // the rear must stand at -4 and the middle must be scaled to -1 - (-4) = 3.
        const float cutX = car->FindChild("CutPos")->Place().LocalPosition().x;
        for (const auto& [state, point] : lengths) {
            SCOPED_TRACE(name + " " + state);
            rear->Play(state);
            // The three states follow one another on the same animator, so each must reach its own
            // point from wherever the one before left the rear.
            t.StepSeconds(3.0f);
            const Vec3 end = car->FindChild(point)->Place().LocalPosition();
            EXPECT_NEAR(back->Place().LocalPosition().x, end.x, 1e-3f);
            // The middle is one unit long along X: its scale is the gap between head and rear.
            EXPECT_NEAR(middle->Place().LocalScale().x, cutX - end.x, 1e-3f);
        }
        car->SetActive(false);
    }
}

TEST_F(LevelScene, HeadPartsRiseAndComeBack) {
    Start();
    for (const std::string& name : VehicleNames()) {
        SCOPED_TRACE(name);
        SceneObject* car = Vehicle(name);
        ASSERT_NE(car, nullptr);
        car->SetActive(true);
        SceneObject* head = car->FindChild("HeadParts");
        auto* lift = head->Get<Animator>();
        ASSERT_NE(lift, nullptr);
        // Read before anything plays, because "Down" has to bring the head parts back to this
        // height and not just lower them.
        const float rest = head->Place().LocalPosition().y;
        lift->Play("Up");
        t.StepSeconds(1.0f);
        EXPECT_GT(head->Place().LocalPosition().y, rest + 0.1f);
        lift->Play("Down");
        t.StepSeconds(1.0f);
        EXPECT_NEAR(head->Place().LocalPosition().y, rest, 1e-4f);
        car->SetActive(false);
    }
}

TEST_F(LevelScene, BodyPanelsTakePaintAndPartMaterialsHaveGhosts) {
    RenderScene& render = RenderScene::Of(t.world);
    for (const std::string& name : VehicleNames()) {
        SCOPED_TRACE(name);
        SceneObject* car = Vehicle(name);
        ASSERT_NE(car, nullptr);
        int panels = 0;
        for (MeshRenderer* r : car->GetAllInChildren<MeshRenderer>(true)) {
            const SceneObject& o = r->Owner();
            // rfind with position 0 matches at the start of the name only, so BodyHead counts as a
            // panel and a name with Body further in does not.
            if (o.Name().rfind("Body", 0) != 0) continue;
            ++panels;
            EXPECT_EQ(o.Layer(), PAINT_LAYER) << o.Path();
            EXPECT_NE(o.Get<MeshCollider>(), nullptr) << o.Path();
        }
        EXPECT_GT(panels, 0);

        int models = 0;
        for (MeshRenderer* r : car->FindChild("Parts")->GetAllInChildren<MeshRenderer>(true)) {
            ++models;
            const std::string material = r->SharedMaterial(0)->Name();
            // The ghost is found by name alone: a part whose first material is called Chrome needs
            // one called Chrome_Ghost. Blend mode and alpha are both checked, since either one
            // alone would leave the ghost solid.
            const auto ghost = render.FindMaterial(material + "_Ghost");
            ASSERT_NE(ghost, nullptr) << material;
            EXPECT_EQ(ghost->Blend(), BlendMode::Transparent) << material;
            EXPECT_LT(ghost->MainColor().a, 1.0f) << material;
        }
        EXPECT_GT(models, 0);
    }
    EXPECT_EQ(t.ErrorCount(), 0u);
}

} // namespace
