// One vehicle of the level scene: its prices, its scene objects, the stretch recipes it supports and the
// colourings of its colour step. Every value is authored in the scene data; the logic only reads it.
//
// Materials: scene data names them ("originalMaterials": ["Body_Red"], "alphaMaterials": ["Body_Red_Alpha"]);
// the accessors resolve the names to the shared render materials of the world's material libraries on first
// use, so the ghosts of placeable parts share one see-through material per original.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/build/LimoRecipe.h"
#include "game/flow/CarColoring.h"
#include "game/flow/CatalogTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"

namespace Orin::Velmora {

class Car : public Platform::Behaviour {
    VELMORA_COMPONENT(Car, Platform::Behaviour)
public:
    using CarType = Orin::Velmora::CarType;

    /// Which vehicle this is.
    CarType carType = CarType::None;
    /// The rear section; carries the rear animation controller of the recede animations.
    Platform::Handle<Platform::SceneObject> carBack;
    /// Optional: head parts raised during stretching ("Up") and lowered for the colour step ("Down").
    Platform::Handle<Platform::SceneObject> carHeadParts;
    /// Container of the vehicle's placeable parts.
    Platform::Handle<Platform::SceneObject> carParts;
    /// The local position the rear section takes when the vehicle is selected.
    Platform::Handle<Platform::SceneObject> carBackCutPos;
    /// The stretch recipes; look-ups take the first entry of the wanted type.
    std::vector<Platform::Handle<LimoRecipe>> possibleRecipes;
    /// The colour choices, in button order.
    std::vector<Platform::Handle<CarColoring>> colorings;

    CarType type() const { return carType; }
    /// Negative or the largest 32-bit value: not for sale.
    std::int32_t costToUnlock() const { return mCostToUnlock; }
    /// Negative: unlocked by a rewarded video.
    std::int32_t costToStretchP050() const { return mCostToStretchP050; }
    std::int32_t costToStretchP075() const { return mCostToStretchP075; }
    std::int32_t costToStretchP100() const { return mCostToStretchP100; }
    std::int32_t salePriceForP050() const { return mSalePriceForP050; }
    std::int32_t salePriceForP075() const { return mSalePriceForP075; }
    std::int32_t salePriceForP100() const { return mSalePriceForP100; }
    Platform::SceneObject* carBack100RecedePos() const { return mCarBack100RecedePos.Get(); }
    Platform::SceneObject* carBack075RecedePos() const { return mCarBack075RecedePos.Get(); }
    Platform::SceneObject* carBack050RecedePos() const { return mCarBack050RecedePos.Get(); }
    bool colorSprayEnabled() const { return mColorSprayEnabled; }
    bool autoInitEnabled() const { return mAutoInitEnabled; }

    /// Whether the vehicle can be bought with money at all.
    bool IsForSale() const { return mCostToUnlock >= 0 && mCostToUnlock != std::numeric_limits<std::int32_t>::max(); }

    /// The materials that have a see-through variant, by the names in the scene data; an entry whose name no
    /// library of the world holds is null (logged once).
    const std::vector<std::shared_ptr<Platform::Material>>& originalMaterials();
    /// The see-through variant of the material at the same index of `originalMaterials`.
    const std::vector<std::shared_ptr<Platform::Material>>& alphaMaterials();
    const std::vector<std::string>& originalMaterialNames() const { return mOriginalMaterials; }
    const std::vector<std::string>& alphaMaterialNames() const { return mAlphaMaterials; }

    /// The first recipe of type `t`, or null.
    LimoRecipe* GetRecipe(RecipeType t) const;
    /// InitMeshColliders, then `PlaceablePartSet::Initialize` (this vehicle) for every set of every section
    /// of every recipe, in list order.
    void InitializeAllSets();
    /// InitMeshColliders, then the same walk over `recipe` only.
    void InitializeSetsForRecipe(LimoRecipe& recipe);
    /// Every active paint-coverage counter below the vehicle samples every 0.5 s on a texture halved 6 times.
    void EditPaintSettings();
    /// What choosing this vehicle does to it: shown first (the collider and paint-counter look-ups of the
    /// preparation reach only shown objects; nothing is drawn before the frame ends, so it never shows
    /// unprepared), paint settings before the parts container is put away so the parts' counters get them
    /// too, its sets initialised, the rear at its cut.
    void ShowPrepared();

    static constexpr float PAINT_COUNTER_INTERVAL_SEC = 0.5f;
    static constexpr std::int32_t PAINT_COUNTER_DOWNSAMPLE_STEPS = 6;

    void Fields(Platform::FieldVisitor& v) override;

private:
    /// Every active mesh collider below the vehicle is switched off and handed to the spray painter, which
    /// switches the visible ones on again when spraying starts.
    void InitMeshColliders();
    void InitializeSets(LimoRecipe& recipe);
    const std::vector<std::shared_ptr<Platform::Material>>&
    Resolve(const std::vector<std::string>& names, std::vector<std::shared_ptr<Platform::Material>>& cache,
            const char* field);

    std::int32_t mCostToUnlock = 0;
    std::int32_t mCostToStretchP050 = 0;
    std::int32_t mCostToStretchP075 = 0;
    std::int32_t mCostToStretchP100 = 0;
    std::int32_t mSalePriceForP050 = 0;
    std::int32_t mSalePriceForP075 = 0;
    std::int32_t mSalePriceForP100 = 0;
    Platform::Handle<Platform::SceneObject> mCarBack100RecedePos;
    Platform::Handle<Platform::SceneObject> mCarBack075RecedePos;
    Platform::Handle<Platform::SceneObject> mCarBack050RecedePos;
    bool mColorSprayEnabled = false;
    bool mAutoInitEnabled = false;
    std::vector<std::string> mOriginalMaterials;
    std::vector<std::string> mAlphaMaterials;
    std::vector<std::shared_ptr<Platform::Material>> mOriginalMaterialCache;
    std::vector<std::shared_ptr<Platform::Material>> mAlphaMaterialCache;
};

} // namespace Orin::Velmora
