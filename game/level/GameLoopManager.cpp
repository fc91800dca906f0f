/*
 * Drives one level from vehicle selection through stretching, the placement sections, the colour
 * step and selling to the clear sequence and the next scene load. Another manager carries out each
 * phase, and several receive a callback that starts the following one; waits and ads in between
 * are bridged by coroutines and callbacks that hold handles instead of raw pointers. The section
 * index, the chosen vehicle, the section scores and the earned money are the state carried from
 * phase to phase. Player data is changed through Profile() and written out by SaveProfile(). A
 * collaborator absent from the scene is logged and its step left out.
 */
#include "game/level/GameLoopManager.h"
#include "game/flow/GameSound.h"
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "game/build/ChooseCarManager.h"
#include "game/build/MoveRearManager.h"
#include "game/build/PlacePartsManager.h"
#include "game/economy/GarageUpgradeManager.h"
#include "game/economy/SellingManager.h"
#include "game/economy/UIGarageUpgrade.h"
#include "game/economy/UIGauge.h"
#include "game/flow/Animations.h"
#include "game/flow/Data.h"
#include "game/flow/UserManager.h"
#include "game/hud/InGameUIManager.h"
#include "game/paint/ColorChangeableManager.h"
#include "game/paint/ColorChangeableSprayMode.h"
#include "kit/GameClearScreen.h"
#include "kit/KitSettings.h"
#include "kit/NextSceneLoadHandler.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "services/AdManager.h"
#include "services/AnalyticsEventManager.h"
#include "services/DesignEventManager.h"
#include "services/LocalPushNotification.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(GameLoopManager, [](auto& t) {
    t.Operation("GoToNextLevel", &GameLoopManager::GoToNextLevel);
    t.Operation("RetryLevel", &GameLoopManager::RetryLevel);
    t.Operation("GrantMoney", &GameLoopManager::GrantMoney);
    t.Operation("CompleteLevel", &GameLoopManager::CompleteLevel);
    t.Operation("ToggleVibrationEnabled", &GameLoopManager::ToggleVibrationEnabled);
    t.Operation("ToggleSoundEnabled", &GameLoopManager::ToggleSoundEnabled);
})

namespace {

// The phases, the HUD, the profile and the services reach this controller as LevelState.
[[maybe_unused]] const bool kLevelStateProvided =
    LevelState::Provide([]() -> LevelState* { return GameLoopManager::Inst(); });

constexpr const char* PUSH_CHANNEL_ID = "velmora";
constexpr const char* PUSH_CHANNEL_TITLE = "Velmora";
constexpr const char* PUSH_CHANNEL_DESCRIPTION = "velmora";
constexpr const char* PUSH_TITLE = "Velmora";
constexpr std::int32_t PUSH_BADGE = 1;
constexpr float COMPLETE_CLEAR_WAIT_SEC = 3;
constexpr float SECTION_HIDE_WAIT_SEC = 0.01f;
constexpr float SELLING_PAN_WAIT_SEC = 1;

/// The single instance of T, or null with one error line naming what could not be done: the shipped level
/// scene holds every collaborator, so a missing one is a scene-data fault.
template <class T>
T* Need(const char* type, const char* what) {
    T* instance = T::Inst();
    if (!instance) Platform::LogError("GameLoopManager: no {0} in the scene; {1} is skipped", type, what);
    return instance;
}

// Turns the type into the log string as well, so the message names exactly the class that was
// looked up. `what` has to read well before "is skipped".
#define VELMORA_NEED(Type, what) Need<Type>(#Type, what)

} // namespace

// Only the scene references are visited. Run state such as placeStep, the scores and earnedMoney
// is left out and has to be set up in code.
void GameLoopManager::Fields(Platform::FieldVisitor& v) {
    Behaviour::Fields(v);
    v("cameraAnimator", cameraAnimator);
    v("dropTumbleObj", dropTumbleObj);
    v("mTutorialHand", mTutorialHand);
    v("mainCanvas", mainCanvas);
    v("carFolder", carFolder);
}

// ---- Level start and vehicle selection ----

