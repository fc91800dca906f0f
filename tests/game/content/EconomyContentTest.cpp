// The sale, the garage and the unlock gauge in the shipped level scene, played through the pointer. Pieces
// that other parts of the scene bring (profile, level flow, services, the HUD controller, a vehicle with known
// sale prices) are added when the scene does not carry them yet; a flow that the scene carries is held still
// so that the test drives the economy alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/build/Car.h"
#include "game/economy/GarageParts.h"
#include "game/economy/GaragePartsColorChange.h"
#include "game/economy/GaragePartsFolder.h"
#include "game/economy/GaragePriceTag.h"
#include "game/economy/GarageUpgradeManager.h"
#include "game/economy/SellingManager.h"
#include "game/economy/UIGarageUpgrade.h"
#include "game/economy/UIGauge.h"
#include "game/flow/Data.h"
#include "game/flow/UserManager.h"
#include "game/hud/InGameUIManager.h"
#include "game/hud/UIResultController.h"
#include "game/level/GameLoopManager.h"
#include "kit/Billboard.h"
#include "kit/OrinButton.h"
#include "platform/core/Format.h"
#include "platform/core/SceneFile.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/LocalAdService.h"
#include "platform/sdk/Services.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectPlacement.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "services/AdMediationManager.h"
#include "services/AnalyticsEventManager.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestServices.h"
#include "tests/harness/TestWorld.h"

using namespace Orin::Velmora;
using Orin::Data;
using Platform::SceneObject;

namespace {

// Paths are scene hierarchy paths. Those that end in a slash are prefixes to which a child's name
// is appended; GAUGE_VIEW names the view object itself, for the visibility check.
constexpr const char* LEVEL = "Level_00001";
constexpr const char* OFFER = "Canvas/ResultPanel/Card/";
constexpr const char* GARAGE = "Canvas/GaragePanel/";
constexpr const char* GAUGE_VIEW = "Canvas/GaugeScreen/View";
constexpr const char* GAUGE = "Canvas/GaugeScreen/View/";

// Overrides that Open lays over the shipped tuning data. Tests build it as an aggregate, so the
// order of the fields matters: Tuning{3, true} means three offers and a flat first price.
struct Tuning {
    // Written to maximumNextOfferCount in every Open, even at its default. It counts presses up to
    // and including the best offer: with 3, two presses are free and the third is the best offer;
    // with 1, the first press already is.
    std::int32_t maxOffers = 3;
    /// Both 0 gives a first offer of exactly the quality price.
    bool flatFirstOffer = false;
};

// Holds one running level at a time. Nothing is loaded in a SetUp, so a test must call Open before
// it uses a helper, and may call it repeatedly to start over with another seed, balance or set of
// bought parts.
struct EconomyLevel : ::testing::Test {
    std::unique_ptr<Testing::TestWorld> t;
    std::optional<Testing::ScratchDir> scratch;
    std::filesystem::path dir;
    // Borrowed from the world's services, not owned. Open sets it anew for each world, so a copy
    // of the pointer must not be kept across calls to Open.
    Platform::LocalAdService* ads = nullptr;

    /// Loads the level with `money`, the garage parts `bought` already in the profile, and `tuning` over the
    /// shipped tuning data.
    void Open(std::uint64_t seed, std::int32_t money = 0, const std::vector<std::int32_t>& bought = {},
              Tuning tuning = {}) {
        // Ends the world of an earlier Open first, which also runs the log check on it. Tests that
        // loop over seeds or cases therefore get each round checked, not just the last.
        TearDown();
        t = std::make_unique<Testing::TestWorld>(Testing::QuietOptions(seed));
        // A new scratch directory comes with each world, so that a profile saved in one round is
        // not read in the next. The services are installed before the scene loads.
        dir = scratch.emplace() / "data";
        Testing::InstallServices(t->world, dir, Testing::QuickAdSettings());
        ads = Platform::Services::Of(t->world).LocalAds();
        ASSERT_TRUE(t->world.Scenes().LoadBuildList());
        ASSERT_TRUE(t->world.Scenes().LoadNow(LEVEL));

        // The tuning is copied, changed and put back as an override, since the shared data is
        // const. This happens before the first step, so the sale sees the changed values from its
        // first frame.
        Data data = *Data::Inst();
        data._LevelDesigns.maximumNextOfferCount = tuning.maxOffers;
        if (tuning.flatFirstOffer) data._LevelDesigns.minimumPriceRatio = data._LevelDesigns.maximumPriceRatio = 0;
        Data::Override(std::make_shared<const Data>(data));
        AddStandIns();
        UserData& profile = UserManager::Inst()->UserData();
        // The bought parts enter the profile before the level takes its first step, so the garage
        // starts up with them, as it would with a saved profile.
        for (std::int32_t i : bought) profile.UnlockGarageParts(i);
        // Adds the difference, so the balance ends at exactly `money` whatever the profile began
        // with: a start of 200 and a wish for 300 adds 100, and a start above the wish adds a
        // negative amount.
        profile.AddMoney(money - profile.Money());
        t->Step(3);
    }
    // Runs after each test and also at the start of Open. On the first Open there is no world yet,
    // hence the null check.
    void TearDown() override {
        // The stand-in HUD lacks widgets other builders add; the economy's own pieces must all be there.
        if (t) {
            // Fails the test for an error line that mentions one of the economy's own names,
            // matched as a plain substring. Other errors are let through, so a new economy class
            // needs its name in this list to be covered.
            for (const Platform::LogLine& line : t->Logs().Lines()) {
                if (!line.error) continue;
                for (const char* own : {"SellingManager", "UIResultController", "GarageUpgradeManager", "GarageParts",
                                        "UIGarageUpgrade", "UIGauge", "GaragePriceTag", "mResult"})
                    EXPECT_EQ(line.text.find(own), std::string::npos) << line.text;
            }
        }
        // The world goes before the directory, because its services were given a path inside it.
        t.reset();
        scratch.reset();
    }

