// The sale of the finished limousine: buyers make offers, one haggle per offer and the last offer behind
// a rewarded video; accepting credits the price and completes the level.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kit/SceneSingleton.h"

namespace Orin::Velmora {

class SellingManager : public Orin::SceneSingleton<SellingManager> {
    VELMORA_COMPONENT(SellingManager, Orin::SceneSingleton<SellingManager>)
public:
    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("mBasePrice", mBasePrice);
        v("mHaggledPrice", mHaggledPrice);
        v("mIsHaggled", mIsHaggled);
        v("mOfferCount", mOfferCount);
        v("mCurrentSpriteID", mCurrentSpriteID);
    }

    /// Opens the sale (`is_add_offer_count` false) or shows the next offer of the same sale (true).
    void Setup(bool is_add_offer_count, std::function<void()> ended_callback);

    // Read by tests and the bot.
    std::int32_t BasePrice() const { return mBasePrice; }
    std::int32_t HaggledPrice() const { return mHaggledPrice; }
    bool IsHaggled() const { return mIsHaggled; }
    std::int32_t OfferCount() const { return mOfferCount; }
    std::int32_t CurrentSpriteID() const { return mCurrentSpriteID; }

protected:
    void OnSingletonAwake() override {}

private:
    std::int32_t GetOriginalSalePrice();
    std::int32_t GetSalePriceByQuality(std::int32_t base_price);
    static std::int32_t RoundPrice(std::int32_t price);
    std::string GetSellTitle();

    void OnAcceptCallback();
    void OnHaggleCallback();
    void OnNextOfferCallback();
    /// The best offer, once its video has been watched.
    void ShowBestOffer();

    std::function<void()> mEnded_Callback;
    std::int32_t mBasePrice = 0;
    std::int32_t mHaggledPrice = 0;
    bool mIsHaggled = false;
    std::int32_t mOfferCount = 0;
    std::int32_t mCurrentSpriteID = -1;
};

} // namespace Orin::Velmora