void GameLoopManager::OnSingletonAwake() {
    // The kit's settings belong to the world, not to this component, so the tuning values are
    // copied over one by one; a new template value reaches the kit only with a line of its own
    // here.
    const DataContents::Templates& t = _Data_ForReadability::Templates();
    KitSettings& kit = KitSettings::Of(GetWorld());
    kit.gameMode = static_cast<KitSettings::GameMode>(t.gameMode);
    kit.fingerRange = t.fingerRange;
    kit.characterWalkSpeed = t.characterWalkSpeed;
    kit.characterAdjRotParameter = t.characterAdjRotParameter;
    kit.nextSceneLoadHandler_shakeSec = t.nextSceneLoadHandler_shakeSec;
    kit.nextSceneLoadHandler_fadeoutSec = t.nextSceneLoadHandler_fadeoutSec;
    kit.nextSceneLoadHandler_fadeinSec = t.nextSceneLoadHandler_fadeinSec;
    kit.nextSceneLoadHandler_defaultColor = t.nextSceneLoadHandler_defaultColor;
    kit.nextSceneLoadHandler_peakColor = t.nextSceneLoadHandler_peakColor;
}

void GameLoopManager::OnStart() {
    Platform::LogInfo("Started " + Name());
    // The catalogue is checked once per level start, so that AllowFreeMoney, which may be asked
    // repeatedly, can report the same gap at a lower log level.
    CheckCatalogue();
    if (Platform::Canvas* canvas = mainCanvas.Get()) canvas->Owner().SetActive(true);
    // The section index and the recipe are reset before StartChooseCar opens the first phase,
    // since StartPlaceParts later starts from whatever placeStep holds.
    placeStep = 0;
    if (Platform::SceneObject* tumble = dropTumbleObj.Get()) tumble->SetActive(false);
    chosenRecipeType = RecipeType::None;
    StartChooseCar();
}

void GameLoopManager::StartChooseCar() {
    // Stage 2 is the first stage for which IsTutorialStage is false, so the introduction comes on
    // the same stage as the garage entry button enabled below.
    if (Profile().Stage() == 2)
        if (auto* garage = VELMORA_NEED(UIGarageUpgrade, "the garage introduction")) garage->ShowBlackoutAnim();
    InGameUIManager* ui = VELMORA_NEED(InGameUIManager, "the vehicle selection HUD");
    if (ui) ui->SetFreeMoneyButtonActive(true);
    if (auto* garage = VELMORA_NEED(UIGarageUpgrade, "the garage entry button"))
        garage->SetStartButtonActive(!IsTutorialStage());
    if (ui) ui->SetScrollViewActive(true);
    // StartMoveRear is handed over as the completion callback, so stretching begins when
    // ChooseCarManager invokes it and not when this method returns.
    if (auto* choose = VELMORA_NEED(ChooseCarManager, "vehicle selection"))
        choose->Initialize(Later(&GameLoopManager::StartMoveRear));
    SendSectionStart(0);
}

void GameLoopManager::StartMoveRear() {
    // The reminder is handled here, once vehicle selection is over, so it does not depend on how
    // far the player gets in the rest of the level.
    SetPushNotification();
    if (auto* garage = VELMORA_NEED(UIGarageUpgrade, "hiding the garage entry button"))
        garage->SetStartButtonActive(false);
    if (auto* ui = VELMORA_NEED(InGameUIManager, "the stretching HUD")) {
        ui->SetFreeMoneyButtonActive(false);
        // Sets up the progress display that StartPlaceParts advances once and every advancing
        // PlayNextSection once more; PROGRESS_COUNT has to fit that sequence when sections are
        // added or removed.
        ui->Initialize(PROGRESS_COUNT);
    }
    if (auto* rear = VELMORA_NEED(MoveRearManager, "stretching"))
        rear->Initialize(Later(&GameLoopManager::StartPlaceParts));
}

void GameLoopManager::SetPushNotification() {
    const DataContents::LevelDesigns& design = Data::LevelDesigns();
    // Equality, not a lower bound: stages before and after pushAtStage leave existing reminders
    // alone.
    if (Profile().Stage() != design.pushAtStage) return;
    if (design.pushTexts.empty()) {
        Platform::LogError("GameLoopManager: LevelDesigns.pushTexts is empty at pushAtStage {0}; no reminder is "
                           "scheduled",
                           design.pushAtStage);
        return;
    }
    LocalPushNotification::RegisterChannel(PUSH_CHANNEL_ID, PUSH_CHANNEL_TITLE, PUSH_CHANNEL_DESCRIPTION);
    // Clearing comes before scheduling; the other way round it would take the new reminder away
    // with the old ones.
    LocalPushNotification::AllClear();
    // The result indexes pushTexts directly, so the list must not be empty, which the check above
    // ensures. With three texts the usable indices are 0 to 2.
    const int index = GetWorld().GetRandom().Range(0, static_cast<int>(design.pushTexts.size()));
    LocalPushNotification::AddSchedule(PUSH_TITLE, design.pushTexts[static_cast<std::size_t>(index)], PUSH_BADGE,
                                       PUSH_DELAY_SEC, PUSH_CHANNEL_ID);
}

