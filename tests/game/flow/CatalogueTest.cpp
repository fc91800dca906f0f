// The vehicle catalogue components: recipe look-up, the part-set walk, the colliders handed to the spray
// painter, the paint counter settings and the materials named in scene data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/build/Car.h"
#include "game/build/CarList.h"
#include "game/build/LimoRecipe.h"
#include "game/flow/Animations.h"
#include "game/paint/ColorChangeableSprayMode.h"
#include "platform/paint/ChannelCounter.h"
#include "platform/physics/MeshCollider.h"
#include "tests/harness/TestWorld.h"

using namespace Orin::Velmora;

namespace {

// One vehicle with two recipes (100 %: two sections, 50 %: one), a collider on an active and on a hidden
// object, paint counters likewise, and two material pairs of which one names no material.
const char* kGarage = R"({"objects": [
  {"name": "Painter", "components": [{"type": "ColorChangeableSprayMode"}]},
  {"name": "Materials", "components": [{"type": "MaterialLibrary", "materials": [
    {"name": "Body"}, {"name": "Body_Alpha", "blend": "Transparent"}]}]},
  {"name": "Catalogue", "components": [{"type": "CarList", "cars": [2, 3, 4]}], "children": [
    {"name": "Limo", "id": 2, "components": [{"type": "Car", "carType": "Audi", "costToUnlock": 4000,
       "costToStretchP050": -1, "salePriceForP100": 900, "colorSprayEnabled": true,
       "originalMaterials": ["Body", "Chrome"], "alphaMaterials": ["Body_Alpha", "Chrome_Alpha"],
       "possibleRecipes": [10, 20, 11], "colorings": [30]}],
     "children": [
       {"name": "R100", "id": 10, "components": [{"type": "LimoRecipe", "mRecipeType": "P100_Default", "sectionRecipes": [12, 13]}],
        "children": [
          {"name": "S0", "id": 12, "components": [{"type": "SectionRecipe", "sets": [14, 15]}]},
          {"name": "S1", "id": 13, "components": [{"type": "SectionRecipe", "sets": [16]}]}]},
       {"name": "R050", "id": 20, "components": [{"type": "LimoRecipe", "mRecipeType": "P050_Default", "sectionRecipes": [21]}],
        "children": [{"name": "S0", "id": 21, "components": [{"type": "SectionRecipe", "sets": [17]}]}]},
       {"name": "R100b", "id": 11, "components": [{"type": "LimoRecipe", "mRecipeType": "P100_Default"}]},
       {"name": "Sets", "children": [
         {"name": "Wheels", "id": 14, "components": [{"type": "PlaceablePartSet"}]},
         {"name": "Lights", "id": 15, "components": [{"type": "PlaceablePartSet"}]},
         {"name": "Bar", "id": 16, "components": [{"type": "PlaceablePartSet"}]},
         {"name": "Roof", "id": 17, "components": [{"type": "PlaceablePartSet"}]}]},
       {"name": "Body", "components": [{"type": "MeshCollider"}, {"type": "ChannelCounter"}]},
       {"name": "Spare", "active": false, "components": [{"type": "MeshCollider"}, {"type": "ChannelCounter"}]},
       {"name": "Red", "id": 30, "components": [{"type": "CarColoring", "albedoColor": [1, 0, 0, 1],
          "RewardUnlockPart": "StretchP050"}]}]},
    {"name": "First", "id": 3, "components": [{"type": "Car", "carType": "Mercedes_GLA", "costToUnlock": 3000}]},
    {"name": "Second", "id": 4, "components": [{"type": "Car", "carType": "Mercedes_GLA", "costToUnlock": 9}]}]}
]})";