    // Returns the instance the scene already carries, or adds the component to a new object called
    // `name`. T needs a static Inst() that yields null while there is no instance.
    template <class T>
    T* Ensure(const char* name) {
        if (T* found = T::Inst()) return found;
        return t->world.CreateObject(name)->Add<T>();
    }
    // Runs after the scene is loaded, so that each Inst() check sees what the scene brought, and
    // before Open touches the profile, which needs the UserManager ensured here.
    void AddStandIns() {
        SceneObject* canvas = t->Find("Canvas");
        if (!canvas->Get<Platform::Canvas>()) canvas->Add<Platform::Canvas>();
        Ensure<UserManager>("TestUsers");
        SceneObject* services = t->world.CreateObject("TestServices");
        if (!AdManager::Inst()) {
            services->Add<AdManager>();
            services->Add<Orin::AdMediationManager>();
        }
        Ensure<Orin::AnalyticsEventManager>("TestAnalytics");
        // Disabled whether it came from the scene or was just created. Its methods can still be
        // called directly, which is how StartSale drives it.
        Ensure<GameLoopManager>("TestFlow")->SetEnabled(false);
        if (!InGameUIManager::Inst()) {
            auto* hud = t->Find("Canvas/HUD")->Add<InGameUIManager>();
            // A HUD made here has no scene data to fill its fields, so the result panel is linked
            // by hand.
            hud->mResult = Panel();
        }
        std::string error;
        // The prices go in through the car's own field visitor, as scene data would. They are the
        // base of the numbers in the sale tests: a flat three-star offer is exactly 1000.
        auto* limo = t->world.CreateObject("TestLimo")->Add<Car>();
        ASSERT_TRUE(
            Platform::ReadJsonFields(R"({"salePriceForP050": 400, "salePriceForP075": 700, "salePriceForP100": 1000})",
                                     "TestLimo", [&](Platform::FieldVisitor& v) { limo->Fields(v); }, &error))
            << error;
        GameLoopManager::Inst()->SetChosenCar(limo);
        GameLoopManager::Inst()->chosenRecipeType = RecipeType::P100_Default;
    }

    /// A press and release on the middle of a HUD element, through the pointer.
    void TapOn(const std::string& path) {
        // Checks that the element exists and is active through all its parents first, so a tap on
        // something hidden fails here with its path rather than as a puzzling later result.
        SceneObject* o = t->Find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->ActiveInHierarchy()) << path;
        // Rebuilds the pointer's draw list, so that the tap is judged against the HUD as it is
        // now, including elements shown or hidden since the last step.
        t->world.Ensure<Platform::PointerRouter>().BuildDrawList();
        const Platform::UiRect r = o->PlaceAs<Platform::RectPlacement>()->ScreenBounds();
        // The middle is the mean of the corners: a rectangle from (100, 40) to (300, 80) is tapped
        // at (200, 60).
        t->Tap((r.min + r.max) * 0.5f);
    }
    // Active means the object and all its parents, so a child of a closed panel counts as not
    // shown. A path that does not exist fails the test and reads as not shown; a misspelt path
    // thus can't pass a check for hidden.
    bool Shown(const std::string& path) {
        SceneObject* o = t->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->ActiveInHierarchy();
    }
    // The component is used without a null check, so the path must lead to an object with a Text.
    // The object itself may be hidden.
    std::string TextOf(const std::string& path) { return t->FindComponent<Platform::Text>(path)->text; }
    std::int32_t Money() { return UserManager::Inst()->UserData().Money(); }

    // The sale.
    UIResultController* Panel() { return t->FindComponent<UIResultController>("Canvas/ResultPanel"); }
    SellingManager* Selling() { return SellingManager::Inst(); }
    /// The flow's way into the sale: stars from the section scores, the offer after the camera pan.
    void StartSale(std::int32_t stars) {
        GameLoopManager* flow = GameLoopManager::Inst();
        // Indexed by the wanted star count, so `stars` must lie in 0 to 3. All three sections get
        // the same score, for example 0.5 each for two stars, and the flow's own count is compared
        // with `stars` further down.
        const float score[] = {0.0f, 0.05f, 0.5f, 1.0f};
        for (std::int32_t s = 0; s < 3; ++s) flow->SetPlaceSectionScore(s, score[stars]);
        // The panel is initialised before the flow starts selling; the wait after that covers the
        // camera pan, so the first offer is up when this returns.
        Panel()->Initialize();
        flow->StartSelling();
        t->StepSeconds(1.5f);
        ASSERT_EQ(flow->starScore(), stars);
        ASSERT_TRUE(Shown("Canvas/ResultPanel"));
    }
    void Next() {
        TapOn(std::string(OFFER) + "NextOfferButton");
        // Long enough for the portraits to come to rest, which the buyer test relies on when it
        // looks for the slot at x = 0.
        t->StepSeconds(0.6f);
    }
    // Expects a rewarded video to be running already. The wait takes it past its payout, then it
    // is closed, and the last half second lets the HUD react to the reward.
    void WatchVideo() {
        t->StepSeconds(2.5f);
        ads->CloseAd();
        t->StepSeconds(0.5f);
    }
    /// Taps the best-offer button and watches its video through; the price then on offer.
    std::int32_t TakeBestOffer() {
        // Valid only once the button has reached its best-offer stage. Before that the press
        // brings a free offer and there is no video to watch.
        TapOn(std::string(OFFER) + "NextOfferButton");
        WatchVideo();
        return Selling()->BasePrice();
    }