// ---- Placement sections and the colour step ----

void GameLoopManager::StartPlaceParts() {
    Platform::LogInfo("StartPlaceParts");
    const bool tutorial = IsTutorialStage();
    if (auto* ui = VELMORA_NEED(InGameUIManager, "the placement HUD")) {
        ui->AdvanceProgress();
        ui->SetScrollViewActive(true);
        ui->SetDoneButtonText("Next");
        ui->SetColorSliderActive(!tutorial);
    }
    // The hand depends on the vehicle and not on the tutorial stage: these two vehicles get it at
    // any stage. Without a chosen vehicle the block is passed over silently.
    if (Car* car = chosenCar.Get();
        car && (car->carType == CarType::Cadillac_Escalade || car->carType == CarType::Aurus_Senat)) {
        if (HandTutorial* hand = mTutorialHand.Get())
            hand->Owner().SetActive(true);
        else
            Platform::LogError("GameLoopManager on {0}: mTutorialHand is not set; no tutorial hand for {1}",
                               Owner().Path(), car->carType);
    }
    if (auto* place = VELMORA_NEED(PlacePartsManager, "part placement")) {
        // No completion callback is given, unlike in the selection and stretching phases; later
        // sections are reached through PlayNextSection instead.
        place->Initialize(nullptr);
        place->StartSection(placeStep);
    }
    SendSectionStart(placeStep + 1);
}

// With is_advance_step false the same section is started again: placeStep, the progress display
// and the section event stay untouched, and only the hide, ad, pan and start sequence runs.
void GameLoopManager::PlayNextSection(bool is_advance_step, bool is_play_anim) {
    if (is_advance_step) {
        // Raised before the coroutine starts, so both halves of the section change already see the
        // new section. Going from 0 to 1 reports section start 2.
        ++placeStep;
        if (auto* ui = VELMORA_NEED(InGameUIManager, "the progress step")) ui->AdvanceProgress();
        SendSectionStart(placeStep + 1);
    }
    StartRoutine(Co_PlayNextSection(is_play_anim));
}

// First half of a section change: it hides the selector and passes the remainder to the
// interstitial's callback. The callback is a plain function that cannot wait, so it starts a
// second coroutine for the pan and the pause.
Platform::Routine GameLoopManager::Co_PlayNextSection(bool is_play_anim) {
    co_await Platform::WaitSeconds{SECTION_HIDE_WAIT_SEC};
    if (auto* ui = VELMORA_NEED(InGameUIManager, "hiding the selector")) {
        ui->SetScrollViewActive(false);
        ui->SetColorSliderActive(false);
    }
    // The callback may come after this component is gone. The handle then yields null and the
    // sequence ends there, where a captured `this` would dangle.
    const Platform::Handle<GameLoopManager> self(this);
    ShowInterstitial([self, is_play_anim] {
        if (GameLoopManager* flow = self.Get()) flow->StartRoutine(flow->Co_PlayNextSectionPost(is_play_anim));
    });
}