// Each test gets its own world with kGarage loaded. SetUp uses fatal assertions, so a scene that
// fails to load or lacks the Limo stops the test before its body can dereference a null car.
struct VehicleCatalogue : ::testing::Test {
    Testing::TestWorld t;
    Car* car = nullptr;
    void SetUp() override {
        ASSERT_TRUE(t.LoadScene("Garage", kGarage));
        car = t.FindComponent<Car>("Catalogue/Limo");
        ASSERT_NE(car, nullptr);
    }
    // Recovers the order in which part sets were initialised from the log, since each one leaves a
    // line there. The prefix is 17 characters long, so "Set - Initialize Wheels" yields "Wheels".
    // Changing the wording of that log line empties the result and fails the walk tests.
    std::vector<std::string> SetInitOrder() const {
        std::vector<std::string> out;
        // The cast drops the const that this method puts on the member. That is legal because t
        // itself is not declared const, and the lines are only read.
        for (const auto& line : const_cast<Testing::TestWorld&>(t).Logs().Lines())
            if (line.text.rfind("Set - Initialize ", 0) == 0) out.push_back(line.text.substr(17));
        return out;
    }
};

// Compares the loaded component with the Limo entry in kGarage, so a changed number there must be
// changed here too.
TEST_F(VehicleCatalogue, SceneDataFillsTheFieldsAndTheReadOnlyProperties) {
    EXPECT_EQ(car->type(), CarType::Audi);
    EXPECT_EQ(car->costToUnlock(), 4000);
    // A negative cost has to come through as stored, neither clamped to zero nor replaced by a
    // default.
    EXPECT_EQ(car->costToStretchP050(), -1);
    EXPECT_EQ(car->salePriceForP100(), 900);
    EXPECT_TRUE(car->colorSprayEnabled());
    // The scene leaves this field out, so the value seen here is the default.
    EXPECT_FALSE(car->autoInitEnabled());
    ASSERT_EQ(car->colorings.size(), 1u);
    EXPECT_TRUE(car->colorings[0]->IsRewardColor()) << "any stored part but None is a video colour";
    EXPECT_TRUE(car->IsForSale());
    EXPECT_FALSE(t.FindComponent<Car>("Catalogue/Limo")->GetRecipe(RecipeType::P075_Default));
}

// Both look-ups go by list order and give null when nothing matches, so callers have to check the
// result before using it.
TEST_F(VehicleCatalogue, LookUpsTakeTheFirstEntryOfTheWantedKind) {
    // possibleRecipes is 10, 20, 11, and both 10 (R100) and 11 (R100b) are P100_Default. The
    // earlier entry, R100, must be the one returned.
    EXPECT_EQ(car->GetRecipe(RecipeType::P100_Default), t.FindComponent<LimoRecipe>("Catalogue/Limo/R100"));
    EXPECT_EQ(car->GetRecipe(RecipeType::P050_Default)->type(), RecipeType::P050_Default);
    EXPECT_EQ(car->GetRecipe(RecipeType::P075_Default), nullptr);
    EXPECT_EQ(car->GetRecipe(RecipeType::None), nullptr);
    const CarList* list = t.FindComponent<CarList>("Catalogue");
    // Two cars share this type, at 3000 and at 9. Getting 3000 shows that the earlier list entry
    // wins, not the cheaper or the later one.
    EXPECT_EQ(list->Find(CarType::Mercedes_GLA)->costToUnlock(), 3000);
    EXPECT_EQ(list->Find(CarType::Bike_Choper), nullptr);
}

TEST_F(VehicleCatalogue, RecipeTypesMapToTheirStretchItems) {
    EXPECT_EQ(LimoRecipe::ToPartType(RecipeType::P100_Default), PartType::StretchP100);
    EXPECT_EQ(LimoRecipe::ToPartType(RecipeType::P075_Default), PartType::StretchP075);
    EXPECT_EQ(LimoRecipe::ToPartType(RecipeType::P050_Default), PartType::StretchP050);
    // None and Max stand for no stretch length, so they map to PartType::None instead of falling
    // through to a real item.
    EXPECT_EQ(LimoRecipe::ToPartType(RecipeType::Max), PartType::None);
    EXPECT_EQ(LimoRecipe::ToPartType(RecipeType::None), PartType::None);
}

TEST_F(VehicleCatalogue, InitializeAllSetsWalksEveryRecipeSectionAndSetInListOrder) {
    car->InitializeAllSets();
    // R100 comes first: its section S0 gives sets 14 and 15 (Wheels, Lights) and S1 gives 16
    // (Bar). R050 follows with set 17 (Roof). R100b has no sections, so it adds nothing and must
    // not break the walk.
    EXPECT_EQ(SetInitOrder(), (std::vector<std::string>{"Wheels", "Lights", "Bar", "Roof"}));
}