    // The garage.
    GarageParts* Part(std::size_t i) { return GaragePartsFolder::Inst()->list[i].Get(); }
    // The price tag is found through the part's object name, so a tag object under PriceTags must
    // be named exactly like its part.
    std::string TagOf(std::size_t i) {
        return std::string(GARAGE) + "PriceTags/" + Part(i)->Owner().Name() + "/Board/Plate";
    }
    float Fill() { return t->FindComponent<Platform::Image>(std::string(GARAGE) + "View/Gauge")->fillAmount; }
    // Returns the number of the one rank icon shown, -1 if there is none and 99 if there are
    // several. With icons 1 and 2 both on, `shown` becomes 1 and then 99, so a comparison with a
    // real rank fails.
    int IconShown() {
        int shown = -1;
        for (int i = 0; i < 4; ++i)
            if (Shown(Platform::Format("{0}View/Rank{1}", GARAGE, Platform::EnumName(static_cast<GarageRank>(i)))))
                shown = shown == -1 ? i : 99;
        return shown;
    }
    void OpenGarage() {
        // The flow is held still, so the open button is switched on by hand. The step lets that
        // take effect before the tap, and the later wait covers the camera flight, during which
        // the view is hidden.
        UIGarageUpgrade::Inst()->SetStartButtonActive(true);
        t->Step();
        TapOn(std::string(GARAGE) + "OpenButton");
        t->StepSeconds(1.2f);
        ASSERT_TRUE(Shown(std::string(GARAGE) + "View"));
    }
};

TEST_F(EconomyLevel, TheSceneCarriesTheSaleTheGarageAndTheGauge) {
    Open(1);
    ASSERT_NE(Selling(), nullptr);
    EXPECT_FALSE(t->Find("Canvas/ResultPanel")->ActiveSelf()) << "the offer panel waits for the sale";

    // In list order. The index checked below is also the number under which the profile stores a
    // purchase, so moving a part in the list changes both its expected price and the meaning of
    // saved purchases.
    const std::int32_t prices[] = {300, 400, 500, 800, 900, 1000, 1200, 1500, 1800, 2000, 2500, 3000};
    const auto& parts = GaragePartsFolder::Inst()->list;
    ASSERT_EQ(parts.size(), std::size(prices));
    int recolours = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        GarageParts* part = parts[i].Get();
        ASSERT_NE(part, nullptr) << i;
        SCOPED_TRACE(part->Owner().Name());
        EXPECT_EQ(part->price, prices[i]);
        EXPECT_EQ(part->index, static_cast<std::int32_t>(i));
        EXPECT_EQ(TextOf(TagOf(i) + "/Price"), Platform::Format("${0}", prices[i]));
        EXPECT_NE(part->Owner().GetInChildren<Orin::Billboard>(true), nullptr);
        // A recolouring part swaps a material on its renderer. The other parts swap two objects,
        // and before the purchase the old look must be on and the new one off.
        if (auto* recolour = dynamic_cast<GaragePartsColorChange*>(part)) {
            ++recolours;
            EXPECT_NE(recolour->rend.Get(), nullptr);
        } else {
            EXPECT_TRUE(part->looks_prev->ActiveSelf());
            EXPECT_FALSE(part->looks->ActiveSelf());
        }
    }
    EXPECT_GE(recolours, 2);
    EXPECT_EQ(GarageUpgradeManager::Inst()->cameraPositions().size(), 6u);
    EXPECT_FALSE(Shown(std::string(GARAGE) + "View"));
    EXPECT_FALSE(Shown(std::string(GARAGE) + "Confirm"));

    // Every picture the gauge can show is packaged.
    UIGauge* gauge = UIGauge::Inst();
    ASSERT_NE(gauge, nullptr);
    for (const auto& list : {gauge->gaugeImageList, gauge->frameImageList}) {
        ASSERT_EQ(list.size(), 3u);
        for (const std::string& path : list) {
            // Setting each path on a plain image shows whether the picture can be loaded, without
            // having to run the gauge for each vehicle type.
            auto* probe = t->world.CreateObject("Probe")->Add<Platform::Image>();
            probe->SetSprite(path);
            EXPECT_NE(probe->GetSprite(), nullptr) << path;
        }
    }
}

