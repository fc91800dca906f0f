// The level hub as the rooms below it see it: the per-level results the phases read and write, and the steps
// they report to. GameLoopManager is this face and provides it (SceneLink); no phase includes the hub.
#pragma once

#include <cstdint>
#include <vector>

#include "game/flow/CatalogTypes.h"
#include "game/flow/SceneLink.h"
#include "platform/core/Handle.h"

namespace Orin::Velmora {

class Car;
class CarColoring;

class LevelState : public SceneLink<LevelState> {
public:
    // Per-level results, read and written by the phase controllers.
    Platform::Handle<Car> chosenCar;
    RecipeType chosenRecipeType = RecipeType::None;
    std::int32_t earnedMoney = 0;
    bool vibrationEnabled = true;

    /// Stars 0..3 of this level, computed when selling starts.
    virtual std::int32_t starScore() const = 0;
    /// The first catalogue entry of `carType`, or null.
    virtual Car* GetCar(CarType carType) const = 0;
    /// The chosen vehicle's type; None when no vehicle is chosen.
    virtual CarType ChosenCarType() const = 0;
    /// The chosen vehicle's colourings; null when no vehicle is chosen.
    virtual const std::vector<Platform::Handle<CarColoring>>* ChosenCarColorings() const = 0;

    /// Called by part placement at the end of each section: next section, or the colour step after the third.
    virtual void PlayNextSection(bool is_advance_step, bool is_play_anim) = 0;
    virtual void SetPlaceSectionScore(std::int32_t sectionNum, float score) = 0;
    virtual void SetPaintSectionScore(float score) = 0;
    /// Called by the sale when an offer is accepted.
    virtual void CompleteLevel() = 0;
    /// Whether the free-money button may be shown at this stage with this much money.
    virtual bool AllowFreeMoney() const = 0;
    /// Flips, stores and saves the setting; returns the new value.
    virtual bool ToggleVibrationEnabled() = 0;
    virtual void UpdateVibrationEnabled(bool enabled) = 0;
    /// The same for the sound switch; off, the world's audio is muted.
    virtual bool ToggleSoundEnabled() = 0;
    virtual void UpdateSoundEnabled(bool enabled) = 0;

protected:
    ~LevelState() = default;
};

} // namespace Orin::Velmora
