/*
 * Sells one garage part and shows whether it is owned. Init takes the part's index, looks up
 * ownership in the profile and picks the matching looks; each update then shows the price tag only
 * while the part is unsold and the garage manager is not moving. A press either buys the part or
 * flashes the price. Buying pays, unlocks and saves first, then swaps the looks, reports the event
 * and asks for an interstitial a second later.
 */
#include "game/economy/GarageParts.h"

#include <limits>
#include <utility>

#include "game/economy/GarageUpgradeManager.h"
#include "game/flow/Data.h"
#include "game/flow/UserManager.h"
#include "game/hud/InGameUIManager.h"
#include "game/hud/Purchase.h"
#include "kit/Billboard.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/World.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "services/AdManager.h"
#include "services/AnalyticsEventManager.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(GarageParts, [](auto& t) {
    t.Operation("OnClickToggle", &GarageParts::OnClickToggle);
    t.Operation("OnClickUnlockButton", &GarageParts::OnClickUnlockButton);
})

namespace {

constexpr Platform::Color SHORT_COLOR{1, 0, 0, 1};

// An empty or dead handle is skipped, so a part may leave any of these objects unset.
void SetShown(const Platform::Handle<Platform::SceneObject>& object, bool shown) {
    if (Platform::SceneObject* o = object.Get()) o->SetActive(shown);
}

/// An interstitial request after `seconds` of real time, whatever the time scale.
Platform::Routine RequestInterstitialLater(float seconds) {
    co_await Platform::WaitSecondsRealtime{seconds};
    // Looked up after the wait, so a manager that went away in the meantime just means no advert.
    if (AdManager* ads = AdManager::Inst()) ads->ShowInterstitialAd(nullptr);
}

} // namespace

void GarageParts::Fields(Platform::FieldVisitor& v) {
    Behaviour::Fields(v);
    v("ui", ui);
    v("looks_prev", looks_prev);
    v("looks", looks);
    v("effect", effect);
    v("priceText", priceText);
    v("enoughMoneyIcon", enoughMoneyIcon);
    v("price", price);
    v("unlocked", unlocked);
    v("index", index);
    v("showPopup", showPopup);
    v("displayName", displayName);
    v("nameText", nameText);
}

// Money equal to the price is enough: at a price of 100, 100 buys and 99 does not. Without a
// profile the answer is false.
bool GarageParts::CanBuy() const {
    const UserData* profile = UserManager::Current();
    return profile && profile->Money() >= price && !unlocked;
}

void GarageParts::WritePriceText() {
    if (Platform::Text* text = priceText.Get()) text->SetText(Platform::Format("${0}", price));
    if (Platform::Text* text = nameText.Get()) text->SetText(displayName);
}

void GarageParts::Init(std::int32_t i) {
    const UserData* profile = UserManager::Current();
    // Without a profile the part counts as not bought.
    unlocked = profile && profile->IsUnlockedGarageParts(i);
    index = i;
    SetShown(looks, unlocked);
    SetShown(looks_prev, !unlocked);
    WritePriceText();
}

void GarageParts::OnUpdate() {
    const GarageUpgradeManager* manager = GarageUpgradeManager::Inst();
    // Hides the tag of every part, bought or not, while the manager is absent, has nothing current
    // or is moving.
    if (!manager || !manager->now || manager->moving) {
        SetShown(ui, false);
        return;
    }
    SetShown(ui, !unlocked);
    if (!unlocked) SetShown(enoughMoneyIcon, CanBuy());
}

void GarageParts::OnClickToggle() {
    if (CanBuy()) {
        // A virtual call, so a derived part runs its own purchase from the same press.
        OnClickUnlockButton();
        return;
    }
    if (InGameUIManager* ui = InGameUIManager::Inst()) ui->NotEnoughMoney();
    Platform::Text* text = priceText.Get();
    if (!text) return;
    const Platform::Color original = text->color;
    // Used for each half of the flash, so a value of 0.2 takes 0.4 seconds to turn red and back.
    const float seconds = Data::LevelDesigns().moneyUIScalingTime;
    Platform::TweenEngine::Of(GetWorld())
        .NewSequence()
        .Append(Platform::TweenTextColor(*text, SHORT_COLOR, seconds))
        .Append(Platform::TweenTextColor(*text, original, seconds));
}

void GarageParts::PayAndRecord() {
    UserManager* users = UserManager::Inst();
    if (!users) {
        Platform::LogError("GarageParts on {0}: no UserManager in the scene; part {1} is not bought", Owner().Path(),
                           index);
        return;
    }
    UserData& profile = users->UserData();
    Purchase::Pay(profile, price);
    profile.UnlockGarageParts(index);
    // Saved after both the payment and the unlock, so that the stored profile holds the two
    // together.
    users->Save();
    if (GarageUpgradeManager* manager = GarageUpgradeManager::Inst()) manager->DOGauge();
}

void GarageParts::OnClickUnlockButton() {
    PayAndRecord();
    SetShown(effect, true);
    unlocked = true;
    SetShown(looks, true);
    SetShown(looks_prev, false);
    if (AnalyticsEventManager* analytics = AnalyticsEventManager::Inst()) analytics->SetdEventUnlockGarageParts(index);
    StartTask(RequestInterstitialLater(1));
}

void GarageParts::SetBillboardActive(bool active) {
    // The search includes inactive children; otherwise a billboard switched off here could not be
    // found to switch it on again.
    if (Orin::Billboard* billboard = Owner().GetInChildren<Orin::Billboard>(true)) billboard->Owner().SetActive(active);
}

} // namespace Orin::Velmora