TEST_F(EconomyLevel, FirstOffersFollowTheStars) {
    struct Case {
        std::int32_t stars, low, high;
    };
    for (const Case c : {Case{3, 850, 1150}, Case{2, 600, 850}}) {
        std::set<std::int32_t> seen;
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(Platform::Format("stars {0} seed {1}", c.stars, seed));
            Open(seed);
            StartSale(c.stars);
            const std::int32_t price = Selling()->BasePrice();
            seen.insert(price);
            EXPECT_GE(price, c.low);
            EXPECT_LE(price, c.high);
            EXPECT_EQ(price % 50, 0);
            EXPECT_EQ(TextOf(std::string(OFFER) + "Value"), Platform::Format("${0}", price));
            EXPECT_FALSE(TextOf(std::string(OFFER) + "Title").empty());
        }
        // Bounds alone would also accept a constant price. Eight seeds must give at least two
        // different offers.
        EXPECT_GT(seen.size(), 1u);
    }
}

TEST_F(EconomyLevel, TheBestOfferComesAfterTwoFreeOffersAndAVideo) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        Open(seed);
        StartSale(3);
        EXPECT_EQ(TextOf(std::string(OFFER) + "NextOfferButton/Text"), "Next\nOffer");
        // With the default of three next offers these two presses are free. After them the button
        // changes its label and shows the video mark, and the third press is the best offer.
        Next();
        Next();
        EXPECT_EQ(TextOf(std::string(OFFER) + "NextOfferButton/Text"), "Best\nOffer");
        EXPECT_TRUE(t->FindComponent<Platform::Image>(std::string(OFFER) + "NextOfferButton/VideoMark")->Enabled());
        const std::int32_t best = TakeBestOffer();
        // Above the 1150 that tops the range of a three-star first offer, so the best offer beats
        // any opening price.
        EXPECT_TRUE(best == 1200 || best == 1250) << best;
        EXPECT_FALSE(Shown(std::string(OFFER) + "NextOfferButton"));
    }
}

TEST_F(EconomyLevel, AHaggleOnOneThousandCountsUpOverASecond) {
    // The flat first offer fixes the base at 1000, so the haggled bounds of 1100 to 1300 below
    // stand for a raise of 10 to 30 percent.
    Open(3, 0, {}, Tuning{3, true});
    StartSale(3);
    ASSERT_EQ(Selling()->BasePrice(), 1000);
    TapOn(std::string(OFFER) + "HaggleButton");
    // Not WatchVideo, because the haggle must already be in force while the video is still open.
    // The ad is closed only after the new price has been read.
    t->StepSeconds(2.2f); // the video pays out
    ASSERT_TRUE(Selling()->IsHaggled());
    const std::int32_t haggled = Selling()->HaggledPrice();
    EXPECT_GE(haggled, 1100);
    EXPECT_LE(haggled, 1300);
    EXPECT_EQ(haggled % 50, 0);
    ads->CloseAd();
    t->Step();
    // The count started with the reward; after a second it rests on the haggled price.
    t->StepSeconds(1.0f);
    EXPECT_EQ(TextOf(std::string(OFFER) + "Value"), Platform::Format("${0}", haggled));
    EXPECT_FALSE(Shown(std::string(OFFER) + "HaggleButton"));
}

TEST_F(EconomyLevel, AHaggleHoldsForItsOfferOnly) {
    // Both rounds use the same seed and haggle first. One accepts at once and is paid the haggled
    // price; the other moves on, which must drop the haggle and offer the button again.
    for (const bool next : {true, false}) {
        SCOPED_TRACE(next ? "haggle, next offer, accept" : "haggle, accept");
        Open(5);
        StartSale(3);
        TapOn(std::string(OFFER) + "HaggleButton");
        WatchVideo();
        ASSERT_TRUE(Selling()->IsHaggled());
        const std::int32_t haggled = Selling()->HaggledPrice();
        if (next) {
            Next();
            EXPECT_FALSE(Selling()->IsHaggled());
            EXPECT_TRUE(Shown(std::string(OFFER) + "HaggleButton"));
        }
        // Read before the accept tap, while the offer is still open. After a next offer the plain
        // base price counts, not the haggled one.
        const std::int32_t expected = next ? Selling()->BasePrice() : haggled;
        TapOn(std::string(OFFER) + "AcceptButton");
        EXPECT_EQ(GameLoopManager::Inst()->earnedMoney, expected);
        // Open started the profile at 0, so the balance equals the sale price.
        EXPECT_EQ(Money(), expected);
        EXPECT_FALSE(t->Find("Canvas/ResultPanel")->ActiveSelf());
    }
}

TEST_F(EconomyLevel, NoTwoOffersInARowShowTheSameBuyer) {
    // Sixty next offers keep all thirty presses below the best-offer stage, where a press would
    // start a video instead of showing another buyer.
    Open(6, 0, {}, Tuning{60});
    StartSale(3);
    // Two portrait slots take turns, and the one resting at x = 0 is on show. The comparison is
    // exact, so it works only when the slide has ended; null means that neither slot is in place.
    auto onShow = [&] {
        for (const char* slot : {"Slot0", "Slot1"})
            if (t->Find(std::string(OFFER) + "Portraits/" + slot)->Place().LocalPosition().x == 0)
                return t->FindComponent<Platform::Image>(std::string(OFFER) + "Portraits/" + slot)->GetSprite();
        return std::shared_ptr<const Platform::Sprite>();
    };
    auto last = onShow();
    ASSERT_NE(last, nullptr);
    for (int i = 0; i < 30; ++i) {
        Next();
        auto now = onShow();
        ASSERT_NE(now, nullptr);
        // Buyers are compared by sprite name, each with the one directly before. The same buyer
        // may return later in the row.
        EXPECT_NE(now->Name(), last->Name()) << "offer " << i + 1;
        last = now;
    }
}

