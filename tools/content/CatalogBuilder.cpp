// The vehicle catalogue: a Car on every vehicle root with its economy, scene objects and material pairs, the
// CarList on Garage/CarFolder, and for every stretch length a LimoRecipe with three SectionRecipes whose
// PlaceablePartSets sit on the vehicle's part folders.
//
// Vehicles initialised at selection (autoInitEnabled off) have all their recipes' sets prepared before the
// length is known, so a set with models on the rear gets one copy per length, its rear models already
// where the rear ends. Vehicles initialised after the stretch share one set per kind and mark the rear
// models TranslateWithBack, which moves them by the chosen length's offset.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/build/Car.h"
#include "game/build/CarList.h"
#include "game/build/LimoRecipe.h"
#include "game/build/PlaceablePartSet.h"
#include "game/build/SectionRecipe.h"
#include "game/build/TranslateWithBack.h"
#include "platform/core/Enum.h"
#include "platform/core/Format.h"
#include "platform/physics/BoxCollider.h"
#include "tools/content/Builders.h"

namespace Orin::Velmora::Content {

using namespace Platform;

namespace {

constexpr std::int32_t NOT_FOR_SALE = std::numeric_limits<std::int32_t>::max();
/// Negative stretch price: unlocked by a rewarded video.
constexpr std::int32_t BY_VIDEO = -1;

struct Economy {
    CarType type;
    std::int32_t costToUnlock;
    std::array<std::int32_t, 3> stretch; // 50, 75, 100
    std::array<std::int32_t, 3> sale;    // 50, 75, 100
    bool colorSprayEnabled;
    bool autoInitEnabled;
};

constexpr Economy ECONOMY[] = {
    {CarType::Lincoln_MKT, NOT_FOR_SALE, {BY_VIDEO, 0, 0}, {500, 700, 900}, false, false},
    {CarType::Cadillac_Escalade, 0, {BY_VIDEO, 0, 300}, {500, 700, 1000}, false, false},
    {CarType::Aurus_Senat, 2000, {BY_VIDEO, 200, 500}, {700, 1000, 1400}, false, false},
    {CarType::Mercedes_GLA, 3500, {BY_VIDEO, 300, 700}, {900, 1300, 1800}, true, false},
    {CarType::Audi, 5000, {BY_VIDEO, 400, 900}, {1100, 1600, 2200}, false, false},
    {CarType::Shelby_Cobra, 8000, {BY_VIDEO, 600, 1200}, {1500, 2200, 3000}, true, false},
    {CarType::Police_Buick, 12000, {BY_VIDEO, 800, 1600}, {2000, 2900, 4000}, true, false},
    {CarType::Hummer_H3, 20000, {BY_VIDEO, 1200, 2500}, {3000, 4400, 6000}, true, true},
    {CarType::Plane_Cessna, -1, {BY_VIDEO, 1500, 3000}, {3500, 5000, 7000}, false, true},
    {CarType::Abrams_M1, -1, {BY_VIDEO, 2000, 4000}, {4500, 6500, 9000}, false, true},
    {CarType::Bike_Choper, -1, {BY_VIDEO, 1000, 2000}, {2500, 3600, 5000}, false, false},
};

const Economy& EconomyOf(CarType type) {
    for (const Economy& e : ECONOMY)
        if (e.type == type) return e;
    throw std::runtime_error("no economy for " + std::string(EnumName(type)));
}

/// The placement section of each kind of part: the front first, then the wheels and the middle, then the
/// rear. Every vehicle has at least one set in each.
int SectionOf(std::string_view set) {
    static constexpr std::pair<std::string_view, int> SECTIONS[] = {
        {"Mirrors", 0}, {"FogLights", 0}, {"SideSteps", 0}, {"BullBar", 0},    {"PushBar", 0}, {"SidePipes", 0},
        {"Spats", 0},   {"Crashbars", 0}, {"Mudguards", 0}, {"Hubcaps", 1},    {"Steps", 1},   {"Saddlebags", 1},
        {"Drums", 1},   {"Exhausts", 2},  {"Mudflaps", 2},  {"SpareWheel", 2}, {"Spoiler", 2}, {"Antenna", 2},
    };
    for (const auto& [name, section] : SECTIONS)
        if (name == set) return section;
    throw std::runtime_error("no placement section for the part set " + std::string(set));
}

constexpr RecipeType LENGTHS[] = {RecipeType::P100_Default, RecipeType::P075_Default, RecipeType::P050_Default};

SceneObject* RecedePoint(const VehicleObjects& v, RecipeType r) {
    return r == RecipeType::P075_Default ? v.recede075 : r == RecipeType::P050_Default ? v.recede050 : v.recede100;
}

bool RidesWithBack(const PartSetObjects& s) {
    return std::any_of(s.models.begin(), s.models.end(), [](const PartModel& m) { return m.ridesWithBack; });
}

class CatalogBuilder {
public:
    CatalogBuilder(SceneKit& kit, VehicleObjects& v) : mKit(kit), mV(v), mEconomy(EconomyOf(v.type)) {}

