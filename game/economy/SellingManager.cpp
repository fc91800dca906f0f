/*
 * Prices a finished vehicle and runs the offer dialog around it. Setup turns the catalogue price
 * into an offer by star score, by a random ratio and by rounding, then hands the dialog three
 * callbacks that lead back into this class. Accepting credits the current price, haggling raises
 * it, and asking for another offer re-enters Setup until mOfferCount reaches the maximum, where a
 * rewarded video stands in between. mBasePrice, mHaggledPrice and mIsHaggled describe the offer on
 * show.
 */
#include "game/economy/SellingManager.h"
#include "game/flow/GameSound.h"

#include <string>
#include <utility>

#include "game/build/Car.h"
#include "game/economy/PriceMath.h"
#include "game/flow/CatalogTypes.h"
#include "game/flow/Data.h"
#include "game/flow/LevelState.h"
#include "game/flow/UserManager.h"
#include "game/hud/InGameUIManager.h"
#include "game/hud/UIUtil.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/AdManager.h"
#include "services/AnalyticsEventManager.h"

namespace Orin::Velmora {

VELMORA_REGISTER(SellingManager)

namespace {

void SendRewardComplete(AnalyticsEventManager::RewardAdType type) {
    PlaySound("Reward");
    if (AnalyticsEventManager* analytics = AnalyticsEventManager::Inst())
        analytics->SendEventRewardAdComplete(type);
    else
        Platform::LogError("SellingManager: no AnalyticsEventManager in the scene; the reward event is not sent");
}

} // namespace

void SellingManager::Setup(bool is_add_offer_count, std::function<void()> ended_callback) {
    mEnded_Callback = std::move(ended_callback);
    InGameUIManager* ui = InGameUIManager::Inst();
    if (!ui) Platform::LogError("SellingManager: no InGameUIManager in the scene; the offer is not shown");
    if (ui) ui->SetResultActive(true);

    Platform::Random& random = GetWorld().GetRandom();
    // A new buyer every offer: redraw until the portrait differs from the one on show.
    std::int32_t sprite = mCurrentSpriteID;
    // The integer range leaves out its upper end, hence the +1 that keeps the last portrait in
    // play.
    while (sprite == mCurrentSpriteID)
        sprite = random.Range(UIUtil::MIN_CHARACTER_PASS, UIUtil::MAX_CHARACTER_PASS + 1);
    mCurrentSpriteID = sprite;
    std::shared_ptr<const Platform::Sprite> portrait = UIUtil::GetCharacterSprite(mCurrentSpriteID);

    // Clears the haggle of the previous offer: accepting would otherwise pay the old mHaggledPrice
    // instead of the new base price.
    mIsHaggled = false;
    if (ui) ui->SetHaggleButtonActive(true);

    const auto& design = Data::LevelDesigns();
    const std::int32_t previous = mOfferCount;
    const std::int32_t max = design.maximumNextOfferCount;
    if (!is_add_offer_count) mOfferCount = 0;

    const std::int32_t original = GetOriginalSalePrice();
    Platform::LogInfo("orig_price={0}", original);
    const std::int32_t quality = GetSalePriceByQuality(original);
    // The range follows the count on entry: the request that reached the maximum gets the best range.
    const float r = previous < max ? random.Range(design.minimumPriceRatio, design.maximumPriceRatio)
                                   : random.Range(design.minimumBestPriceRatio, design.maximumBestPriceRatio);
    // A ratio of 0.25 on a quality price of 970 gives 1212.5, rounded up to 1213 and then down to
    // 1200.
    mBasePrice = RoundPrice(PriceMath::CeilToInt32((r + 1.0f) * static_cast<float>(quality)));

    if (ui) {
        ui->SetNextOfferButtonActive(true);
        // Tells whether the next request will be the last one: with a maximum of 3, a count of 2
        // already switches to the best-offer text and the video mark.
        const bool last = mOfferCount + 1 >= max;
        ui->SetNextOfferButtonText(last ? design.bestOfferText : design.nextOfferText);
        ui->SetNextOfferVideoImageActive(last);
    }

    const std::string title = GetSellTitle();
    if (!ui) return;
    // The dialog may hold these callbacks longer than this object lives, so they capture a handle
    // and test it.
    const Platform::Handle<SellingManager> self(this);
    ui->SetupResult(
        title, Platform::Format("${0}", mBasePrice), std::move(portrait),
        [self] {
            if (SellingManager* s = self.Get()) s->OnAcceptCallback();
        },
        [self] {
            if (SellingManager* s = self.Get()) s->OnHaggleCallback();
        },
        [self] {
            if (SellingManager* s = self.Get()) s->OnNextOfferCallback();
        });
}

std::int32_t SellingManager::GetOriginalSalePrice() {
    LevelState* loop = LevelState::Current();
    if (!loop) {
        Platform::LogError("SellingManager: no GameLoopManager in the scene; the catalogue price is 0");
        return 0;
    }
    const Car* car = loop->chosenCar.Get();
    if (!car) {
        Platform::LogError("SellingManager: no vehicle has been chosen; the catalogue price is 0");
        return 0;
    }
    // The recipe picks which of the vehicle's three sale prices applies; any other recipe sells
    // for 0.
    switch (loop->chosenRecipeType) {
    case RecipeType::P100_Default:
        return car->salePriceForP100();
    case RecipeType::P075_Default:
        return car->salePriceForP075();
    case RecipeType::P050_Default:
        return car->salePriceForP050();
    default:
        return 0;
    }
}

std::int32_t SellingManager::GetSalePriceByQuality(std::int32_t base_price) {
    const auto& design = Data::LevelDesigns();
    const LevelState* loop = LevelState::Current();
    // Without a level the score counts as 0 and takes the poor factor. Only 0, 1 and 2 are tested,
    // so any other score keeps the best factor. A factor of 0.5 on 1001 gives 500.5, cut to 500.
    const std::int32_t stars = loop ? loop->starScore() : 0;
    float factor = design.BestScorePrice;
    if (stars == 0 || stars == 1)
        factor = design.PoorScorePrice;
    else if (stars == 2)
        factor = design.MidScorePrice;
    return PriceMath::TruncToInt32(factor * static_cast<float>(base_price));
}

// Integer division drops the remainder, so a price lands on the multiple of 50 below it: 1249
// gives 1200 and 49 gives 0.
std::int32_t SellingManager::RoundPrice(std::int32_t price) { return price / 50 * 50; }

std::string SellingManager::GetSellTitle() {
    const auto& design = Data::LevelDesigns();
    const LevelState* loop = LevelState::Current();
    const std::int32_t stars = loop ? loop->starScore() : 0;
    const std::vector<std::string>* titles = &design.sellTitlesBest;
    if (stars == 0 || stars == 1)
        titles = &design.sellTitlesPoor;
    else if (stars == 2)
        titles = &design.sellTitlesMid;
    if (titles->empty()) {
        Platform::LogError("SellingManager: the remark list for {0} stars is empty; the buyer says nothing", stars);
        return {};
    }
    const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(titles->size()));
    return (*titles)[static_cast<std::size_t>(pick)];
}