TEST_F(EconomyLevel, WithOneNextOfferTheFirstPressIsTheBestOffer) {
    Open(2, 0, {}, Tuning{1});
    StartSale(3);
    // One allowed next offer is the best offer, so the label and the video mark are there from the
    // first offer on.
    EXPECT_EQ(TextOf(std::string(OFFER) + "NextOfferButton/Text"), "Best\nOffer");
    EXPECT_TRUE(t->FindComponent<Platform::Image>(std::string(OFFER) + "NextOfferButton/VideoMark")->Enabled());
    const std::int32_t best = TakeBestOffer();
    EXPECT_TRUE(best == 1200 || best == 1250) << best;
}

TEST_F(EconomyLevel, WithoutAVideoTheBestOfferButtonIsInert) {
    Open(4);
    StartSale(3);
    Next();
    Next();
    // With a fill rate of 0 no new ad arrives. The one already loaded is used up by the call
    // below, whose reward does nothing, and after that no video can be shown.
    ads->Settings().fillRate = 0;
    AdManager::Inst()->ShowRewardAd([] {});
    ads->CloseAd();
    t->StepSeconds(1);
    ASSERT_FALSE(AdManager::Inst()->CanShowRewardAd());
    const std::int32_t offer = Selling()->BasePrice();
    // Presses the best-offer button while no video is available. The second press follows once ads
    // can fill again; after both, the button must still be there and the price unchanged.
    Next();
    ads->Settings().fillRate = 1;
    t->StepSeconds(3);
    Next();
    EXPECT_TRUE(Shown(std::string(OFFER) + "NextOfferButton"));
    EXPECT_EQ(Selling()->BasePrice(), offer);
}

TEST_F(EconomyLevel, TheRankWalksTheShippedSteps) {
    // requireNumList 3, 4, 5: 0–2 parts none, 3–6 gold, 7–11 black, 12 titanium.
    const GarageRank ranks[] = {GarageRank::None,    GarageRank::None,  GarageRank::None,  GarageRank::Gold,
                                GarageRank::Gold,    GarageRank::Gold,  GarageRank::Gold,  GarageRank::Black,
                                GarageRank::Black,   GarageRank::Black, GarageRank::Black, GarageRank::Black,
                                GarageRank::Titanium};
    Open(1);
    UserData& profile = UserManager::Inst()->UserData();
    for (std::int32_t count = 0; count <= 12; ++count) {
        // Unlocks one more part each round, so that `count` is the number bought: round 3 adds
        // part 2 and is the first to reach gold. The table needs 13 entries, for 0 to 12.
        if (count > 0) profile.UnlockGarageParts(count - 1);
        EXPECT_EQ(GarageUpgradeManager::Inst()->GetUnlockCount(), count);
        EXPECT_EQ(GarageUpgradeManager::Inst()->GetRank(), ranks[count]) << count << " parts";
    }
}

TEST_F(EconomyLevel, BuyingThroughTheBillboardAndTheConfirmDialog) {
    Open(1, 5000);
    OpenGarage();
    // Viewpoint 0 looks at the tool chest and the trophy case.
    constexpr std::size_t TROPHY_CASE = 8;
    // Part 8 serves as the bystander: its tag is visible from the same viewpoint as part 0, must
    // vanish behind the dialog and must return after the purchase.
    ASSERT_TRUE(Shown(TagOf(TROPHY_CASE)));
    ASSERT_TRUE(Shown(TagOf(0))) << "the price of a part not bought shows while the garage is open";
    EXPECT_TRUE(Shown(TagOf(0) + "/EnoughMoney"));
    TapOn(TagOf(0));
    ASSERT_TRUE(Shown(std::string(GARAGE) + "Confirm"));
    EXPECT_EQ(TextOf(std::string(GARAGE) + "Confirm/Window/Price"), "300");
    // The tags settle their visibility during a step, not at the tap, so one step is needed before
    // looking at them; the same holds after the purchase.
    t->Step();
    EXPECT_FALSE(Shown(TagOf(TROPHY_CASE))) << "the other billboards are hidden behind the dialog";

    TapOn(std::string(GARAGE) + "Confirm/Window/ConfirmButton");
    EXPECT_FALSE(Shown(std::string(GARAGE) + "Confirm"));
    EXPECT_TRUE(Part(0)->unlocked);
    EXPECT_TRUE(UserManager::Inst()->UserData().IsUnlockedGarageParts(0));
    // 5000 less the 300 of part 0. Balance, profile and looks are checked straight after the tap,
    // before any further step.
    EXPECT_EQ(Money(), 4700);
    EXPECT_TRUE(Part(0)->looks->ActiveSelf());
    EXPECT_FALSE(Part(0)->looks_prev->ActiveSelf());
    t->Step();
    EXPECT_FALSE(Shown(TagOf(0))) << "a bought part shows no price";
    EXPECT_TRUE(Shown(TagOf(TROPHY_CASE)));
}

