/*
 * Loads a vehicle's authored values, prepares it when it is chosen and finds its materials on
 * demand. ShowPrepared drives the preparation; both public set initialisers first run
 * InitMeshColliders, then pass each part set this car through InitializeSets. The two material
 * accessors share Resolve, each with its own name list and cache.
 */
#include "game/build/Car.h"

#include "game/build/PlaceablePartSet.h"
#include "game/paint/ColorChangeableSprayMode.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/paint/ChannelCounter.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/RenderScene.h"

namespace Orin::Velmora {

VELMORA_REGISTER(Car)

void Car::Fields(Platform::FieldVisitor& v) {
    // The base class reads its own fields first. The strings below are the keys used in scene
    // data, so renaming a member is harmless but renaming a key cuts it off from existing scenes.
    Behaviour::Fields(v);
    v("carType", carType);
    v("costToUnlock", mCostToUnlock);
    v("costToStretchP050", mCostToStretchP050);
    v("costToStretchP075", mCostToStretchP075);
    v("costToStretchP100", mCostToStretchP100);
    v("salePriceForP050", mSalePriceForP050);
    v("salePriceForP075", mSalePriceForP075);
    v("salePriceForP100", mSalePriceForP100);
    v("carBack", carBack);
    v("carHeadParts", carHeadParts);
    v("carParts", carParts);
    v("carBackCutPos", carBackCutPos);
    v("carBack100RecedePos", mCarBack100RecedePos);
    v("carBack075RecedePos", mCarBack075RecedePos);
    v("carBack050RecedePos", mCarBack050RecedePos);
    v("colorSprayEnabled", mColorSprayEnabled);
    v("autoInitEnabled", mAutoInitEnabled);
    v("originalMaterials", mOriginalMaterials);
    v("alphaMaterials", mAlphaMaterials);
    v("possibleRecipes", possibleRecipes);
    v("colorings", colorings);
}

LimoRecipe* Car::GetRecipe(RecipeType t) const {
    for (const auto& handle : possibleRecipes)
        if (LimoRecipe* recipe = handle.Get(); recipe && recipe->type() == t) return recipe;
    return nullptr;
}

void Car::InitializeAllSets() {
    // Runs once before the loop, since the colliders belong to the whole car and not to a recipe.
    InitMeshColliders();
    for (const auto& recipe : possibleRecipes)
        if (recipe) InitializeSets(*recipe);
}

void Car::InitializeSetsForRecipe(LimoRecipe& recipe) {
    InitMeshColliders();
    InitializeSets(recipe);
}

void Car::InitializeSets(LimoRecipe& recipe) {
    for (const auto& section : recipe.sectionRecipes) {
        if (!section) continue;
        // Empty handles are skipped at every level of this walk. A set listed by two recipes is
        // initialised once per listing, because nothing here tracks what was already done.
        for (const auto& set : section->sets)
            if (set) set->Initialize(*this);
    }
}

void Car::InitMeshColliders() {
    ColorChangeableSprayMode* painter = ColorChangeableSprayMode::Inst();
    std::size_t unregistered = 0;
    for (Platform::MeshCollider* collider : Owner().GetAllInChildren<Platform::MeshCollider>()) {
        // Happens with or without a painter, so a missing painter leaves the colliders off rather
        // than in their former state. The count turns that case into one log entry instead of one
        // per collider.
        collider->SetEnabled(false);
        if (painter)
            painter->RegisterPaintCollider(collider);
        else
            ++unregistered;
    }
    if (unregistered > 0)
        Platform::LogError("Car {0} on {1}: no ColorChangeableSprayMode in the scene; {2} mesh colliders stay off",
                           carType, Owner().Path(), unregistered);
}

void Car::ShowPrepared() {
    Owner().SetActive(true);
    if (colorSprayEnabled()) EditPaintSettings();
    // With auto-init on, the parts container is only hidden and no set is initialised here;
    // otherwise every recipe's sets are initialised at once and the container keeps its state.
    if (autoInitEnabled()) {
        if (carParts) carParts->SetActive(false);
    } else {
        InitializeAllSets();
    }
    // Copies local coordinates, so the rear lands exactly on the marker only if both have the same
    // parent space.
    if (carBack && carBackCutPos) carBack->Place().SetLocalPosition(carBackCutPos->Place().LocalPosition());
}

void Car::EditPaintSettings() {
    for (Platform::ChannelCounter* counter : Owner().GetAllInChildren<Platform::ChannelCounter>()) {
        counter->SetInterval(PAINT_COUNTER_INTERVAL_SEC);
        counter->SetDownsampleSteps(PAINT_COUNTER_DOWNSAMPLE_STEPS);
    }
}

const std::vector<std::shared_ptr<Platform::Material>>& Car::originalMaterials() {
    return Resolve(mOriginalMaterials, mOriginalMaterialCache, "originalMaterials");
}

const std::vector<std::shared_ptr<Platform::Material>>& Car::alphaMaterials() {
    return Resolve(mAlphaMaterials, mAlphaMaterialCache, "alphaMaterials");
}

const std::vector<std::shared_ptr<Platform::Material>>&
Car::Resolve(const std::vector<std::string>& names, std::vector<std::shared_ptr<Platform::Material>>& cache,
             const char* field) {
    // Equal sizes mean the names were already resolved, and an empty list returns at once. Three
    // names with one unknown still give three entries, one of them null, so the next call stops
    // here and does not log again.
    if (cache.size() == names.size()) return cache;
    cache.clear();
    cache.reserve(names.size());
    Platform::RenderScene& scene = Platform::RenderScene::Of(GetWorld());
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::shared_ptr<Platform::Material> material = scene.FindMaterial(names[i]);
        if (!material)
            Platform::LogError("Car {0} on {1}: {2}[{3}] names the material \"{4}\", which no material library holds",
                               carType, Owner().Path(), field, i, names[i]);
        // A missing material is stored as null rather than skipped, which keeps each index lined
        // up with its name and with the same index in the other list.
        cache.push_back(std::move(material));
    }
    return cache;
}

} // namespace Orin::Velmora