TEST_F(VehicleCatalogue, InitializeSetsForRecipeWalksThatRecipeOnly) {
    // The recipe is passed by reference, so the look-up must not return null here; the Limo does
    // list a P050 recipe. Its one section holds set 17 alone, hence the single name.
    car->InitializeSetsForRecipe(*car->GetRecipe(RecipeType::P050_Default));
    EXPECT_EQ(SetInitOrder(), (std::vector<std::string>{"Roof"}));
}

// Initialising the sets has a second effect on the car's mesh colliders: those on active objects
// are disabled and registered with the scene's ColorChangeableSprayMode, which is why kGarage
// includes a Painter object.
TEST_F(VehicleCatalogue, ActiveMeshCollidersAreSwitchedOffAndHandedToTheSprayPainter) {
    auto* body = t.FindComponent<Platform::MeshCollider>("Catalogue/Limo/Body");
    auto* spare = t.FindComponent<Platform::MeshCollider>("Catalogue/Limo/Spare");
    car->InitializeAllSets();
    EXPECT_FALSE(body->Enabled());
    EXPECT_TRUE(spare->Enabled()) << "colliders on hidden objects are left alone";
    const auto& registered = ColorChangeableSprayMode::Inst()->PaintColliders();
    // The count is asserted fatally so that index 0 below is valid. It also shows that the
    // collider on the hidden Spare was not registered.
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].Get(), body);
}

TEST_F(VehicleCatalogue, EditPaintSettingsSetsTheActiveCountersToHalfASecondAndSixHalvings) {
    car->EditPaintSettings();
    auto* body = t.FindComponent<Platform::ChannelCounter>("Catalogue/Limo/Body");
    auto* spare = t.FindComponent<Platform::ChannelCounter>("Catalogue/Limo/Spare");
    EXPECT_FLOAT_EQ(body->interval, 0.5f);
    EXPECT_EQ(body->downsampleSteps, 6);
    // Spare is inactive, so its counter keeps the zero it had before the call.
    EXPECT_EQ(spare->downsampleSteps, 0);
}

TEST_F(VehicleCatalogue, MaterialsAreTheSharedMaterialsTheSceneNames) {
    const auto& originals = car->originalMaterials();
    // Both getters must run before the log is counted below, because each list contributes one
    // missing name: "Chrome" from the originals and "Chrome_Alpha" from the alphas.
    const auto& alphas = car->alphaMaterials();
    ASSERT_EQ(originals.size(), 2u);
    ASSERT_EQ(alphas.size(), 2u);
    ASSERT_NE(originals[0], nullptr);
    EXPECT_EQ(originals[0]->Name(), "Body");
    EXPECT_EQ(alphas[0]->Name(), "Body_Alpha");
    // An unknown name leaves a null in its slot instead of shortening the list, so the entries of
    // both lists stay paired by index. Code that walks them has to allow for null.
    EXPECT_EQ(originals[1], nullptr) << "\"Chrome\" is in no library";
    EXPECT_EQ(t.LogCount("which no material library holds"), 2u) << "one line per missing name";
    // A second call must reuse the first result; resolving again would log the missing name once
    // more and raise the count to 3.
    car->originalMaterials();
    EXPECT_EQ(t.LogCount("which no material library holds"), 2u) << "resolved once";
    // The name stays readable even though its material could not be resolved.
    EXPECT_EQ(car->originalMaterialNames()[1], "Chrome");
}

TEST(CameraTriggers, AreTheHashesOfTheirNames) {
    EXPECT_EQ(Animations::Params::NextPan, Platform::Animator::StringToHash("NextPan"));
    EXPECT_EQ(Animations::Params::SprayPan, Platform::Animator::StringToHash("SprayPan"));
    // Guards against both constants being given the same trigger, which would make the two camera
    // moves indistinguishable.
    EXPECT_NE(Animations::Params::NextPan, Animations::Params::SprayPan);
}

} // namespace
