/*
 * Fills the vehicle selector and turns a click into an unlocked, prepared car. Initialize stores
 * the end callback and sets up a button per LAYOUT row. SetupButton and OnClickCarCallback both
 * ask GetUnlockCarPrice, so the price shown and the price used come from one rule. An accepted
 * click starts UnlockAndSetChosenCar, which unlocks, waits, shows the car, records it in
 * LevelState and then calls the callback.
 */
#include "game/build/ChooseCarManager.h"

#include <limits>
#include <type_traits>

#include "game/build/Car.h"
#include "game/build/CarList.h"
#include "game/build/MoveRearManager.h"
#include "game/flow/LevelState.h"
#include "game/flow/UserManager.h"
#include "game/hud/InGameUIManager.h"
#include "game/hud/Purchase.h"
#include "game/hud/UIUtil.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "services/AnalyticsEventManager.h"

namespace Orin::Velmora {

namespace {

std::int32_t HeldMoney() {
    const UserData* profile = UserManager::Current();
    // Without a profile the player counts as having no money, so priced vehicles are refused while
    // those with price 0 still pass.
    return profile ? profile->Money() : 0;
}

} // namespace

void ChooseCarManager::Fields(Platform::FieldVisitor& v) {
    SceneSingleton::Fields(v);
    v("carFolder", carFolder);
}

void ChooseCarManager::OnStart() {
    if (!carFolder) {
        Platform::LogError("ChooseCarManager: carFolder is not set");
        return;
    }
    // All catalogue vehicles start hidden; ShowPrepared later activates the chosen one.
    for (const auto& car : carFolder->cars)
        if (car) car->Owner().SetActive(false);
}

void ChooseCarManager::Initialize(std::function<void()> ended_callback) {
    // Stored before the HUD check, so the callback is kept even when the buttons cannot be set up.
    mEnded_Callback = std::move(ended_callback);
    InGameUIManager* hud = InGameUIManager::Inst();
    if (!hud) {
        Platform::LogError("ChooseCarManager.Initialize: no HUD");
        return;
    }
    hud->SetScrollViewActive(true);
    hud->ResetScrollView();
    for (const LayoutRow& row : LAYOUT) SetupButton(row.pos, row.type, row.sprite);
    hud->SetScrollViewScrolling(true);
}

// The parameter is taken by value, so the callback is copied before Initialize moves it back into
// the same member. The scroll view is reset as well.
void ChooseCarManager::UpdateButtons() { Initialize(mEnded_Callback); }

std::int32_t ChooseCarManager::GetUnlockCarPrice(CarType carType) const {
    const UserData* profile = UserManager::Current();
    // Tested before the catalogue, so an owned vehicle costs 0 even if its entry is missing.
    if (profile && profile->IsUnlocked(CarPartPair(carType, PartType::CarBase))) return 0;
    const Car* car = carFolder ? carFolder->Find(carType) : nullptr;
    if (!car) {
        // Nothing to buy: treat it as not for sale rather than as free.
        Platform::LogError("ChooseCarManager: no catalogue entry for {0}", carType);
        return std::numeric_limits<std::int32_t>::max();
    }
    return car->costToUnlock();
}

void ChooseCarManager::SetupButton(std::int32_t pos, CarType type, std::int32_t sprite) {
    InGameUIManager* hud = InGameUIManager::Inst();
    hud->ResetScrollViewButton(pos);
    hud->SetButtonActive(pos, true);
    hud->SetupScrollViewButton(
        pos, UIUtil::GetPartsSprite(sprite), [this, type, pos] { OnClickCarCallback(type, pos); }, nullptr);
    const std::int32_t price = GetUnlockCarPrice(type);
    if (price != 0) {
        // Both not-for-sale forms show "?" and return before the affordability mark is considered.
        if (price == std::numeric_limits<std::int32_t>::max() || price < 0) {
            hud->SetButtonText(pos, "?");
            hud->SetStoreButtonActive(pos, true);
            return;
        }
        hud->SetButtonText(pos, Platform::Format("${0}", price));
        hud->SetStoreButtonActive(pos, true);
        // Holding exactly the price is enough: at a price of 500, the mark is on with 500 held and
        // off with 499.
        hud->SetBangButtonActive(pos, HeldMoney() >= price);
        return;
    }
    hud->SetButtonText(pos, "");
    hud->SetBangButtonActive(pos, false);
    if (type != CarType::Plane_Cessna && type != CarType::Bike_Choper && type != CarType::Abrams_M1) return;
    MoveRearManager* rear = MoveRearManager::Inst();
    if (!rear) return;
    // A special vehicle won but never stretched is marked as new.
    for (RecipeType r : {RecipeType::P050_Default, RecipeType::P075_Default, RecipeType::P100_Default})
        if (rear->GetUnlockStretchPrice(type, r) == 0) return;
    // Reached only when none of the three stretch prices is 0; a single 0 has already returned
    // with the mark off.
    hud->SetBangButtonActive(pos, true);
}

void ChooseCarManager::OnClickCarCallback(CarType carType, std::int32_t pos) {
    InGameUIManager* hud = InGameUIManager::Inst();
    const std::int32_t price = GetUnlockCarPrice(carType);
    // A missing catalogue entry has the largest 32-bit price and is normally refused here. A
    // negative price passes, since 0 < -1 is false, and is caught by the next check, which passes
    // false to NotEnoughMoney.
    if (HeldMoney() < price) {
        hud->NotEnoughMoney(pos, true);
        return;
    }
    if (price < 0) {
        hud->NotEnoughMoney(pos, false);
        return;
    }
    // Ignores clicks while an earlier choice is still waiting, so two unlock routines cannot
    // overlap.
    if (CompleteUnlockAnimation) return;
    float seconds = 0;
    if (price > 0) {
        hud->UnlockAnimation(pos, 1.2f);
        // Matches the length given to UnlockAnimation, so the car appears when the animation ends.
        // A price of 0 keeps the wait at zero seconds.
        seconds = 1.2f;
    }
    StartRoutine(UnlockAndSetChosenCar(carType, price, seconds));
    hud->HideLegalUI();
}

Platform::Routine ChooseCarManager::UnlockAndSetChosenCar(CarType carType, std::int32_t price, float seconds) {
    const CarPartPair pair(carType, PartType::CarBase);
    UserData* profile = UserManager::Current();
    // An owned vehicle skips the purchase, so choosing it again does not buy it twice. The unlock
    // comes before the wait, not after it.
    if (profile && !profile->IsUnlocked(pair)) {
        Purchase::UnlockPart(*profile, pair, price);
    }
    CompleteUnlockAnimation = true;
    co_await Platform::WaitSeconds{seconds};
    CompleteUnlockAnimation = false;

    // Looked up after the wait, so no car pointer is held across the suspension.
    Car* car = carFolder ? carFolder->Find(carType) : nullptr;
    if (car) {
        car->ShowPrepared();
        if (LevelState* loop = LevelState::Current()) loop->chosenCar = car;
    }
    // Called even when no car was found, so the level flow still gets control back.
    if (mEnded_Callback) mEnded_Callback();
}

VELMORA_REGISTER(ChooseCarManager)

} // namespace Orin::Velmora
