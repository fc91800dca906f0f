// The level flow's rules: stars, garage bonus, completion timing, unlock gauge, free money, the waits
// between sections and the hand-offs that happen within one frame.
#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/economy/GarageUpgradeManager.h"
#include "game/flow/Animations.h"
#include "game/flow/ProfileStore.h"
#include "kit/GameClearScreen.h"
#include "tests/game/flow/FlowTestScene.h"

using namespace Orin::Velmora;
using FlowTest::FlowScene;

namespace {

// A wait ends on a frame boundary, so the timing checks accept a result up to one FRAME late for
// each timed wait. EPS absorbs rounding in the summed frame times.
constexpr double FRAME = 1.0 / 30.0;
constexpr double EPS = 1e-4;

using LevelFlow = FlowScene;

// ---- Stars ----

TEST_F(LevelFlow, StarsFollowTheSumOfScoresAgainstCountMinusOneHundredthInSinglePrecision) {
    Start();
    struct Case {
        CarType car;
        float s0, s1, s2, paint;
        int stars;
    };
    // Without spray the count is 3, so the limits are 3 − 0.01 = 2.99 for three stars and half of
    // that, 1.495, for two. A spray vehicle counts the paint score as a fourth section, which
    // moves them to 3.99 and 1.995. The last row has a full paint score on a car without spray:
    // counted by mistake, it would lift 1.49 to 2.49 and give two stars instead of one.
    const Case cases[] = {
        {CarType::Audi, 1.0f, 1.0f, 0.99f, 0, 3}, // 2.99 ≥ 2.99
        {CarType::Audi, 1.0f, 1.0f, 0.98f, 0, 2}, // 2.98 < 2.99, ≥ 1.495
        {CarType::Hummer_H3, 1, 1, 1, 0.5f, 2},   // spray: 3.5 < 3.99, ≥ 1.995
        {CarType::Hummer_H3, 1, 1, 1, 0.99f, 3},  // spray: 3.99 ≥ 3.99
        {CarType::Audi, 1, 1, 1, 0, 3},           // no spray: the paint score plays no part
        {CarType::Audi, 0.05f, 0.04f, 0, 0, 0},   // below 0.1
        {CarType::Audi, 0.1f, 0, 0, 0, 1},        // exactly 0.1
        {CarType::Audi, 0.5f, 0.5f, 0.49f, 1, 1}, // 1.49 < 1.495
    };
    // All rows share one flow, so each row sets the car and all four scores; a score left over
    // from the row before would change the sum.
    for (const Case& c : cases) {
        Flow()->SetChosenCar(CarOf(c.car));
        Flow()->SetPlaceSectionScore(0, c.s0);
        Flow()->SetPlaceSectionScore(1, c.s1);
        Flow()->SetPlaceSectionScore(2, c.s2);
        Flow()->SetPaintSectionScore(c.paint);
        EXPECT_EQ(Flow()->CalcStarScore(), c.stars)
            << Platform::EnumName(c.car) << " " << c.s0 << " " << c.s1 << " " << c.s2 << " paint " << c.paint;
    }
    // The first two lines come from the first row, the third from the Hummer_H3 row with paint
    // 0.5. Place sections are numbered from 0 in the log, so #2 is the third score.
    EXPECT_TRUE(t.Logged("score pct = 2.99 / 2.99"));
    EXPECT_TRUE(t.Logged("PlaceSection #2 score is 0.99"));
    EXPECT_TRUE(t.Logged("PaintSection score is 0.5"));
}

TEST_F(LevelFlow, SellingRatesTheLevelAndTheClearScreenShowsThatManyStars) {
    Start();
    Flow()->SetChosenCar(CarOf(CarType::Audi));
    // Three times 0.01 sums to 0.03, below the 0.1 needed for one star.
    for (int i = 0; i < 3; ++i) Flow()->SetPlaceSectionScore(i, 0.01f);
    Flow()->StartSelling();
    // The rating is already fixed when selling starts, before the level is completed.
    EXPECT_EQ(Flow()->starScore(), 0);
    Flow()->earnedMoney = 800;
    Flow()->CompleteLevel();
    EXPECT_TRUE(Shown("Clear/Screen"));
    EXPECT_EQ(TextOf("Clear/Screen/Score"), "$800");
    for (const char* star : {"Clear/Screen/Star1", "Clear/Screen/Star2", "Clear/Screen/Star3"})
        EXPECT_FALSE(Shown(star)) << star;
    EXPECT_TRUE(t.Logged("STARS = 0"));
}

// ---- Completion ----

TEST_F(LevelFlow, WithoutGarageRankTheNextButtonComesThreeSecondsAfterTheClearScreen) {
    Start();
    Flow()->earnedMoney = 1234;
    // At rank 0 completion must leave the balance as it is: the earned money is only shown on the
    // clear screen, since the sale itself is credited elsewhere.
    const std::int32_t money = Profile().Money();
    Flow()->CompleteLevel();
    ASSERT_TRUE(Shown("Clear/Screen"));
    EXPECT_FALSE(Shown("Hud/Next"));
    // StepUntil gives the game time that passed. A negative result, which other tests here treat
    // as a failed wait, is caught by the lower bound.
    const double waited = StepUntil([&] { return Shown("Hud/Next"); });
    EXPECT_GE(waited, 3.0 - EPS);
    EXPECT_LT(waited, 3.0 + FRAME + EPS);
    EXPECT_FALSE(Shown("Hud/Bonus")) << "no bonus display at rank 0";
    EXPECT_EQ(Profile().Money(), money);
    EXPECT_EQ(TextOf("Clear/Screen/Score"), "$1234");
    EXPECT_TRUE(t.Logged("Complete!"));
}

TEST_F(LevelFlow, GarageRankTwoAddsTwentyPercentRoundedUpAndTheNextButtonWaitsForTheCount) {
    // The profile must be stored before Start, because the scene reads it from the store when it
    // loads.
    StoreProfile([](UserData& u) {
        u.UnlockGarageParts(0);
        u.UnlockGarageParts(1); // two parts with requireNumList 1, 1, 1: rank 2, bonusPercent[2] = 20
    });
    Start();
    ASSERT_EQ(static_cast<int>(GarageUpgradeManager::Inst()->GetRank()), 2);
    Profile().AddMoney(1234); // the sale, added by selling when the offer was accepted
    const std::int32_t afterSale = Profile().Money();
    Flow()->earnedMoney = 1234;
    Flow()->CompleteLevel();
    const double waited = StepUntil([&] { return Shown("Hud/Next"); });
    // The bonus count adds 1.5 s to the usual 3 s. Two waits follow each other and each may end a
    // frame late, hence 2 * FRAME in the upper bound.
    EXPECT_GE(waited, 3.0 + 1.5 - EPS);
    EXPECT_LT(waited, 3.0 + 1.5 + 2 * FRAME + EPS);
    // ceil(float(1234 × 20) × 0.01f) = ceil(246.8) = 247.
    EXPECT_EQ(Profile().Money(), afterSale + 247);
    EXPECT_EQ(GameLoopManager::BonusMoney(1234, 20), 247);
    EXPECT_TRUE(Shown("Hud/Bonus"));
    EXPECT_EQ(TextOf("Hud/Bonus/Percent"), "+20%");
    // The clear screen counts its figure up to what was credited: 1234 + 247 = 1481.
    t.StepSeconds(0.5f);
    EXPECT_EQ(TextOf("Clear/Screen/Score"), "$1481");
    EXPECT_EQ(GameLoopManager::MoneyWithBonus(1234, 20), 1481);
    // Read back from the store rather than the live profile, so it proves that the bonus was
    // credited before the save and not after it.
    EXPECT_EQ(LoadProfile(Store()).Money(), afterSale + 247) << "sale and bonus are saved together";
}

TEST_F(LevelFlow, CompletionAdvancesTheStageAndSavesAllThirteenKeysAtOnce) {
    Start();
    // Starting a level writes nothing. Without this check, the keys found after completion could
    // have been there all along.
    for (const char* key : PROFILE_KEYS) ASSERT_FALSE(Store().HasKey(key)) << key << " before any save point";
    Profile().AddMoney(1234);
    Flow()->earnedMoney = 1234;
    Flow()->CompleteLevel();
    // One second falls inside the three-second wait before the next button, so completion is still
    // running here.
    t.StepSeconds(1);
    EXPECT_FALSE(Store().HasKey("Stage")) << "nothing is saved until the end of completion";
    ASSERT_GE(StepUntil([&] { return Shown("Hud/Next"); }), 0);
    for (const char* key : PROFILE_KEYS) EXPECT_TRUE(Store().HasKey(key)) << key;
    const UserData saved = LoadProfile(Store());
    EXPECT_EQ(saved.Stage(), 2);
    // The sale was added once by AddMoney above; completion must not add earnedMoney a second
    // time.
    EXPECT_EQ(saved.Money(), DEFAULT_MONEY + 1234);
    EXPECT_EQ(Profile().Stage(), 2);
    EXPECT_EQ(EventCount(Platform::AnalyticsEvents::LEVEL_END), 1u);
}

TEST_F(LevelFlow, CompletionAtTheLastStageHoldsTheStageAtTheLimit) {
    // A stored stage at the 32-bit limit must not wrap to a negative stage.
    StoreProfile([](UserData& u) { u.SetStage(std::numeric_limits<std::int32_t>::max()); });
    Start();
    Flow()->CompleteLevel();
    ASSERT_GE(StepUntil([&] { return Shown("Hud/Next"); }), 0);
    EXPECT_EQ(LoadProfile(Store()).Stage(), std::numeric_limits<std::int32_t>::max());
}

// ---- Unlock gauge ----

struct GaugeStep {
    // The percentages shown when the gauge opens and when it has filled.
    std::int32_t from, to;
    const char* picture;
};

TEST_F(LevelFlow, ThePlaneUnlocksAfterTwoLevelsTheTankAfterThreeMoreAndTheBikeAfterFourMore) {
    Start();
    // The gauge grows by 50 for the plane, 34 for the tank and 25 for the bike. The tank's third
    // step would reach 68 + 34 = 102 and is held at 100, while the other two land on 100 exactly.
    const GaugeStep steps[] = {
        {0, 50, "Gauge/Airplane"}, {50, 100, "Gauge/Airplane"},                          // plane
        {0, 34, "Gauge/Tank"},     {34, 68, "Gauge/Tank"},      {68, 100, "Gauge/Tank"}, // tank
        {0, 25, "Gauge/Bike"},     {25, 50, "Gauge/Bike"},      {50, 75, "Gauge/Bike"},
        {75, 100, "Gauge/Bike"}, // bike
    };
    // Runs parallel to steps, with one entry per level, so both arrays must keep the same length
    // and order. None marks a level that fills the gauge only partly.
    const CarType unlockedAfter[] = {CarType::None, CarType::Plane_Cessna, CarType::None,
                                     CarType::None, CarType::Abrams_M1,    CarType::None,
                                     CarType::None, CarType::None,         CarType::Bike_Choper};
    int level = 0;
    for (const GaugeStep& step : steps) {
        SCOPED_TRACE(level + 1);
        Flow()->GoToNextLevel(); // no interstitial due: the gauge opens at once
        ASSERT_TRUE(Shown("Gauge/View"));
        EXPECT_EQ(TextOf("Gauge/View/Percent"), Platform::Format("{0}%", step.from));
        EXPECT_EQ(t.FindComponent<Platform::Image>("Gauge/View/Frame")->SpritePath(), step.picture);
        // Long enough for the figure to finish counting up to its new value.
        t.StepSeconds(2.5f);
        EXPECT_EQ(TextOf("Gauge/View/Percent"), Platform::Format("{0}%", step.to));
        const UserData saved = LoadProfile(Store());
        // A full gauge shows 100% on screen but is stored as 0, so that the next vehicle starts
        // from empty.
        EXPECT_EQ(saved.gaugeProgress(), step.to >= 100 ? 0 : step.to) << "stored before the gauge plays";
        if (unlockedAfter[level] != CarType::None) {
            EXPECT_TRUE(saved.IsUnlocked({unlockedAfter[level], PartType::CarBase}))
                << Platform::EnumName(unlockedAfter[level]);
        }
        ++level;
        Reload(); // the gauge's button reloads the level scene
    }
    // All three won: the stage label and the reload, no gauge.
    const Platform::Handle<GameLoopManager> before(Flow());
    Flow()->GoToNextLevel();
    EXPECT_FALSE(Shown("Gauge/View"));
    EXPECT_GE(StepUntil([&] { return !before; }, 3), 0) << "the scene is reloaded for the next stage";
}

TEST_F(LevelFlow, AVehicleBoughtBeforeItsGaugeIsSkippedAndTheCounterIsShared) {
    StoreProfile([](UserData& u) {
        u.SetGaugeProgress(50);
        u.Unlock({CarType::Plane_Cessna, PartType::CarBase}); // bought with money at 50 %
    });
    Start();
    // Called directly, this opens the gauge without the interstitial check that GoToNextLevel
    // makes first.
    Flow()->GoToNextLevelPost();
    EXPECT_EQ(TextOf("Gauge/View/Percent"), "50%");
    EXPECT_EQ(t.FindComponent<Platform::Image>("Gauge/View/Frame")->SpritePath(), "Gauge/Tank");
    t.StepSeconds(2.5f);
    // The tank adds its own 34 to the 50 collected for the plane: 50 + 34 = 84. Progress is
    // neither lost nor started again when a vehicle is skipped.
    EXPECT_EQ(TextOf("Gauge/View/Percent"), "84%");
    EXPECT_EQ(LoadProfile(Store()).gaugeProgress(), 84);
    EXPECT_FALSE(LoadProfile(Store()).IsUnlocked({CarType::Abrams_M1, PartType::CarBase}));
}

TEST_F(LevelFlow, TheTankGaugeAtSixtyEightFillsToOneHundredAndTheNextGaugeIsTheBikesFromZero) {
    StoreProfile([](UserData& u) {
        u.SetGaugeProgress(68);
        u.Unlock({CarType::Plane_Cessna, PartType::CarBase});
    });
    Start();
    Flow()->GoToNextLevelPost();
    t.StepSeconds(2.5f);
    EXPECT_EQ(TextOf("Gauge/View/Percent"), "100%");
    // The reload takes the profile from the store, so the checks below show that both the unlock
    // and the reset counter were saved.
    Reload();
    EXPECT_TRUE(Profile().IsUnlocked({CarType::Abrams_M1, PartType::CarBase}));
    EXPECT_EQ(Profile().gaugeProgress(), 0);
    Flow()->GoToNextLevelPost();
    // Read before any frame is stepped, while the gauge still shows its starting figure.
    EXPECT_EQ(TextOf("Gauge/View/Percent"), "0%");
    EXPECT_EQ(t.FindComponent<Platform::Image>("Gauge/View/Frame")->SpritePath(), "Gauge/Bike");
}

// ---- Free money ----

TEST_F(LevelFlow, FreeMoneyIsOfferedOnlyAtItsStagesAndOnlyBelowThatStagesVehiclePrice) {
    Start();
    struct Case {
        std::int32_t stage;
        std::int32_t price; // 0: never offered
    };
    // The offer needs a balance strictly below the price: at stage 2, 1999 is offered money and
    // 2000 is not. The amounts in the loop sit on or just under several of these prices, and a
    // stage with price 0 must refuse even a balance of 0.
    const Case cases[] = {{0, 0},    {1, 0},    {2, 2000}, {3, 3000}, {4, 4000}, {5, 0},
                          {6, 6000}, {7, 7000}, {8, 0},    {9, 0},    {100, 0}};
    for (const Case& c : cases) {
        Profile().SetStage(c.stage);
        for (std::int32_t money : {0, 1999, 2000, 3999, 6999, 7000, 1000000}) {
            // AddMoney takes a difference, so the target minus the current balance sets the
            // balance exactly, also when that means going down.
            Profile().AddMoney(money - Profile().Money());
            const bool expected = c.price > 0 && money < c.price;
            EXPECT_EQ(Flow()->AllowFreeMoney(), expected) << "stage " << c.stage << " money " << money;
        }
    }
}

TEST_F(LevelFlow, TheFreeMoneyButtonOpensWithVehicleSelectionWhenAllowed) {
    StoreProfile([](UserData& u) { u.SetStage(2); });
    Start();
    EXPECT_TRUE(Shown("Hud/FreeMoney")) << "stage 2, 1000 < the Aurus_Senat's 2000";
    Flow()->SetChosenCar(CarOf(CarType::Audi));
    Flow()->StartMoveRear();
    EXPECT_FALSE(Shown("Hud/FreeMoney")) << "hidden once a vehicle is chosen";
}

TEST_F(LevelFlow, AtStageFiveTheFreeMoneyButtonStaysHidden) {
    StoreProfile([](UserData& u) { u.SetStage(5); });
    Start();
    EXPECT_FALSE(Shown("Hud/FreeMoney"));
}

TEST_F(LevelFlow, WithoutARewardedVideoFreeMoneyChangesNothing) {
    Start();
    const std::int32_t money = Profile().Money();
    Flow()->GrantMoney();
    t.Step(5);
    EXPECT_EQ(Profile().Money(), money);
    // The missing key shows that nothing was saved either, not just that the balance stayed the
    // same.
    EXPECT_FALSE(Store().HasKey("Money"));
}

// ---- Sections, waits and hand-offs ----

TEST_F(LevelFlow, ALevelSendsSectionStartsZeroToSixAndStretchingSendsNone) {
    Start();
    EXPECT_EQ(Sections(), (std::vector<std::int64_t>{0}));
    Flow()->SetChosenCar(CarOf(CarType::Audi));
    Flow()->StartMoveRear();
    EXPECT_EQ(Sections(), (std::vector<std::int64_t>{0}));
    Flow()->chosenRecipeType = RecipeType::P100_Default;
    Flow()->StartPlaceParts();
    for (int i = 0; i < 3; ++i) {
        Flow()->PlayNextSection(true, true);
        // Longer than the one-second wait this recipe has between sections, so each section has
        // begun before the next call.
        t.StepSeconds(1.5f);
    }
    EXPECT_TRUE(Flow()->isColorStep());
    Flow()->StartSelling();
    Flow()->CompleteLevel();
    // The whole list is compared, so a section start that is repeated, skipped or sent out of
    // order fails too.
    EXPECT_EQ(Sections(), (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(t.Logged("StartPlaceParts"));
    EXPECT_TRUE(t.Logged("Started Flow"));
}

/// Game time from the frame the selector is hidden (the camera pan starts) to the frame it is shown again
/// for section `placeStep`.
double WaitBeforeSection(LevelFlow& f) {
    // The selector is still visible right after this call. Without first waiting for it to hide,
    // the second wait would end at once and measure nothing.
    f.Flow()->PlayNextSection(true, true);
    EXPECT_GE(f.StepUntil([&] { return !f.Shown("Hud/Selector"); }, 1), 0);
    return f.StepUntil([&] { return f.Shown("Hud/Selector"); }, 5);
}

TEST_F(LevelFlow, TheFiftyPercentStretchWaitsAQuarterSecondLongerBeforeTheThirdSectionOnly) {
    struct Case {
        RecipeType recipe;
        double before1, before2;
    };
    // Expected seconds before the second and the third section. Only P050_Default differs, with
    // 1.25 instead of 1.0 before the third.
    const Case cases[] = {{RecipeType::P050_Default, 1.0, 1.25},
                          {RecipeType::P075_Default, 1.0, 1.0},
                          {RecipeType::P100_Default, 1.0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Platform::Format("{0}", c.recipe));
        if (!Flow())
            Start();
        else
            Reload();
        Choose(CarType::Audi, c.recipe);
        ASSERT_TRUE(Shown("Hud/Selector"));
        const double w1 = WaitBeforeSection(*this);
        EXPECT_GE(w1, c.before1 - EPS);
        EXPECT_LT(w1, c.before1 + FRAME + EPS);
        const double w2 = WaitBeforeSection(*this);
        // Confirms that the second measurement belongs to the section that gets the extra quarter
        // second.
        EXPECT_EQ(Flow()->PlaceStep(), GameLoopManager::CameraAcrossPlaceStep);
        EXPECT_GE(w2, c.before2 - EPS);
        EXPECT_LT(w2, c.before2 + FRAME + EPS);
    }
}

TEST_F(LevelFlow, WhenNoInterstitialIsDueTheNextPhaseStartsInTheSameFrame) {
    Start();
    Choose(CarType::Audi, RecipeType::P100_Default);
    std::vector<std::uint64_t> panFrames;
    // Notes the frame number each time the camera enters Pan from here on; pans before this point
    // are not counted.
    Camera().AddStateEnterListener(
        *Flow(), Platform::Animator::StringToHash("Pan"),
        [&](Platform::Animator&, std::int32_t) { panFrames.push_back(t.world.GetClock().frameCount); });

    // Between sections: the selector is hidden after 0.01 s, the interstitial is not due, and the camera pan
    // of the next section starts in that same frame.
    Flow()->PlayNextSection(true, true);
    // The 0.01 s delay is shorter than a frame, so the selector survives the call itself and is
    // gone after a single step.
    EXPECT_TRUE(Shown("Hud/Selector"));
    t.Step();
    EXPECT_FALSE(Shown("Hud/Selector"));
    ASSERT_EQ(panFrames.size(), 1u);
    EXPECT_EQ(panFrames[0], t.world.GetClock().frameCount);

    // Before selling and before the next level the callback runs within the call itself.
    t.StepSeconds(1.5f);
    Flow()->PlayNextSection(true, false);
    Flow()->PlayNextSection(true, false);
    t.StepSeconds(1.5f);
    Flow()->StartSelling();
    // Checked before another frame runs, while the camera has not yet had a chance to use up the
    // trigger.
    EXPECT_TRUE(Camera().IsTriggerSet(Orin::Velmora::Animations::Params::NextPan)) << "Co_StartSelling began at once";
    Flow()->GoToNextLevel();
    EXPECT_TRUE(Shown("Gauge/View")) << "GoToNextLevelPost ran at once";
}

TEST_F(LevelFlow, TheColourStepPansToTheSprayViewOnlyForSprayVehicles) {
    for (CarType car : {CarType::Hummer_H3, CarType::Audi}) {
        if (!Flow())
            Start();
        else
            Reload();
        Choose(car, RecipeType::P100_Default);
        for (int i = 0; i < 3; ++i) {
            Flow()->PlayNextSection(true, true);
            t.StepSeconds(1.5f);
        }
        // A car without spray stays in the view of its last place section, so Pan is the expected
        // state there.
        EXPECT_EQ(Camera().CurrentStateName(), car == CarType::Hummer_H3 ? "Spray" : "Pan") << Platform::EnumName(car);
    }
}

TEST_F(LevelFlow, TheTutorialHandShowsForTheEscaladeAndTheAurusOnly) {
    for (CarType car : {CarType::Cadillac_Escalade, CarType::Aurus_Senat, CarType::Audi}) {
        if (!Flow())
            Start();
        else
            Reload();
        Choose(car, RecipeType::P100_Default);
        EXPECT_EQ(Shown("Hand"), car != CarType::Audi) << Platform::EnumName(car);
    }
}

// ---- Reminder, retry, vibration ----

TEST_F(LevelFlow, TheReminderIsScheduledWhenStretchingStartsAtPushAtStageOnly) {
    for (std::int32_t stage : {2, 3}) {
        StoreProfile([stage](UserData& u) { u.SetStage(stage); });
        if (!Flow())
            Start();
        else
            Reload();
        Flow()->SetChosenCar(CarOf(CarType::Audi));
        Flow()->StartMoveRear();
        const auto pending = Platform::Services::Of(t.world).Notifications().Pending();
        // The stage comes from the tuning, so at the other one the pending list must be empty.
        if (stage != tuning._LevelDesigns.pushAtStage) {
            EXPECT_TRUE(pending.empty()) << "stage " << stage;
            continue;
        }
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_EQ(pending[0].channelId, "velmora");
        EXPECT_EQ(pending[0].content.title, "Velmora");
        EXPECT_EQ(pending[0].content.badgeNumber, 1);
        const auto& texts = tuning._LevelDesigns.pushTexts;
        // The message may be any one of the tuned texts, so only membership is checked.
        EXPECT_NE(std::find(texts.begin(), texts.end(), pending[0].content.text), texts.end());
    }
}

TEST_F(LevelFlow, ARetryDiscardsWhatWasBoughtSinceTheLastSave) {
    Start();
    // Both changes touch only the live profile; no save point follows before the retry.
    Profile().AddMoney(-500);
    Profile().Unlock({CarType::Aurus_Senat, PartType::CarBase});
    const Platform::Handle<UserManager> before(Users());
    Flow()->RetryLevel();
    EXPECT_EQ(EventCount("level_retry"), 1u);
    // Waits for the old user manager to go and a new one to exist, since the profile is read
    // through it below.
    ASSERT_GE(StepUntil([&] { return !before && Users(); }, 3), 0);
    t.Step();
    EXPECT_EQ(Profile().Money(), DEFAULT_MONEY);
    EXPECT_FALSE(Profile().IsUnlocked({CarType::Aurus_Senat, PartType::CarBase}));
    EXPECT_EQ(Profile().Stage(), 1);
}

TEST_F(LevelFlow, TogglingVibrationFlipsStoresAndSavesTheSetting) {
    Start();
    EXPECT_TRUE(Flow()->vibrationEnabled);
    EXPECT_FALSE(Flow()->ToggleVibrationEnabled());
    EXPECT_FALSE(Profile().vibrationEnabled());
    // The fallback is the opposite of the expected value, here and in the last check, so a missing
    // key fails instead of passing by default.
    EXPECT_FALSE(Store().LoadBool("vibrationEnabled", true));
    EXPECT_TRUE(Flow()->ToggleVibrationEnabled());
    EXPECT_TRUE(Store().LoadBool("vibrationEnabled", false));
}

} // namespace