TEST_F(EconomyLevel, EveryPriceTagNamesItsPartOverItsPrice) {
    Open(1, 5000);
    OpenGarage();
    const auto& parts = GaragePartsFolder::Inst()->list;
    std::set<std::string> names;
    std::set<const GarageParts*> seen;
    GarageUpgradeManager& garage = *GarageUpgradeManager::Inst();
    // Looked at as a player sees them: every viewpoint in turn, every tag it shows.
    for (std::size_t v = 0; v < garage.cameraPositions().size(); ++v) {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // Each viewpoint shows only some of the tags. A tag seen from two viewpoints is
            // checked twice but counted once, as both collections are sets.
            if (!Shown(TagOf(i))) continue;
            GarageParts* part = Part(i);
            SCOPED_TRACE(Platform::Format("viewpoint {0}, {1}", v, part->Owner().Name()));
            seen.insert(part);
            const std::string name = TextOf(TagOf(i) + "/Name");
            EXPECT_FALSE(name.empty());
            EXPECT_EQ(name, part->displayName);
            EXPECT_EQ(TextOf(TagOf(i) + "/Price"), Platform::Format("${0}", part->price))
                << "the price stays as it was";
            names.insert(name);
            const Platform::UiRect plate = t->Find(TagOf(i))->PlaceAs<Platform::RectPlacement>()->ScreenBounds();
            const Platform::UiRect top =
                t->Find(TagOf(i) + "/Name")->PlaceAs<Platform::RectPlacement>()->ScreenBounds();
            const Platform::UiRect price =
                t->Find(TagOf(i) + "/Price")->PlaceAs<Platform::RectPlacement>()->ScreenBounds();
            // Name and price must lie inside the plate, with half a unit of slack for rounding.
            // Screen y grows upwards, so the name is above the price when its lower edge is at or
            // over the price's upper edge.
            for (const Platform::UiRect& r : {top, price}) {
                EXPECT_GE(r.min.x, plate.min.x - 0.5f);
                EXPECT_LE(r.max.x, plate.max.x + 0.5f);
                EXPECT_GE(r.min.y, plate.min.y - 0.5f);
                EXPECT_LE(r.max.y, plate.max.y + 0.5f);
            }
            EXPECT_GE(top.min.y, price.max.y - 0.5f) << "the name sits over the price, clear of it";
        }
        // Moves on and waits out the flight, since the view is hidden during it. The call after
        // the last viewpoint wraps to the first and does no harm.
        garage.GoNext();
        t->StepSeconds(1.2f);
    }
    EXPECT_EQ(seen.size(), parts.size()) << "some price never shows";
    EXPECT_EQ(names.size(), parts.size()) << "two parts share a name";
}

TEST_F(EconomyLevel, EveryRankShowsAnEmblemOfItsOwn) {
    Open(1);
    OpenGarage();
    std::set<std::string> emblems;
    for (int r = 0; r < 4; ++r) {
        const auto rank = static_cast<GarageRank>(r);
        SCOPED_TRACE(Platform::EnumName(rank));
        // Sets the icon directly, so all four ranks can be seen without buying parts. The loop
        // relies on GarageRank running from 0 to 3 in the order that IconShown uses.
        UIGarageUpgrade::Inst()->SetGarageRankIcon(rank);
        EXPECT_EQ(IconShown(), r);
        const std::string path = Platform::Format("{0}View/Rank{1}", GARAGE, Platform::EnumName(rank));
        const auto sprite = t->FindComponent<Platform::Image>(path)->GetSprite();
        ASSERT_NE(sprite, nullptr) << "the emblem's picture is not packaged";
        emblems.insert(sprite->Name());
        EXPECT_FALSE(TextOf(path + "/Name").empty());
    }
    EXPECT_EQ(emblems.size(), 4u) << "two ranks show the same emblem";
}

TEST_F(EconomyLevel, EveryItemIsModelledBeforeAndAfterItsPurchase) {
    Open(1);
    for (const auto& handle : GaragePartsFolder::Inst()->list) {
        GarageParts* part = handle.Get();
        // Recolouring parts have no pair of looks to compare.
        if (dynamic_cast<GaragePartsColorChange*>(part)) continue;
        SCOPED_TRACE(part->Owner().Name());
        const std::string folder = "Mesh/Garage/" + part->Owner().Name() + "/";
        std::set<std::string> assets[2];
        int look = 0;
        // The old look comes first, so its meshes land in assets[0] and those of the new look in
        // assets[1].
        for (SceneObject* o : {part->looks_prev.Get(), part->looks.Get()}) {
            ASSERT_NE(o, nullptr);
            const auto renderers = o->GetAllInChildren<Platform::MeshRenderer>(true);
            // One piece would be a stand-in block; a modelled item has its parts in their own materials.
            EXPECT_GE(renderers.size(), 2u) << o->Name();
            for (Platform::MeshRenderer* r : renderers) {
                const std::string& asset = r->Desc().asset;
                // rfind with position 0 matches only at the start of the string, so this is a test
                // for the folder prefix.
                EXPECT_EQ(asset.rfind(folder, 0), 0u) << r->Owner().Path() << " is not one of the item's meshes";
                const auto mesh = r->GetMesh();
                ASSERT_NE(mesh, nullptr) << asset;
                EXPECT_GT(mesh->TriangleCount(), 0u) << asset;
                assets[look].insert(asset);
            }
            ++look;
        }
        // The two looks may not share a single mesh, otherwise part of the item would look the
        // same after it is bought.
        for (const std::string& asset : assets[0])
            EXPECT_EQ(assets[1].count(asset), 0u) << asset << " is the same before and after the purchase";
    }
}