void SellingManager::OnAcceptCallback() {
    UserManager* users = UserManager::Inst();
    const std::int32_t price = mIsHaggled ? mHaggledPrice : mBasePrice;
    LevelState* loop = LevelState::Current();
    if (loop) loop->earnedMoney = price;
    InGameUIManager* ui = InGameUIManager::Inst();
    PlaySound("Cash");
    if (users) {
        UserData& profile = users->UserData();
        // Read before the money is added, so the counter on screen can run from the old balance to
        // the new one.
        const std::int32_t before = profile.Money();
        profile.AddMoney(price);
        if (ui) ui->IncreaseMoney(before, profile.Money());
    } else {
        Platform::LogError("SellingManager: no UserManager in the scene; the price {0} is not credited", price);
    }
    if (ui) ui->SetResultActive(false);
    if (mEnded_Callback) mEnded_Callback();
    if (loop)
        loop->CompleteLevel();
    else
        Platform::LogError("SellingManager: no GameLoopManager in the scene; the level is not completed");
}

void SellingManager::OnHaggleCallback() {
    AdManager* ads = AdManager::Inst();
    // Leaves the offer and its button untouched when no video is ready, so the player can try
    // again.
    if (!ads || !ads->CanShowRewardAd()) return;
    const Platform::Handle<SellingManager> self(this);
    ads->ShowRewardAd([self] {
        SellingManager* s = self.Get();
        if (!s) return;
        SendRewardComplete(AnalyticsEventManager::RewardAdType::Haggle);
        const auto& design = Data::LevelDesigns();
        const float h = s->GetWorld().GetRandom().Range(design.minimumHaggleRatio, design.maximumHaggleRatio);
        // Haggling builds on the base price and goes through the same rounding: 1200 with a ratio
        // of 0.25 becomes 1500. mBasePrice stays as it was, which the value animation needs as its
        // start.
        s->mHaggledPrice = RoundPrice(PriceMath::CeilToInt32((h + 1.0f) * static_cast<float>(s->mBasePrice)));
        InGameUIManager* ui = InGameUIManager::Inst();
        if (ui) ui->PlayResultValueChange(s->mBasePrice, s->mHaggledPrice);
        s->mIsHaggled = true;
        if (ui) ui->SetHaggleButtonActive(false);
    });
}

void SellingManager::OnNextOfferCallback() {
    InGameUIManager* ui = InGameUIManager::Inst();
    // Tested before the count goes up, so a press the dialog cannot take yet does not use up an
    // offer.
    if (!ui || !ui->CanExecuteResultSetup()) return;
    ++mOfferCount;
    const std::int32_t n = mOfferCount;
    const std::int32_t max = Data::LevelDesigns().maximumNextOfferCount;
    // With a maximum of 3, the first two requests bring free offers, the third needs a video and
    // later ones end here.
    if (n >= max + 1) return;
    if (n < max) {
        Setup(true, nullptr);
        ui->ReplaceResultImage();
        return;
    }
    // The best offer: the count stays at the maximum, so without a video the button is spent.
    AdManager* ads = AdManager::Inst();
    if (!ads || !ads->CanShowRewardAd()) return;
    const Platform::Handle<SellingManager> self(this);
    ads->ShowRewardAd([self] {
        if (SellingManager* s = self.Get()) s->ShowBestOffer();
    });
}

void SellingManager::ShowBestOffer() {
    SendRewardComplete(AnalyticsEventManager::RewardAdType::BestOffer);
    Setup(true, nullptr);
    if (InGameUIManager* ui = InGameUIManager::Inst()) {
        ui->ReplaceResultImage();
        // Must follow Setup, which switches this button on again.
        ui->SetNextOfferButtonActive(false);
    }
}

} // namespace Orin::Velmora