Platform::Routine GameLoopManager::Co_PlayNextSectionPost(bool is_play_anim) {
    Car* car = chosenCar.Get();
    // SprayPan needs both the colour step and a vehicle with spraying enabled; a palette vehicle
    // on the colour step pans with NextPan like an ordinary section.
    const bool spray = car && car->colorSprayEnabled();
    if (is_play_anim)
        SetCameraTrigger(isColorStep() && spray ? Animations::Params::SprayPan : Animations::Params::NextPan);
    // The pause applies even when no pan is played. The P050_Default recipe gets
    // CAMERA_ACROSS_EXTRA_SEC on top at one section only; the other sections wait the plain
    // interval.
    float wait = Data::LevelDesigns().placeUIIntervalSec;
    if (chosenRecipeType == RecipeType::P050_Default && placeStep == CameraAcrossPlaceStep)
        wait += CAMERA_ACROSS_EXTRA_SEC;
    co_await Platform::WaitSeconds{wait};

    if (isColorStep()) {
        // Read again: the vehicle cannot change mid-level, but a handle is only trusted at the moment of use.
        car = chosenCar.Get();
        // The same test decides in CalcStarScore whether paintScore counts, so the two must stay
        // in agreement. A missing vehicle falls to the palette branch. Both ways of painting lead
        // on to StartSelling.
        if (car && car->colorSprayEnabled()) {
            if (auto* sprayMode = VELMORA_NEED(ColorChangeableSprayMode, "spray painting"))
                sprayMode->Initialize(Later(&GameLoopManager::StartSelling));
        } else {
            if (auto* palette = VELMORA_NEED(ColorChangeableManager, "the colour palette"))
                palette->Initialize(Later(&GameLoopManager::StartSelling));
        }
        // Runs for spraying and palette alike, after the painting mode has been initialized.
        if (auto* rear = VELMORA_NEED(MoveRearManager, "lowering the head parts")) rear->MoveBackHead();
    } else {
        // Brings back what Co_PlayNextSection hid before the section starts. The colour branch
        // does not do this, so there the selector stays hidden as far as this method is concerned.
        if (auto* ui = VELMORA_NEED(InGameUIManager, "the placement HUD")) {
            ui->SetScrollViewActive(true);
            ui->SetColorSliderActive(!IsTutorialStage());
        }
        if (auto* place = VELMORA_NEED(PlacePartsManager, "the next placement section")) place->StartSection(placeStep);
    }
}

// A section played again overwrites its earlier score, so CalcStarScore counts every section once.
// A number outside the array is logged and dropped.
void GameLoopManager::SetPlaceSectionScore(std::int32_t sectionNum, float score) {
    if (sectionNum < 0 || sectionNum >= MaxPlaceSteps) {
        Platform::LogError("GameLoopManager: SetPlaceSectionScore for section {0}, which does not exist (0..{1})",
                           sectionNum, MaxPlaceSteps - 1);
        return;
    }
    placeScores[static_cast<std::size_t>(sectionNum)] = score;
    Platform::LogInfo("PlaceSection #{0} score is {1}", sectionNum, score);
}

// Kept for any vehicle, but it enters the star score only when the chosen one has spraying
// enabled.
void GameLoopManager::SetPaintSectionScore(float score) {
    paintScore = score;
    Platform::LogInfo("PaintSection score is {0}", score);
}

// Unlike the setter, an invalid section is answered with 0 and no log line, so the caller cannot
// tell it from a section that scored 0.
float GameLoopManager::PlaceScore(std::int32_t sectionNum) const {
    if (sectionNum < 0 || sectionNum >= MaxPlaceSteps) return 0;
    return placeScores[static_cast<std::size_t>(sectionNum)];
}

// ---- Selling and completion ----

void GameLoopManager::StartSelling() {
    SendSectionStart(5);
    // The stars are fixed here, before the ad and the sale; scores stored later no longer change
    // what the clear screen shows.
    mStarScore = CalcStarScore();
    const Platform::Handle<GameLoopManager> self(this);
    ShowInterstitial([self] {
        if (GameLoopManager* flow = self.Get()) flow->StartRoutine(flow->Co_StartSelling());
    });
}

// Adds up the section scores and compares them with a full mark just below the number of scores.
// For three sections the mark is 2.99: 1 + 1 + 0.99 gives three stars, and 1.5 gives two because
// half the mark is 1.495. With spraying a fourth score joins and the mark is 3.99, so a total of
// 1.5 is below 1.995 and gives one.
std::int32_t GameLoopManager::CalcStarScore() const {
    float sum = 0;
    for (float s : placeScores) sum += s;
    std::int32_t count = MaxPlaceSteps;
    if (Car* car = chosenCar.Get(); car && car->colorSprayEnabled()) {
        sum += paintScore;
        count = MaxPlaceSteps + 1;
    }
    // Single precision throughout: 2.99f for three sections must accept 1 + 1 + 0.99f.
    const float full = static_cast<float>(count) + -0.01f;
    Platform::LogInfo("score pct = {0} / {1}", sum, full);
    if (sum >= full) return 3;
    if (sum >= full * 0.5f) return 2;
    // This limit is a fixed sum and does not grow with the number of scores, unlike the two above.
    if (sum >= 0.1f) return 1;
    return 0;
}