TEST_F(EconomyLevel, TheConfirmDialogOpensOnlyForAPartThatCanBeBought) {
    struct Case {
        const char* what;
        std::int32_t money;
        std::vector<std::int32_t> bought;
        bool opens;
    };
    // Part 0 costs 300, so the first two cases sit on either side of the limit: exactly enough
    // money opens the dialog, one less does not.
    for (const Case& c : {Case{"affordable", 300, {}, true}, Case{"short of money", 299, {}, false},
                          Case{"already bought", 5000, {0}, false}}) {
        SCOPED_TRACE(c.what);
        Open(1, c.money, c.bought);
        OpenGarage();
        if (Shown(TagOf(0))) {
            TapOn(TagOf(0));
        } else {
            EXPECT_FALSE(c.opens) << "a part to buy shows its price";
            // A bought part has no tag to tap, so the dialog is asked for directly and must refuse
            // by itself.
            UIGarageUpgrade::Inst()->OpenConfirmScreen(Part(0));
        }
        EXPECT_EQ(Shown(std::string(GARAGE) + "Confirm"), c.opens);
        EXPECT_EQ(Money(), c.money) << "nothing is bought by opening the dialog";
    }
}

TEST_F(EconomyLevel, APurchaseThatCompletesAStepFillsTheGaugeAndKeepsTheOldIcon) {
    Open(1, 5000, {0, 1});
    OpenGarage();
    EXPECT_EQ(IconShown(), 0);
    // The first step needs three parts and two are bought, hence two thirds.
    EXPECT_NEAR(Fill(), 2.0f / 3.0f, 1e-5f);
    // Opened by a call instead of a tap, so the part's tag need not be visible from the current
    // viewpoint.
    UIGarageUpgrade::Inst()->OpenConfirmScreen(Part(2));
    TapOn(std::string(GARAGE) + "Confirm/Window/ConfirmButton");
    // Read before any time passes, as the starting point of the text's movement. When the
    // animation is over, the text must rest 50 units lower in y.
    const float y = t->Find(std::string(GARAGE) + "View/RankUpText")->Place().LocalPosition().y;
    t->StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(TextOf(std::string(GARAGE) + "View/RankUpText"), "SALE BONUS +10%");
    EXPECT_NEAR(t->Find(std::string(GARAGE) + "View/RankUpText")->Place().LocalPosition().y, y - 50, 1e-3f);
    EXPECT_EQ(IconShown(), 0) << "the old icon stays until the garage opens again";

    TapOn(std::string(GARAGE) + "View/CloseButton");
    // The camera has to finish its way back before the garage can be opened again.
    t->StepSeconds(1.2f);
    OpenGarage();
    EXPECT_EQ(IconShown(), 1);
    // Three parts are exactly the first step, so the gauge starts the next one empty.
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
}

TEST_F(EconomyLevel, AtTheHighestRankAPurchaseDrawsNoGauge) {
    // Twelve bought: eleven of the scene's parts and one entry past them.
    Open(1, 5000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20});
    OpenGarage();
    EXPECT_EQ(IconShown(), 3);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    // A marker value. It is neither the full gauge shown at this rank nor an empty one, so a tween
    // that ran would be noticed.
    UIGarageUpgrade::Inst()->SetGauge(0.3f);
    UIGarageUpgrade::Inst()->OpenConfirmScreen(Part(0));
    TapOn(std::string(GARAGE) + "Confirm/Window/ConfirmButton");
    t->StepSeconds(1.5f);
    EXPECT_TRUE(Part(0)->unlocked);
    EXPECT_FLOAT_EQ(Fill(), 0.3f) << "no gauge tween";
    EXPECT_EQ(TextOf(std::string(GARAGE) + "View/RankUpText"), "");
}

TEST_F(EconomyLevel, BoughtRecolouringPartsWearTheirNewMaterialFromTheStart) {
    // The new materials are worn by nothing in the file until bought; the scene must still carry them.
    Open(1, 0, {9, 10});
    // Returns the name of the first material the piece actually wears. The two bought pieces are
    // compared by prefix, so the names may carry an ending; the side wall is the control that must
    // keep its old material.
    auto material = [&](const char* piece) {
        return t->FindComponent<Platform::MeshRenderer>(std::string("Garage/") + piece)->SharedMaterial(0)->Name();
    };
    EXPECT_EQ(material("Floor").rfind("Tiles", 0), 0u) << material("Floor");
    EXPECT_EQ(material("BackWall").rfind("AccentPaint", 0), 0u) << material("BackWall");
    EXPECT_EQ(material("SideWall"), "StudioBackdrop") << "not bought";
}

