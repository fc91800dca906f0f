// The level flow: drives one level from vehicle selection to the reload for the next stage. Each phase
// controller is started with a completion callback pointing at the next step here; no phase knows its
// successor. Nothing of this controller survives the level except what it writes into the profile.
//
// Order: vehicle selection → stretching → placement sections 0, 1, 2 → colour step (spray or palette) →
// selling → completion (stars, garage bonus, stage + 1, save) → Next → interstitial → unlock gauge or reload.
//
// Collaborators are reached through their single instances at the moment of use. One that is missing from
// the scene (a scene still being put together) is named in a plain log line and the step goes on (a missing
// ad gateway continues at once, as the gateway does when no ad is due). Content the flow cannot use, such as
// a catalogue without a vehicle whose price it reads, is an error line when the level starts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "game/build/Car.h"
#include "game/build/CarList.h"
#include "game/flow/CatalogTypes.h"
#include "game/flow/LevelState.h"
#include "game/flow/ProfileStore.h"
#include "game/flow/UserData.h"
#include "kit/HandTutorial.h"
#include "kit/SceneSingleton.h"
#include "platform/anim/Animator.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace Orin::Velmora {

class GameLoopManager : public SceneSingleton<GameLoopManager>, public LevelState {
    VELMORA_COMPONENT(GameLoopManager, SceneSingleton<GameLoopManager>)
public:
    /// Number of placement sections; `placeStep` equal to it is the colour step.
    static constexpr std::int32_t MaxPlaceSteps = 3;
    /// The section index before which the camera pan of the 50 % stretch takes 0.25 s longer.
    static constexpr std::int32_t CameraAcrossPlaceStep = 2;
    static constexpr float CAMERA_ACROSS_EXTRA_SEC = 0.25f;
    /// Money granted by the free-money video.
    static constexpr std::int32_t FREE_MONEY_AMOUNT = 5000;
    /// Progress steps of the HUD: stretch, three sections, colour.
    static constexpr std::int32_t PROGRESS_COUNT = 5;
    /// The reminder fires 23 h 50 min after it is scheduled.
    static constexpr std::int32_t PUSH_DELAY_SEC = 85800;

    // Scene references (read-only for the logic).
    /// The main camera's controller; receives the NextPan and SprayPan triggers.
    Platform::Handle<Platform::Animator> cameraAnimator;
    /// Optional; hidden at level start.
    Platform::Handle<Platform::SceneObject> dropTumbleObj;
    /// Its object is shown at the start of placement for the tutorial vehicles.
    Platform::Handle<HandTutorial> mTutorialHand;
    /// The in-game HUD canvas; shown at level start.
    Platform::Handle<Platform::Canvas> mainCanvas;
    /// The vehicle catalogue.
    Platform::Handle<CarList> carFolder;

    // The per-level results (chosenCar, chosenRecipeType, earnedMoney, vibrationEnabled) are LevelState's.

    /// Stars 0..3 of this level, computed when selling starts.
    std::int32_t starScore() const override { return mStarScore; }

    void Fields(Platform::FieldVisitor& v) override;

    // Phase steps (each is the completion callback of the phase before it).
    void StartChooseCar();
    void StartMoveRear();
    void StartPlaceParts();
    /// Called by part placement at the end of each section: next section, or the colour step after the third.
    void PlayNextSection(bool is_advance_step, bool is_play_anim) override;
    void StartSelling();
    /// Called by the sale when an offer is accepted (and the debugging key).
    void CompleteLevel() override;
    /// The HUD's Next button: interstitial, then GoToNextLevelPost.
    void GoToNextLevel();
    /// Unlock gauge of the next special vehicle, or the reload for the next stage.
    void GoToNextLevelPost();
    /// The HUD's retry button: reload without saving anything of this level.
    void RetryLevel();
    /// The HUD's free-money button: rewarded video, then FREE_MONEY_AMOUNT money (saved).
    void GrantMoney();