Platform::Routine GameLoopManager::Co_StartSelling() {
    SetCameraTrigger(Animations::Params::NextPan);
    co_await Platform::WaitSeconds{SELLING_PAN_WAIT_SEC};
    // Setup gets no callback, so completion is not chained from here; it is entered through
    // CompleteLevel.
    if (auto* selling = VELMORA_NEED(SellingManager, "selling")) selling->Setup(false, nullptr);
}

// earnedMoney must be final by now, since the coroutine displays it and computes the bonus from
// it. Call this once per level: each run credits a bonus and raises the stage.
void GameLoopManager::CompleteLevel() {
    SendSectionStart(6);
    StartRoutine(Co_CompleteLevel());
}

std::int32_t GameLoopManager::BonusMoney(std::int32_t earned, std::int32_t bonusPercent) {
    // The product is taken in 64 bits so that a large sale cannot wrap; the rest is the game's single
    // precision arithmetic.
    const auto product = static_cast<std::int64_t>(earned) * bonusPercent;
    // Fractions are rounded up: 333 at 10 % gives 33.3 and so 34, while 650 at 20 % gives exactly
    // 130.
    const float bonus = std::ceil(static_cast<float>(product) * 0.01f);
    // Clamped as double because INT32_MAX has no exact float value. A float limit would round up
    // to 2147483648, which no longer fits the result type.
    return static_cast<std::int32_t>(std::clamp<double>(bonus, INT32_MIN, INT32_MAX));
}