TEST_F(EconomyLevel, ViewpointsWrapAndTheViewHidesDuringFlights) {
    Open(1);
    // Taken before the garage opens, because closing must bring the camera back to this very spot.
    const Platform::Vec3 start = Platform::Camera::Main(t->world)->Owner().Place().Position();
    OpenGarage();
    const auto& views = GarageUpgradeManager::Inst()->cameraPositions();
    auto cameraAt = [&] { return Platform::Camera::Main(t->world)->Owner().Place().Position(); };
    auto near = [](Platform::Vec3 a, Platform::Vec3 b) { return glm::length(a - b) < 1e-3f; };
    EXPECT_TRUE(near(cameraAt(), views[0]->Place().Position()));

    struct Step {
        const char* button;
        std::int32_t view;
    };
    const std::int32_t last = static_cast<std::int32_t>(views.size()) - 1;
    // Starts from viewpoint 0: left wraps to the last of the six, number 5, right wraps back to 0,
    // and right again gives 1. Both ends of the list are thus crossed.
    for (const Step s : {Step{"LeftButton", last}, Step{"RightButton", 0}, Step{"RightButton", 1}}) {
        SCOPED_TRACE(s.button);
        TapOn(std::string(GARAGE) + "View/" + s.button);
        // Looks in the middle of the flight, then waits until 1.2 seconds have passed in all, when
        // the camera has arrived and the view is back.
        t->StepSeconds(0.4f);
        EXPECT_FALSE(Shown(std::string(GARAGE) + "View")) << "hidden during the flight";
        t->StepSeconds(0.8f);
        EXPECT_EQ(GarageUpgradeManager::Inst()->currentCameraPos, s.view);
        EXPECT_TRUE(near(cameraAt(), views[static_cast<std::size_t>(s.view)]->Place().Position()));
        EXPECT_TRUE(Shown(std::string(GARAGE) + "View"));
    }

    TapOn(std::string(GARAGE) + "View/CloseButton");
    t->StepSeconds(0.4f);
    EXPECT_FALSE(Shown(std::string(GARAGE) + "View")) << "hidden while the camera returns";
    t->StepSeconds(0.8f);
    EXPECT_TRUE(near(cameraAt(), start));
    EXPECT_TRUE(Shown(std::string(GARAGE) + "OpenButton"));
}

TEST_F(EconomyLevel, OpeningTheGarageRemovesTheIntroduction) {
    Open(1);
    UIGarageUpgrade::Inst()->SetStartButtonActive(true);
    UIGarageUpgrade::Inst()->ShowBlackoutAnim();
    // Lets the blackout finish fading in. It stops at an alpha of 0.8, and the hint is on by then.
    t->StepSeconds(2.5f);
    EXPECT_TRUE(Shown(std::string(GARAGE) + "Blackout"));
    EXPECT_TRUE(Shown(std::string(GARAGE) + "Blackout/BlackoutExtra"));
    EXPECT_NEAR(t->FindComponent<Platform::Image>(std::string(GARAGE) + "Blackout")->color.a, 0.8f, 1e-4f);
    // The tap goes through the pointer, so it also shows that the open button can still be hit
    // while the blackout is up. The introduction must be gone at once, without waiting for the
    // flight.
    TapOn(std::string(GARAGE) + "OpenButton");
    EXPECT_FALSE(Shown(std::string(GARAGE) + "Blackout"));
    EXPECT_FALSE(Shown(std::string(GARAGE) + "Blackout/BlackoutExtra")) << "the hint stays over the garage";
    EXPECT_TRUE(GarageUpgradeManager::Inst()->now);
}

TEST_F(EconomyLevel, TheUnlockGaugeFillsPerVehicle) {
    struct Case {
        std::int32_t start, end;
        GaugeType type;
        const char* picture;
        bool effect;
    };
    // The first case reaches 100 percent and must show the effect; the second stops at 50 and must
    // not.
    for (const Case c : {Case{50, 100, GaugeType::Tank, "Texture/Parts/icon_Part_025", true},
                         Case{0, 50, GaugeType::Airplane, "Texture/Parts/icon_Part_023", false}}) {
        SCOPED_TRACE(c.picture);
        Open(1);
        UIGauge::Inst()->StartGauge(c.start, c.end, c.type);
        t->Step();
        EXPECT_TRUE(Shown(GAUGE_VIEW));
        // The next button stays away until the gauge has finished, and is checked again at the
        // end.
        EXPECT_FALSE(Shown(std::string(GAUGE) + "NextButton"));
        for (const char* image : {"Base", "Gauge"})
            EXPECT_EQ(t->FindComponent<Platform::Image>(std::string(GAUGE) + image)->GetSprite()->Name(), c.picture);
        EXPECT_EQ(t->FindComponent<Platform::Image>(std::string(GAUGE) + "Frame")->GetSprite()->Name(),
                  Platform::Format("Texture/Gauge/frame_{0}", Platform::EnumName(c.type)));
        t->StepSeconds(1.0f);
        // stoi stops at the percent sign, so "75%" reads as 75. One second in, the number must lie
        // strictly between start and end, which shows that it counts up instead of jumping.
        const std::int32_t midway = std::stoi(TextOf(std::string(GAUGE) + "Percent"));
        EXPECT_GT(midway, c.start);
        EXPECT_LT(midway, c.end);
        t->StepSeconds(1.2f);
        EXPECT_EQ(TextOf(std::string(GAUGE) + "Percent"), Platform::Format("{0}%", c.end));
        EXPECT_EQ(Shown(std::string(GAUGE) + "Effect"), c.effect);
        EXPECT_TRUE(Shown(std::string(GAUGE) + "NextButton"));
    }
}

} // namespace