    void SetPlaceSectionScore(std::int32_t sectionNum, float score) override;
    void SetPaintSectionScore(float score) override;

    /// Stars from the section scores (and the paint score for spray vehicles), in single precision.
    std::int32_t CalcStarScore() const;
    /// Whether the free-money button may be shown at this stage with this much money.
    bool AllowFreeMoney() const override;
    /// Flips, stores and saves the setting; returns the new value.
    bool ToggleVibrationEnabled() override;
    void UpdateVibrationEnabled(bool enabled) override { vibrationEnabled = enabled; }
    /// Flips, stores and saves the sound switch; returns the new value.
    bool ToggleSoundEnabled() override;
    /// Applies the sound switch: off, the world's audio is muted.
    void UpdateSoundEnabled(bool enabled) override;
    bool IsTutorialStage() const;
    bool isColorStep() const { return placeStep == MaxPlaceSteps; }
    /// The first catalogue entry of `carType`, or null.
    Car* GetCar(CarType carType) const override;
    CarType ChosenCarType() const override;
    const std::vector<Platform::Handle<CarColoring>>* ChosenCarColorings() const override;
    void SetChosenCar(Car* c) { chosenCar = c; }

    std::int32_t PlaceStep() const { return placeStep; }
    float PlaceScore(std::int32_t sectionNum) const;
    float PaintScore() const { return paintScore; }

    /// The special vehicles in unlock order, with their gauge picture and gain per level (percent).
    struct GaugeRule {
        CarType car;
        /// `GaugeType`: Airplane 0, Tank 1, Bike 2.
        std::int32_t gaugeType;
        std::int32_t progress;
    };
    static const std::array<GaugeRule, 3>& GaugeRules();
    /// The vehicle whose price limits the free-money offer at `stage`; None where it is never offered.
    static CarType FreeMoneyCarForStage(std::int32_t stage);
    /// Every vehicle of that table: the catalogue must hold each of them.
    static const std::array<CarType, 5>& FreeMoneyCars();
    /// The garage bonus on a sale: ceil(float(earned × percent) × 0.01f).
    static std::int32_t BonusMoney(std::int32_t earned, std::int32_t bonusPercent);
    /// The clear screen's figure with bonus: `earned` + `BonusMoney`, what the level credits.
    static std::int32_t MoneyWithBonus(std::int32_t earned, std::int32_t bonusPercent);

    void OnStart() override;

protected:
    /// Hands the kit its share of the tuning data (the kit cannot read the game's asset).
    void OnSingletonAwake() override;

private:
    Platform::Routine Co_PlayNextSection(bool is_play_anim);
    Platform::Routine Co_PlayNextSectionPost(bool is_play_anim);
    Platform::Routine Co_StartSelling();
    Platform::Routine Co_CompleteLevel();

    /// One error line at level start when the catalogue lacks a vehicle the flow reads a price of.
    void CheckCatalogue() const;
    void SetPushNotification();
    void ShowGauge(CarType carType, std::int32_t gaugeType, std::int32_t progress);
    void SendSectionStart(std::int32_t sectionNum) const;
    void SetCameraTrigger(std::int32_t trigger) const;
    /// The ad gateway's interstitial; without a gateway the callback runs at once.
    void ShowInterstitial(std::function<void()> callback) const;
    /// `step` on this controller if it still exists when called back.
    std::function<void()> Later(void (GameLoopManager::*step)());
    Orin::Velmora::UserData& Profile() const;
    void SaveProfile() const;

    std::int32_t mStarScore = 0;
    std::array<float, MaxPlaceSteps> placeScores{};
    float paintScore = 0;
    std::int32_t placeStep = 0;
    /// Stands in for the profile when the scene has no UserManager (logged), so that the flow goes on.
    mutable Orin::Velmora::UserData mNoProfile = DefaultProfile();
};

} // namespace Orin::Velmora
