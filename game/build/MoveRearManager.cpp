/*
 * Runs the stretch phase: Initialize fills the selector with priced length buttons, and a click
 * leads through payment or a rewarded ad to the cutting cinematic. The sign of a price carries its
 * meaning: positive is coins, zero is free or owned, negative is paid by watching an ad.
 * UnlockAndMoveRear stores the chosen length in LevelState, and MoveRearProcess reads it back to
 * pick matching clips. The stored callback runs shortly after the last camera pan begins.
 */
#include "game/build/MoveRearManager.h"
#include "game/flow/GameSound.h"

#include <limits>

#include "game/build/Car.h"
#include "game/build/LimoRecipe.h"
#include "game/flow/LevelState.h"
#include "game/flow/UserManager.h"
#include "game/hud/InGameUIManager.h"
#include "game/hud/Purchase.h"
#include "game/hud/UIUtil.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/tween/PlacementTweens.h"
#include "services/AdManager.h"
#include "services/AnalyticsEventManager.h"

namespace Orin::Velmora {

namespace {

// Without a profile the balance is 0, so a positive price is out of reach while free and ad-paid
// lengths still pass the money test.
std::int32_t HeldMoney() {
    const UserData* profile = UserManager::Current();
    return profile ? profile->Money() : 0;
}

// A missing animator reports 1.0, the finished value, so the waits in MoveRearProcess end at once
// instead of hanging the cinematic.
float NormalizedTime(const Platform::Handle<Platform::Animator>& animator) {
    return animator ? animator->GetCurrentStateNormalizedTime() : 1.0f;
}

void PlayFromStart(const Platform::Handle<Platform::Animator>& animator, std::int32_t state) {
    if (animator) animator->Play(state);
}

} // namespace

void MoveRearManager::Fields(Platform::FieldVisitor& v) {
    SceneSingleton::Fields(v);
    // Only scene references are visited; the rear and head-parts animators depend on the car and
    // are looked up in Initialize.
    v("mCameraAnimator", mCameraAnimator);
    v("mCutterObj", mCutterObj);
    v("mCutterAnimator", mCutterAnimator);
    v("mSparkEffect", mSparkEffect);
}

Platform::Vec3 MoveRearManager::CutterOffset(CarType type) {
    switch (type) {
    case CarType::Cadillac_Escalade:
        return {0, 0.3f, 0};
    case CarType::Mercedes_GLA:
        return {-0.4f, -0.15f, -0.25f};
    case CarType::Hummer_H3:
        return {0.6f, 0.3f, 0};
    case CarType::Audi:
        return {-0.4f, -0.25f, -0.25f};
    case CarType::Police_Buick:
        return {-0.33f, -0.22f, -0.03f};
    case CarType::Plane_Cessna:
        return {-0.15f, 0.2f, -0.15f};
    case CarType::Shelby_Cobra:
        return {0.02f, -0.4f, 0};
    case CarType::Bike_Choper:
        return {-0.17f, -1.1f, 0};
    case CarType::Abrams_M1:
        return {-0.21f, -0.58f, 0.66f};
    default:
        return {0, 0, 0};
    }
}

std::vector<MoveRearManager::StretchButton> MoveRearManager::StretchButtons(CarType type, std::int32_t stage) {
    using R = RecipeType;
    // Below stage 5 this vehicle has no P050 button, so P075 moves up to position 0 and P100 to 1.
    // From stage 5 it falls through to the default three.
    if (type == CarType::Cadillac_Escalade && stage < 5) return {{0, R::P075_Default, 5}, {1, R::P100_Default, 6}};
    // The three-button lists offer the same recipes in the same positions; only the icon numbers
    // differ.
    if (type == CarType::Mercedes_GLA || type == CarType::Audi)
        return {{0, R::P050_Default, 16}, {1, R::P075_Default, 17}, {2, R::P100_Default, 18}};
    if (type == CarType::Hummer_H3)
        return {{0, R::P050_Default, 19}, {1, R::P075_Default, 20}, {2, R::P100_Default, 21}};
    return {{0, R::P050_Default, 4}, {1, R::P075_Default, 5}, {2, R::P100_Default, 6}};
}

// LevelState must already hold the chosen car. Without one, this returns before any button is set
// up or mCanProvess is raised.
void MoveRearManager::Initialize(std::function<void()> ended_callback) {
    mEnded_Callback = std::move(ended_callback);
    LevelState* loop = LevelState::Current();
    Car* car = loop ? loop->chosenCar.Get() : nullptr;
    chosenCar = car;
    Platform::LogInfo("ChosenCar={0} {1}", car ? car->Owner().Name() : std::string("null"), Owner().Name());
    if (!car) {
        Platform::LogError("MoveRearManager.Initialize: no chosen car");
        return;
    }

    // Either animator may be null; the cinematic then skips that part's movement.
    mLimoAnimator = car->carBack ? car->carBack->Get<Platform::Animator>() : nullptr;
    if (car->carHeadParts) mHeadPartsAnimator = car->carHeadParts->Get<Platform::Animator>();

    // The offset is relative to where the parent stands, so running this twice would add it twice.
    if (mCutterObj)
        if (Platform::SceneObject* parent = mCutterObj->Parent()) parent->Place().Translate(CutterOffset(car->type()));

    InGameUIManager* hud = InGameUIManager::Inst();
    if (hud) {
        hud->SetScrollViewActive(true);
        hud->ResetScrollView();
        hud->SetScrollViewScrolling(false);
        const UserData* profile = UserManager::Current();
        for (const StretchButton& b : StretchButtons(car->type(), profile ? profile->Stage() : 1))
            SetupButton(b.index, b.recipe, b.sprite);
    }
    // Raised last, because no cut can start until it is true.
    mCanProvess = true;
}

// Gives 0 for a length already unlocked, whatever the catalogue cost. An unknown car or recipe
// gives the largest int32, so a click ends in the not-enough-money hint rather than a free cut.
std::int32_t MoveRearManager::GetUnlockStretchPrice(CarType carType, RecipeType recipeType) const {
    const UserData* profile = UserManager::Current();
    if (profile && profile->IsUnlocked(CarPartPair(carType, LimoRecipe::ToPartType(recipeType)))) return 0;
    LevelState* loop = LevelState::Current();
    const Car* car = loop ? loop->GetCar(carType) : nullptr;
    if (!car) {
        Platform::LogError("MoveRearManager: no catalogue entry for {0}", carType);
        return std::numeric_limits<std::int32_t>::max();
    }
    switch (recipeType) {
    case RecipeType::P100_Default:
        return car->costToStretchP100();
    case RecipeType::P075_Default:
        return car->costToStretchP075();
    case RecipeType::P050_Default:
        return car->costToStretchP050();
    default:
        return std::numeric_limits<std::int32_t>::max();
    }
}

// Initialize calls this only after finding the HUD, so the instance is used here without a null
// test.
void MoveRearManager::SetupButton(std::int32_t index, RecipeType recipeType, std::int32_t sprite) {
    InGameUIManager* hud = InGameUIManager::Inst();
    hud->SetButtonActive(index, true);
    hud->SetupScrollViewButton(
        index, UIUtil::GetPartsSprite(sprite), [this, recipeType, index] { OnClickCallback(recipeType, index); },
        nullptr);
    const std::int32_t price = chosenCar ? GetUnlockStretchPrice(chosenCar->type(), recipeType) : 0;
    // With a price of 500 and 300 coins held, the button shows $500 and the store mark but no bang
    // mark; from 500 coins on, the bang mark appears too.
    if (price > 0) {
        hud->SetButtonText(index, Platform::Format("${0}", price));
        hud->SetStoreButtonActive(index, true);
        hud->SetBangButtonActive(index, HeldMoney() >= price);
    } else if (price < 0) {
        hud->SetVideoButtonActive(index, true);
        hud->SetBangButtonActive(index, true);
    } else {
        hud->SetButtonText(index, "");
        hud->SetBangButtonActive(index, false);
    }
}

void MoveRearManager::OnClickCallback(RecipeType rType, std::int32_t index) {
    InGameUIManager* hud = InGameUIManager::Inst();
    float seconds = 1.2f;
    // Worked out again on each click, so a length unlocked since the button was set up now costs
    // 0.
    const std::int32_t price = chosenCar ? GetUnlockStretchPrice(chosenCar->type(), rType) : 0;
    // An ad price such as -1 passes, since a balance of 0 is not below it.
    if (HeldMoney() < price) {
        hud->NotEnoughMoney(index, true);
        return;
    }
    // Drops clicks made during the wait in UnlockAndMoveRear or after MoveRear has begun.
    if (!mCanProvess || CompleteUnlockAnimation) return;
    if (price >= 0) {
        // A bought length waits the same 1.2 seconds that its unlock animation is given; a free or
        // owned one has no animation and waits 0.
        if (price > 0)
            hud->UnlockAnimation(index, 1.2f);
        else
            seconds = 0;
        StartRoutine(UnlockAndMoveRear(rType, price, seconds));
        return;
    }
    AdManager* ads = AdManager::Inst();
    if (!ads || !ads->CanShowRewardAd()) return;
    // The ad can end after this object is gone, so the callback keeps a handle and tests it before
    // use.
    Platform::Handle<MoveRearManager> self(this);
    ads->ShowRewardAd([self, rType, index, price] {
        MoveRearManager* me = self.Get();
        if (!me) return;
        if (AnalyticsEventManager* analytics = AnalyticsEventManager::Inst())
            analytics->SendEventRewardAdComplete(AnalyticsEventManager::RewardAdType::Unlock);
        if (InGameUIManager* ui = InGameUIManager::Inst()) ui->UnlockAnimation(index, 1.2f);
        me->StartRoutine(me->UnlockAndMoveRear(rType, price, 1.2f));
    });
}

Platform::Routine MoveRearManager::UnlockAndMoveRear(RecipeType rType, std::int32_t price, float seconds) {
    UserData* profile = UserManager::Current();
    if (chosenCar && profile) {
        const CarPartPair pair(chosenCar->type(), LimoRecipe::ToPartType(rType));
        // Testing again here keeps an owned length from being counted or charged a second time.
        if (!profile->IsUnlocked(pair)) {
            // A negative price is a length watched for.
            if (price < 0)
                profile->AddUnlockCountWAd();
            else
                profile->AddUnlockCountWCoin();
            // An ad unlock passes no price at all, while a free length passes a real amount of 0.
            Purchase::UnlockPart(*profile, pair, price < 0 ? std::nullopt : std::optional<std::int32_t>(price));
        }
    }
    // Covers just the wait. Nothing suspends between clearing it and MoveRear lowering
    // mCanProvess, so no click slips in between.
    CompleteUnlockAnimation = true;
    co_await Platform::WaitSeconds{seconds};
    CompleteUnlockAnimation = false;
    // Must precede MoveRear: the cinematic picks its clips by this value, and PlacePartsManager
    // later fetches the recipe with it.
    if (LevelState* loop = LevelState::Current()) loop->chosenRecipeType = rType;
    MoveRear();
}

void MoveRearManager::MoveRear() {
    mCanProvess = false;
    StartRoutine(MoveRearManager::Inst()->MoveRearProcess());
    if (InGameUIManager* hud = InGameUIManager::Inst()) {
        hud->SetScrollViewActive(false);
        hud->SetFreeMoneyButtonActive(false);
    }
}

// Each stage waits on an animator's normalized time, where 1.0 is one full pass of the clip.
Platform::Routine MoveRearManager::MoveRearProcess() {
    if (mCutterObj) mCutterObj->SetActive(true);
    if (mLimoAnimator) mLimoAnimator->SetEnabled(true);
    if (mCutterAnimator) mCutterAnimator->SetEnabled(true);
    if (mSparkEffect) mSparkEffect->Stop();
    PlayFromStart(mCameraAnimator, CAMERA_APPROACH_ANIM);

    co_await Platform::WaitUntil{[this] { return NormalizedTime(mCameraAnimator) >= 1.0f; }, true};

    PlayFromStart(mCutterAnimator, CUTTER_ANIM);
    // Lets the animator enter the new state; otherwise the wait below could read the previous
    // state's finished time and end at once.
    co_await Platform::NextFrame{};

    if (mSparkEffect) mSparkEffect->Play();
    PlaySound("Saw");
    co_await Platform::WaitUntil{[this] { return NormalizedTime(mCutterAnimator) >= 1.0f; }, true};

    if (mSparkEffect) mSparkEffect->Stop();
    StopSound("Saw");
    LevelState* loop = LevelState::Current();
    const RecipeType recipe = loop ? loop->chosenRecipeType : RecipeType::P100_Default;
    const CarType type = chosenCar ? chosenCar->type() : CarType::None;
    const bool plane = type == CarType::Plane_Cessna;
    std::int32_t leave = plane ? CAMERA_LEAVE_LOW_ANIM : CAMERA_LEAVE_ANIM;
    std::int32_t recede = LIMO_REAR_RECEDE;
    std::int32_t pan = plane ? CAMERA_START_POS_LOW_ANIM : CAMERA_START_POS_ANIM;
    // P075 changes only the rear's clip and shares the cameras of P100. P050 also changes the
    // cameras, except that the plane keeps its low leave clip and takes the short low pan.
    if (recipe == RecipeType::P075_Default) {
        recede = LIMO_REAR_RECEDE_075;
    } else if (recipe == RecipeType::P050_Default) {
        recede = LIMO_REAR_RECEDE_050;
        leave = plane ? CAMERA_LEAVE_LOW_ANIM : CAMERA_LEAVE_SHORT_ANIM;
        pan = plane ? CAMERA_START_POS_SHORT_LOW_ANIM : CAMERA_START_POS_SHORT_ANIM;
    }
    PlayFromStart(mCameraAnimator, leave);
    PlayFromStart(mLimoAnimator, recede);
    PlaySound("Stretch");
    if (mHeadPartsAnimator) mHeadPartsAnimator->Play("Up");

    // For the two shorter lengths this vehicle is also slid to local x 0, ending about 2 seconds
    // after the pull starts (1.25 + 0.75). The car is tested again because it may have gone during
    // the wait.
    if (type == CarType::Hummer_H3 && recipe != RecipeType::P100_Default) {
        co_await Platform::WaitSeconds{1.25f};
        if (chosenCar) Platform::TweenLocalX(chosenCar->Owner().Place(), 0.0f, 0.75f);
    }

    co_await Platform::NextFrame{};
    co_await Platform::WaitUntil{[this] { return NormalizedTime(mCameraAnimator) >= 1.0f; }, true};

    if (mCutterObj) mCutterObj->SetActive(false);
    PlayFromStart(mCameraAnimator, pan);

    co_await Platform::NextFrame{};
    // Hands over after 4% of the pan. The frame skipped before matters here, as the leave clip's
    // time of 1.0 would already satisfy this test.
    co_await Platform::WaitUntil{[this] { return NormalizedTime(mCameraAnimator) >= 0.04f; }, true};

    if (mEnded_Callback) mEnded_Callback();
}

// Reverses the "Up" clip of the cinematic; does nothing if Initialize found no head-parts
// animator.
void MoveRearManager::MoveBackHead() {
    if (mHeadPartsAnimator) mHeadPartsAnimator->Play("Down");
}

VELMORA_REGISTER(MoveRearManager)

} // namespace Orin::Velmora