std::int32_t GameLoopManager::MoneyWithBonus(std::int32_t earned, std::int32_t bonusPercent) {
    // The sale plus the bonus actually credited: a figure of its own, (1 + percent × 0.01f) × earned in
    // single precision, lands one above that for many sales (650 at 20 % gives 781 for 780 credited).
    const std::int64_t total = static_cast<std::int64_t>(earned) + BonusMoney(earned, bonusPercent);
    // The sum is formed in 64 bits and then limited, so a sale near the top of the range stays at
    // INT32_MAX instead of turning negative.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

// Shows the clear screen with the bare sale, waits, adds the garage bonus if there is one, and
// then raises the stage and saves. The bonus and the new stage therefore go into the same save,
// and the Next button comes last, when the profile is already up to date.
Platform::Routine GameLoopManager::Co_CompleteLevel() {
    if (auto* design = VELMORA_NEED(DesignEventManager, "the level-clear design event")) design->SendEvent();
    Platform::LogInfo("Complete!");
    if (auto* ui = VELMORA_NEED(InGameUIManager, "hiding the progress bar and stage label")) {
        ui->HideProgress();
        ui->SetStageActive(false);
    }
    Platform::LogInfo("STARS = {0}", mStarScore);
    if (auto* clear = VELMORA_NEED(GameClearScreen, "the clear screen"))
        clear->Show(false, Platform::Format("${0}", earnedMoney), mStarScore);

    co_await Platform::WaitSeconds{COMPLETE_CLEAR_WAIT_SEC};

    // Zero stands both for the rank without a bonus and for a missing garage manager; either way
    // the whole bonus block, including its wait, is left out.
    std::int32_t rank = 0;
    if (auto* garage = VELMORA_NEED(GarageUpgradeManager, "the garage bonus"))
        rank = static_cast<std::int32_t>(garage->GetRank());
    if (rank != 0) {
        const DataContents::LevelDesigns& design = Data::LevelDesigns();
        std::int32_t bonusPercent = 0;
        // The table is indexed by the rank itself, so entry 0 is not used here and a table of four
        // entries covers ranks 1 to 3. Without an entry the percentage stays 0, and the count-up
        // still runs with an unchanged amount.
        if (rank > 0 && static_cast<std::size_t>(rank) < design.bonusPercent.size())
            bonusPercent = design.bonusPercent[static_cast<std::size_t>(rank)];
        else
            Platform::LogError("GameLoopManager: LevelDesigns.bonusPercent has no entry for garage rank {0}; no bonus",
                               rank);
        UserData& profile = Profile();
        // Read before the credit, because the count-up needs the old balance as its start; read
        // afterwards, both ends would be equal.
        const std::int32_t before = profile.Money();
        profile.AddMoney(BonusMoney(earnedMoney, bonusPercent));
        InGameUIManager* ui = VELMORA_NEED(InGameUIManager, "the bonus count-up");
        if (ui) ui->IncreaseMoney(before, profile.Money());
        if (auto* clear = VELMORA_NEED(GameClearScreen, "the clear screen's bonus figure"))
            clear->DOScoreText(earnedMoney, MoneyWithBonus(earnedMoney, bonusPercent), design.moneyCountTime);
        if (ui) ui->ShowBonus(rank, bonusPercent);
        // Waits as long as the score count-up is told to take, so the Next button does not appear
        // in the middle of it.
        co_await Platform::WaitSeconds{design.moneyCountTime};
    }

    UserData& profile = Profile();
    // Raised here and not in GoToNextLevel, so GoToNextLevelPost already reads the new stage for
    // the label. The saturating sum stops at the top of the range instead of wrapping to a
    // negative stage.
    profile.SetStage(SaturatingAdd(profile.Stage(), 1));
    SaveProfile();
    if (auto* analytics = VELMORA_NEED(AnalyticsEventManager, "the level-clear event"))
        analytics->SendEventLevelClear();
    if (auto* ui = VELMORA_NEED(InGameUIManager, "the Next button")) ui->ShowNextButton();
}

// ---- Going on ----

void GameLoopManager::GoToNextLevel() { ShowInterstitial(Later(&GameLoopManager::GoToNextLevelPost)); }

// The order matters: GoToNextLevelPost takes the first rule whose vehicle is still locked, so the
// plane fills before the tank and the tank before the bike. From an empty gauge, steps of 50 need
// two levels, 34 need three (34, 68, 102) and 25 need four.
const std::array<GameLoopManager::GaugeRule, 3>& GameLoopManager::GaugeRules() {
    static const std::array<GaugeRule, 3> rules = {{
        {CarType::Plane_Cessna, static_cast<std::int32_t>(GaugeType::Airplane), 50},
        {CarType::Abrams_M1, static_cast<std::int32_t>(GaugeType::Tank), 34},
        {CarType::Bike_Choper, static_cast<std::int32_t>(GaugeType::Bike), 25},
    }};
    return rules;
}

// Runs after the interstitial. While a vehicle of the gauge rules is locked, it shows that gauge
// and returns without starting a reload; only when all are unlocked does it set the stage label
// and load the next stage.
void GameLoopManager::GoToNextLevelPost() {
    const UserData& profile = Profile();
    for (const GaugeRule& rule : GaugeRules()) {
        if (profile.IsUnlocked({rule.car, PartType::CarBase})) continue;
        ShowGauge(rule.car, rule.gaugeType, rule.progress);
        return;
    }
    if (auto* ui = VELMORA_NEED(InGameUIManager, "the stage label")) ui->SetStageValue(profile.Stage());
    if (auto* loader = VELMORA_NEED(NextSceneLoadHandler, "the reload for the next stage")) loader->BeginRetry(false);
}

// Adds one step to the gauge. At 68 with a step of 34 the sum is 102: the vehicle is unlocked, the
// gauge runs from 68 to 100, and 0 is stored, so the surplus of 2 is not carried over. At 34 with
// the same step, 68 is both shown and stored.
void GameLoopManager::ShowGauge(CarType carType, std::int32_t gaugeType, std::int32_t progress) {
    UserData& profile = Profile();
    const std::int32_t old = profile.gaugeProgress();
    const std::int64_t reached = static_cast<std::int64_t>(old) + progress;
    const auto shown = static_cast<std::int32_t>(std::min<std::int64_t>(reached, 100));
    if (reached >= 100) {
        profile.Unlock({carType, PartType::CarBase});
        profile.SetGaugeProgress(0);
    } else {
        profile.SetGaugeProgress(shown);
    }
    // Saved before the gauge starts, so the progress or the unlock does not depend on the
    // animation being watched to its end.
    SaveProfile();
    if (auto* gauge = VELMORA_NEED(UIGauge, "the unlock gauge"))
        gauge->StartGauge(old, shown, static_cast<GaugeType>(gaugeType));
}

// Leaves the profile alone and shows no interstitial, so the reloaded level runs at whatever stage
// the profile holds.
void GameLoopManager::RetryLevel() {
    if (auto* analytics = VELMORA_NEED(AnalyticsEventManager, "the retry event")) analytics->SendEventLevelRetry();
    if (auto* loader = VELMORA_NEED(NextSceneLoadHandler, "the retry reload")) loader->BeginRetry(false);
}

// ---- Free money and settings ----

void GameLoopManager::CheckCatalogue() const {
    const CarList* list = carFolder.Get();
    if (!list) {
        Platform::LogError("GameLoopManager on {0}: carFolder is not set; the free-money offer is never made",
                           Owner().Path());
        return;
    }
    // Gaps are collected first and reported in one line with the scene, the object and the field,
    // instead of one error per vehicle.
    std::string missing;
    for (CarType car : FreeMoneyCars())
        if (!list->Find(car)) missing += (missing.empty() ? "" : ", ") + std::string(Platform::EnumName(car));
    if (missing.empty()) return;
    const std::string& scene = GetWorld().Scenes().ActiveName();
    Platform::LogError("{0} (scenes/{0}.json): GameLoopManager on {1}, field carFolder: the catalogue {2} has no "
                       "entry for {3}, whose price limits the free-money offer; it is never made at that stage",
                       scene, Owner().Path(), list->Owner().Path(), missing);
}

// Must name the same vehicles as FreeMoneyCarForStage. One added only to that switch would escape
// the check at level start and show up only when its stage is reached.
const std::array<CarType, 5>& GameLoopManager::FreeMoneyCars() {
    static const std::array<CarType, 5> cars = {CarType::Aurus_Senat, CarType::Mercedes_GLA, CarType::Audi,
                                                CarType::Shelby_Cobra, CarType::Police_Buick};
    return cars;
}

// Stages without a case, such as 1 and 5, give None, which AllowFreeMoney treats as no offer.
CarType GameLoopManager::FreeMoneyCarForStage(std::int32_t stage) {
    switch (stage) {
    case 2:
        return CarType::Aurus_Senat;
    case 3:
        return CarType::Mercedes_GLA;
    case 4:
        return CarType::Audi;
    case 6:
        return CarType::Shelby_Cobra;
    case 7:
        return CarType::Police_Buick;
    default:
        return CarType::None;
    }
}

bool GameLoopManager::AllowFreeMoney() const {
    const UserData& profile = Profile();
    const CarType carType = FreeMoneyCarForStage(profile.Stage());
    if (carType == CarType::None) return false;
    const Car* car = GetCar(carType);
    if (!car) {
        // Reported as an error once, when the level started (CheckCatalogue).
        Platform::LogInfo("GameLoopManager on {0}: the catalogue has no {1}, whose price limits the free-money "
                          "offer at stage {2}; not offered",
                          Owner().Path(), carType, profile.Stage());
        return false;
    }
    // Strictly below the price: with a price of 500 the offer stands at 499 and ends at 500, when
    // the vehicle can be paid for.
    return profile.Money() < car->costToUnlock();
}

// The money is credited inside the reward callback and not when the video is requested. If no
// video is ready, nothing happens and nothing is logged.
void GameLoopManager::GrantMoney() {
    AdManager* ads = VELMORA_NEED(AdManager, "the free-money video");
    if (!ads || !ads->CanShowRewardAd()) return;
    const Platform::Handle<GameLoopManager> self(this);
    ads->ShowRewardAd([self] {
        GameLoopManager* flow = self.Get();
        if (!flow) return;
        if (auto* analytics = VELMORA_NEED(AnalyticsEventManager, "the reward event"))
            analytics->SendEventRewardAdComplete(AnalyticsEventManager::RewardAdType::FreeMoney);
        PlaySound("Reward");
        UserData& profile = flow->Profile();
        // The old balance is taken before AddMoney as the start of the count-up. The vehicle
        // buttons are refreshed last, when the new balance is in place.
        const std::int32_t before = profile.Money();
        profile.AddMoney(FREE_MONEY_AMOUNT);
        if (auto* ui = VELMORA_NEED(InGameUIManager, "the free-money count-up"))
            ui->IncreaseMoney(before, profile.Money());
        flow->SaveProfile();
        if (auto* choose = VELMORA_NEED(ChooseCarManager, "refreshing the vehicle buttons")) choose->UpdateButtons();
    });
}

// The new state is derived from the profile, applied to the audio at once and then saved; the
// caller gets it back to update its display.
bool GameLoopManager::ToggleSoundEnabled() {
    const bool enabled = !Profile().soundEnabled();
    Profile().SetSoundEnabled(enabled);
    UpdateSoundEnabled(enabled);
    SaveProfile();
    return enabled;
}

// Changes only the audio output, not the profile. The engine takes a mute flag, so the setting is
// inverted: enabled gives SetMuted(false).
void GameLoopManager::UpdateSoundEnabled(bool enabled) { Platform::AudioSystem::Of(GetWorld()).SetMuted(!enabled); }

bool GameLoopManager::ToggleVibrationEnabled() {
    vibrationEnabled = !vibrationEnabled;
    Profile().SetVibrationEnabled(vibrationEnabled);
    SaveProfile();
    return vibrationEnabled;
}

bool GameLoopManager::IsTutorialStage() const { return Profile().Stage() < 2; }

// Null has two causes: an unset catalogue, which is logged, and a vehicle it does not list, which
// is not. Callers have to test for both.
Car* GameLoopManager::GetCar(CarType carType) const {
    const CarList* list = carFolder.Get();
    if (!list) {
        Platform::LogError("GameLoopManager on {0}: carFolder is not set; no vehicle {1}", Owner().Path(), carType);
        return nullptr;
    }
    return list->Find(carType);
}

CarType GameLoopManager::ChosenCarType() const {
    const Car* car = chosenCar.Get();
    return car ? car->carType : CarType::None;
}

// The result points into the vehicle itself, so use it at once and do not keep it; it is null
// until a vehicle is chosen.
const std::vector<Platform::Handle<CarColoring>>* GameLoopManager::ChosenCarColorings() const {
    const Car* car = chosenCar.Get();
    return car ? &car->colorings : nullptr;
}

// ---- Helpers ----

void GameLoopManager::SendSectionStart(std::int32_t sectionNum) const {
    // The numbers follow the course of a level: 0 is vehicle selection, placeStep + 1 a placement
    // or colour step, 5 selling and 6 completion. A further placement section would run into the
    // fixed 5.
    if (auto* analytics = VELMORA_NEED(AnalyticsEventManager, "the section start event"))
        analytics->SendEventSectionStart(sectionNum);
}

// A missing animator costs only the pan; the callers' waits still run, so the timing of the flow
// does not change.
void GameLoopManager::SetCameraTrigger(std::int32_t trigger) const {
    if (Platform::Animator* animator = cameraAnimator.Get())
        animator->SetTrigger(trigger);
    else
        Platform::LogError("GameLoopManager on {0}: cameraAnimator is not set; the camera does not pan",
                           Owner().Path());
}

// The callback carries the rest of the flow, so without an AdManager it is run directly; otherwise
// the level would stop before the next section, the sale or the next stage. With one, running it
// is left to the AdManager.
void GameLoopManager::ShowInterstitial(std::function<void()> callback) const {
    if (AdManager* ads = AdManager::Inst()) {
        ads->ShowInterstitialAd(std::move(callback));
        return;
    }
    Platform::LogError("GameLoopManager: no AdManager in the scene; going on without an interstitial");
    if (callback) callback();
}

// Wraps a parameterless step as a callback that may outlive this component. It holds a handle and
// the method pointer, and does nothing once the handle is empty.
std::function<void()> GameLoopManager::Later(void (GameLoopManager::*step)()) {
    return [self = Platform::Handle<GameLoopManager>(this), step] {
        if (GameLoopManager* flow = self.Get()) (flow->*step)();
    };
}

// Never fails: without a UserManager it returns a member that lives as long as this component, so
// changes hold within the level but SaveProfile does not write them.
UserData& GameLoopManager::Profile() const {
    if (UserManager* users = UserManager::Inst()) return users->UserData();
    Platform::LogError("GameLoopManager: no UserManager in the scene; the level runs on an unsaved profile");
    return mNoProfile;
}

// Saving is a step of its own. The methods here call it after their last change to the profile,
// and a new one that alters the profile has to do the same.
void GameLoopManager::SaveProfile() const {
    if (UserManager* users = UserManager::Inst())
        users->Save();
    else
        Platform::LogError("GameLoopManager: no UserManager in the scene; the profile is not saved");
}

} // namespace Orin::Velmora