    Car* Build() {
        auto* car = mV.root->Add<Car>();
        car->carType = mV.type;
        car->carBack = mV.back;
        car->carHeadParts = mV.headParts;
        car->carParts = mV.parts;
        car->carBackCutPos = mV.cutPos;
        FieldSet()
            .Int("costToUnlock", mEconomy.costToUnlock)
            .Int("costToStretchP050", mEconomy.stretch[0])
            .Int("costToStretchP075", mEconomy.stretch[1])
            .Int("costToStretchP100", mEconomy.stretch[2])
            .Int("salePriceForP050", mEconomy.sale[0])
            .Int("salePriceForP075", mEconomy.sale[1])
            .Int("salePriceForP100", mEconomy.sale[2])
            .Ref("carBack100RecedePos", mV.recede100)
            .Ref("carBack075RecedePos", mV.recede075)
            .Ref("carBack050RecedePos", mV.recede050)
            .Bool("colorSprayEnabled", mEconomy.colorSprayEnabled)
            .Bool("autoInitEnabled", mEconomy.autoInitEnabled)
            .Strings("originalMaterials", mV.originalMaterials)
            .Strings("alphaMaterials", mV.alphaMaterials)
            .ApplyTo(*car);

        // Copies first, so that they are plain model folders when cloned.
        const std::vector<PartSetObjects> kinds = mV.partSets;
        SceneObject* recipes = mKit.Group(mV.root, "Recipes");
        for (RecipeType r : LENGTHS) {
            SceneObject* recipeObject = mKit.Group(recipes, std::string(EnumName(r)));
            auto* recipe = recipeObject->Add<LimoRecipe>();
            FieldSet().Enum("mRecipeType", static_cast<int>(r)).ApplyTo(*recipe);
            std::array<SectionRecipe*, 3> sections{};
            for (int i = 0; i < 3; ++i) {
                sections[i] = mKit.Group(recipeObject, Format("Section{0}", i))->Add<SectionRecipe>();
                recipe->sectionRecipes.emplace_back(sections[i]);
            }
            for (const PartSetObjects& kind : kinds)
                sections[SectionOf(kind.folder->Name())]->sets.emplace_back(SetFor(kind, r));
            car->possibleRecipes.emplace_back(recipe);
        }
        return car;
    }

private:
    /// The set of `kind` that the recipe `r` places.
    PlaceablePartSet* SetFor(const PartSetObjects& kind, RecipeType r) {
        const bool rear = RidesWithBack(kind);
        if (!rear || mEconomy.autoInitEnabled || r == RecipeType::P100_Default) {
            if (rear && mEconomy.autoInitEnabled)
                for (const PartModel& m : kind.models)
                    if (m.ridesWithBack && !m.model->Get<TranslateWithBack>()) m.model->Add<TranslateWithBack>();
            return MakeSet(kind.folder, kind.models, kind.folder->Name());
        }
        // A copy whose rear models already stand where the rear of this length ends.
        SceneObject* copy = mKit.GetWorld().Instantiate(*kind.folder, mV.parts);
        copy->SetName(kind.folder->Name() + "_" + std::string(EnumName(r)).substr(1, 3));
        const float dx = RecedePoint(mV, r)->Place().LocalPosition().x - mV.recede100->Place().LocalPosition().x;
        std::vector<PartModel> models;
        for (std::size_t i = 0; i < kind.models.size(); ++i) {
            SceneObject* model = copy->Child(i);
            if (kind.models[i].ridesWithBack)
                model->Place().SetLocalPosition(model->Place().LocalPosition() + Vec3{dx, 0, 0});
            models.push_back({model, kind.models[i].ridesWithBack});
        }
        mV.partSets.push_back({copy, models});
        return MakeSet(copy, models, kind.folder->Name());
    }

    PlaceablePartSet* MakeSet(SceneObject* folder, const std::vector<PartModel>& models, const std::string& kind) {
        if (auto* existing = folder->Get<PlaceablePartSet>()) return existing;
        auto* set = folder->Add<PlaceablePartSet>();
        float y = 0;
        for (const PartModel& m : models) {
            set->models.emplace_back(m.model);
            y += m.model->Place().LocalPosition().y;
        }
        set->iconPath = "Texture/Sets/" + kind; // the kind's own picture (velmora-icons)
        // A level plate through the models' height: the finger's ray meets it where the part belongs, so a
        // part dragged onto a ghost's screen point lands on the ghost.
        SceneObject* surface = mKit.Group(folder, "DragSurface", {0, y / static_cast<float>(models.size()), 0});
        surface->Add<BoxCollider>()->size = {60, 0.02f, 60};
        surface->SetActive(false);
        set->CollisionForDrag = surface;
        return set;
    }

    SceneKit& mKit;
    VehicleObjects& mV;
    const Economy& mEconomy;
};

} // namespace

void BuildCatalog(SceneKit& kit, LevelObjects& level) {
    auto* list = level.garage.carFolder->Add<CarList>();
    for (VehicleObjects& v : level.vehicles) list->cars.emplace_back(CatalogBuilder(kit, v).Build());
}

} // namespace Orin::Velmora::Content
