/*
 * Plays the sale of one car in a reduced level and checks the offers, the haggle, the best offer
 * behind a video and the money credited. Open seeds a new world, sets the tuning, installs the
 * services, gives the flow a car and section scores, and starts the sale. Tests then press the
 * panel's buttons through their click events, wait out slides or videos and compare the panel's
 * texts with the selling manager's values. Prices are drawn, so many tests repeat over several
 * seeds and check ranges and multiples of 50 instead of one number.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/build/Car.h"
#include "game/economy/SellingManager.h"
#include "game/flow/Data.h"
#include "game/flow/UserManager.h"
#include "game/hud/InGameUIManager.h"
#include "game/hud/UIResultController.h"
#include "game/level/GameLoopManager.h"
#include "kit/OrinButton.h"
#include "platform/core/Format.h"
#include "platform/sdk/LocalAdService.h"
#include "platform/sdk/Services.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestServices.h"
#include "tests/harness/TestWorld.h"

using namespace Orin::Velmora;
using Orin::Data;

namespace {

// A level reduced to the sale: the flow (inert: it only holds the results), the profile, the ad gateway and
// the HUD with its offer panel. Slot 0 waits left of centre, so the first buyer shows on slot 1.
const char* kSale = R"({"objects": [
  {"name": "Users", "components": [{"type": "UserManager"}]},
  {"name": "Ads", "components": [{"type": "AdManager"}, {"type": "AdMediationManager"}]},
  {"name": "Analytics", "components": [{"type": "AnalyticsEventManager"}]},
  {"name": "Flow", "components": [{"type": "GameLoopManager", "enabled": false}]},
  {"name": "Sale", "components": [{"type": "SellingManager"}]},
  {"name": "Limo", "id": 90, "components": [{"type": "Car", "salePriceForP050": 400, "salePriceForP075": 700,
                                             "salePriceForP100": 1000}]},
  {"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}, {"type": "InGameUIManager", "mResult": 10, "mMoney": 30}], "children": [
    {"name": "Money", "id": 30, "rect": {}, "components": [{"type": "UIMoneyController", "mRectTran": 30, "mText": 31}],
     "children": [{"name": "Amount", "id": 31, "rect": {}, "components": [{"type": "Text"}]}]},
    {"name": "Result", "id": 10, "rect": {}, "components": [{"type": "UIResultController", "mTitle": 11, "mValue": 12,
       "mNextOfferButtonText": 13, "mImages": [14, 15], "mAcceptButton": 16, "mHaggleButton": 17,
       "mNextOfferButton": 18, "mHaggleVideoImage": 19, "mNextOfferVideoImage": 20}],
     "children": [
      {"name": "Title", "id": 11, "rect": {}, "components": [{"type": "Text"}]},
      {"name": "Value", "id": 12, "rect": {}, "components": [{"type": "Text"}]},
      {"name": "Slot0", "id": 14, "rect": {"anchoredPosition": [-600, 0]}, "components": [{"type": "Image"}]},
      {"name": "Slot1", "id": 15, "rect": {}, "components": [{"type": "Image"}]},
      {"name": "Accept", "id": 16, "rect": {}, "components": [{"type": "Image"}, {"type": "OrinButton"}]},
      {"name": "Haggle", "id": 17, "rect": {}, "components": [{"type": "Image"}, {"type": "OrinButton"}],
       "children": [{"name": "Video", "id": 19, "rect": {}, "components": [{"type": "Image"}]}]},
      {"name": "Next", "id": 18, "rect": {}, "components": [{"type": "Image"}, {"type": "OrinButton"}],
       "children": [{"name": "Caption", "id": 13, "rect": {}, "components": [{"type": "Text"}]},
                    {"name": "Video", "id": 20, "rect": {}, "components": [{"type": "Image"}]}]}]}]}
]})";

// Tests fill this by position, as in Tuning{3, 0, 0} or Tuning{100}, so the order of the fields
// matters.
struct Tuning {
    std::int32_t maxOffers = 3;
    /// The first offers' range; the record's own by default.
    float minPrice = -0.15f;
    float maxPrice = 0.15f;
};

void UseTuning(const Tuning& tuning) {
    // Starting from a new Data means that nothing from the tuning of an earlier Open remains.
    Data data;
    // Has to be a reference: the record is copied into the override at the end, and changes to a
    // local copy would be lost.
    auto& d = data._LevelDesigns;
    d.maximumNextOfferCount = tuning.maxOffers;
    d.minimumPriceRatio = tuning.minPrice;
    d.maximumPriceRatio = tuning.maxPrice;
    d.sellTitlesBest = {"Wonderful!", "I love it"};
    d.sellTitlesMid = {"Not bad"};
    d.sellTitlesPoor = {"Hmm..."};
    Data::Override(std::make_shared<const Data>(data));
}

struct Sale : ::testing::Test {
    std::unique_ptr<Testing::TestWorld> t;
    std::optional<Testing::ScratchDir> scratch;
    std::filesystem::path dir;
    // Borrowed from the services of the current world and fetched again by Open, so it must not be
    // used once that world is reset.
    Platform::LocalAdService* ads = nullptr;

    /// Opens the level with the sale panel ready; `stars` are produced by the section scores.
    void Open(std::uint64_t seed, std::int32_t stars, Tuning tuning = {}) {
        TearDown();
        // The seed goes into the world's options; tests vary it to sample different draws of
        // prices and buyers.
        t = std::make_unique<Testing::TestWorld>(Testing::QuietOptions(seed));
        UseTuning(tuning);
        dir = scratch.emplace() / "data";
        Testing::InstallServices(t->world, dir, Testing::QuickAdSettings());
        ads = Platform::Services::Of(t->world).LocalAds();
        ASSERT_TRUE(t->LoadScene("Sale", kSale));
        t->Step(10);
        GameLoopManager* flow = GameLoopManager::Inst();
        flow->SetChosenCar(t->FindComponent<Car>("Limo"));
        // With this recipe type the sale works from the car's price of 1000, the basis of the
        // ranges expected below.
        flow->chosenRecipeType = RecipeType::P100_Default;
        // Section scores that give exactly the wanted stars (three sections, no paint).
        const float score[] = {0.0f, 0.05f, 0.5f, 1.0f};
        // The array is indexed by the wanted stars: 2 gives 0.5 in all three sections. `stars` has
        // to lie between 0 and 3.
        for (std::int32_t s = 0; s < 3; ++s) flow->SetPlaceSectionScore(s, score[stars]);
        flow->StartSelling(); // the flow's own way to the sale: stars, then Setup(false, none) after the pan
        // Initialised before the wait, because the sale reaches the panel during those 1.5
        // seconds.
        Panel()->Initialize();
        t->StepSeconds(1.5f);
        // The price ranges depend on the stars, so a wrong count stops here instead of showing up
        // as an odd price.
        ASSERT_EQ(flow->starScore(), stars);
    }
    void TearDown() override {
        // The world goes before the directory, since its services were given a path inside it.
        t.reset();
        scratch.reset();
    }

    SellingManager* Selling() { return SellingManager::Inst(); }
    UIResultController* Panel() { return t->FindComponent<UIResultController>("Hud/Result"); }
    Orin::OrinButton* Button(const char* name) {
        return t->FindComponent<Orin::OrinButton>(std::string("Hud/Result/") + name);
    }
    std::string Text(const char* path) {
        return t->FindComponent<Platform::Text>(std::string("Hud/Result/") + path)->text;
    }
    bool Shown(const char* path) { return t->Find(std::string("Hud/Result/") + path)->ActiveSelf(); }
    // Invokes the click event itself, so pointer input and hit testing play no part.
    void Press(const char* name) { Button(name)->onClick.Invoke(); }
    /// Presses next and waits out the slide.
    void Next() {
        Press("Next");
        // Has to outlast the slide, because the panel ignores a press made during it and loops of
        // Next would lose offers.
        t->StepSeconds(0.6f);
    }
    /// Waits until the video on screen has paid out and closes it.
    void WatchVideo() {
        t->StepSeconds(2.5f);
        ads->CloseAd();
        t->StepSeconds(0.5f);
    }
    std::int32_t Money() { return UserManager::Inst()->UserData().Money(); }
};

TEST_F(Sale, FirstOffersFollowTheStarsInStepsOfFifty) {
    struct Case {
        std::int32_t stars, low, high;
    };
    // Three stars keep the full 1000, and the default ratios of -0.15 and 0.15 give 850 to 1150.
    // Two stars must land lower, from 600 to 850.
    for (const Case c : {Case{3, 850, 1150}, Case{2, 600, 850}}) {
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            Open(seed, c.stars);
            const std::int32_t price = Selling()->BasePrice();
            EXPECT_GE(price, c.low) << "stars " << c.stars << " seed " << seed;
            EXPECT_LE(price, c.high) << "stars " << c.stars << " seed " << seed;
            EXPECT_EQ(price % 50, 0) << price;
            EXPECT_EQ(Text("Value"), Platform::Format("${0}", price));
            // The logged original price stays 1000 for two stars as well, although the offer
            // itself is lower.
            EXPECT_TRUE(t->Logged("orig_price=1000"));
        }
    }
}

TEST_F(Sale, TheBestOfferIsTwelveOrTwelveHundredFifty) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        Open(seed, 3);
        // With a limit of three, two plain offers come first and the third is the best one,
        // reached through a video.
        Next();
        Next();
        EXPECT_EQ(Text("Next/Caption"), "Best\nOffer");
        EXPECT_TRUE(t->FindComponent<Platform::Image>("Hud/Result/Next/Video")->Enabled());
        // Press and not Next, because this offer arrives only after the video has been watched.
        Press("Next");
        WatchVideo();
        EXPECT_EQ(Selling()->OfferCount(), 3);
        const std::int32_t best = Selling()->BasePrice();
        EXPECT_TRUE(best == 1200 || best == 1250) << best << " seed " << seed;
        EXPECT_FALSE(Shown("Next")) << "the best offer is the last";
    }
}

TEST_F(Sale, AHaggleOnOneThousandCountsUpToElevenToThirteenHundred) {
    std::set<std::int32_t> seen;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        Open(seed, 3, Tuning{3, 0, 0}); // a first offer of exactly 1000
        // The expected haggle range and the start of the count both rest on this exact price.
        ASSERT_EQ(Selling()->BasePrice(), 1000);
        Press("Haggle");
        std::vector<std::string> shown;
        // CloseAd is not called here: the haggle has to take effect, and its count has to finish,
        // within these 150 frames.
        for (int frame = 0; frame < 150; ++frame) {
            t->Step();
            // Texts are collected only once the haggle counts, so the plain offer shown during the
            // video stays out of the list.
            if (Selling()->IsHaggled()) shown.push_back(Text("Value"));
        }
        ASSERT_TRUE(Selling()->IsHaggled()) << "seed " << seed;
        const std::int32_t haggled = Selling()->HaggledPrice();
        seen.insert(haggled);
        EXPECT_GE(haggled, 1100);
        EXPECT_LE(haggled, 1300);
        EXPECT_EQ(haggled % 50, 0);
        EXPECT_FALSE(Shown("Haggle"));
        // The count: from 1000 upwards, never down, ending on the haggled price.
        std::int32_t last = 1000;
        std::size_t between = 0;
        for (const std::string& text : shown) {
            // Drops the leading dollar sign before parsing.
            const std::int32_t v = std::stoi(text.substr(1));
            EXPECT_GE(v, last) << text;
            // Counts the frames that show a value strictly between both prices; a jump straight to
            // the result would leave this at 0.
            if (v > 1000 && v < haggled) ++between;
            last = v;
        }
        EXPECT_EQ(last, haggled);
        EXPECT_GT(between, 10u) << "the price is counted, not jumped";
    }
    // Multiples of 50 from 1100 to 1300 allow five results, so ten seeds that all gave the same
    // one would point to a fixed haggle.
    EXPECT_GT(seen.size(), 1u) << "the haggle is drawn";
}

TEST_F(Sale, TheNextOfferDiscardsTheHaggleAndAcceptCreditsIt) {
    struct Case {
        bool next;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        Open(5, 3);
        Press("Haggle");
        WatchVideo();
        ASSERT_TRUE(Selling()->IsHaggled());
        // Saved now, because the next offer discards the haggle.
        const std::int32_t haggled = Selling()->HaggledPrice();
        if (c.next) {
            Next();
            EXPECT_FALSE(Selling()->IsHaggled());
            // Haggling hides this button, and a new offer has to bring it back.
            EXPECT_TRUE(Shown("Haggle"));
        }
        // Read before Accept is pressed: the new offer's own price in one case, the haggled price
        // in the other.
        const std::int32_t expected = c.next ? Selling()->BasePrice() : haggled;
        const std::int32_t before = Money();
        Press("Accept");
        EXPECT_EQ(GameLoopManager::Inst()->earnedMoney, expected);
        EXPECT_EQ(Money(), before + expected);
        EXPECT_FALSE(t->Find("Hud/Result")->ActiveSelf());
    }
}

TEST_F(Sale, TwoOffersInARowNeverShowTheSameBuyer) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        // The limit of 100 lies well above the 40 presses, so the best offer and its video never
        // come into play.
        Open(seed, 3, Tuning{100});
        std::int32_t last = Selling()->CurrentSpriteID();
        for (int i = 0; i < 40; ++i) {
            Next();
            const std::int32_t now = Selling()->CurrentSpriteID();
            EXPECT_NE(now, last);
            EXPECT_GE(now, 1);
            EXPECT_LE(now, 32);
            last = now;
        }
    }
}

TEST_F(Sale, WithOneNextOfferTheFirstIsAlreadyTheBestOffersDoor) {
    Open(2, 3, Tuning{1});
    EXPECT_EQ(Text("Next/Caption"), "Best\nOffer");
    EXPECT_TRUE(t->FindComponent<Platform::Image>("Hud/Result/Next/Video")->Enabled());
    // The first offer is still an ordinary one within 850 to 1150; only the button already leads
    // to the best offer.
    const std::int32_t first = Selling()->BasePrice();
    EXPECT_GE(first, 850);
    EXPECT_LE(first, 1150);
    Press("Next");
    WatchVideo();
    const std::int32_t best = Selling()->BasePrice();
    EXPECT_TRUE(best == 1200 || best == 1250) << best;
}

TEST_F(Sale, WithoutAVideoTheBestOfferButtonStaysButIsSpent) {
    Open(4, 3);
    Next();
    Next();
    // Set before the loaded video is used up, so that no new one can be loaded in its place.
    ads->Settings().fillRate = 0;
    // Use up the loaded video elsewhere so that none is ready.
    AdManager::Inst()->ShowRewardAd([] {});
    ads->CloseAd();
    t->StepSeconds(1);
    // The rest of the test means something only if no video is ready, so this is asserted and not
    // merely expected.
    ASSERT_FALSE(AdManager::Inst()->CanShowRewardAd());
    const std::int32_t offer = Selling()->BasePrice();
    // The button now stands for the best offer. Pressing it without a video uses up the chance,
    // and repeated presses leave the price alone.
    for (int i = 0; i < 3; ++i) Next();
    EXPECT_GE(Selling()->OfferCount(), 3);
    EXPECT_TRUE(Shown("Next"));
    EXPECT_EQ(Selling()->BasePrice(), offer);

    // A video arriving later does not revive the button.
    ads->Settings().fillRate = 1;
    // Leaves time for a new video to load before the button is tried again.
    t->StepSeconds(3);
    Next();
    EXPECT_EQ(Selling()->BasePrice(), offer);
}

TEST_F(Sale, PanelPlacesTheBuyerByTheSlotsAndIgnoresPressesDuringASlide) {
    Open(7, 3);
    auto x = [&](const char* slot) { return t->Find(std::string("Hud/Result/") + slot)->Place().LocalPosition().x; };
    // Start: slot 0 moved to wait at the right, slot 1 on show.
    EXPECT_FLOAT_EQ(x("Slot0"), 600);
    EXPECT_FLOAT_EQ(x("Slot1"), 0);
    Press("Next");
    EXPECT_FALSE(Panel()->CanExecute());
    // Read after the first press, so that press is already included and only the second one is
    // tested.
    const std::int32_t count = Selling()->OfferCount();
    Press("Next");
    EXPECT_EQ(Selling()->OfferCount(), count) << "a press during the slide does not count";
    t->StepSeconds(0.6f);
    EXPECT_TRUE(Panel()->CanExecute());
    // The two slots have swapped places: the waiting one is on show, and the other is parked at
    // 600 for the following offer.
    EXPECT_FLOAT_EQ(x("Slot0"), 0);
    EXPECT_FLOAT_EQ(x("Slot1"), 600);
}

} // namespace
