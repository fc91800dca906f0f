// The shipped level scene played the way a player plays it: taps on the HUD selector's buttons, drags from a
// part set's button onto a target's screen point through the main camera, taps on Next, Done and Accept. The
// profile is the player's own save store, prepared before the scene loads where a test needs a later stage.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/build/Car.h"
#include "game/build/CarList.h"
#include "game/build/ChooseCarManager.h"
#include "game/build/MoveRearManager.h"
#include "game/build/PlacePartsManager.h"
#include "game/build/PlaceablePart.h"
#include "game/build/PlaceablePartSet.h"
#include "game/economy/GarageUpgradeManager.h"
#include "game/economy/SellingManager.h"
#include "game/flow/Data.h"
#include "game/flow/ProfileStore.h"
#include "game/flow/UserManager.h"
#include "game/hud/InGameUIManager.h"
#include "game/hud/UIColorSliderController.h"
#include "game/hud/UIResultController.h"
#include "game/hud/UIScrollViewButtonController.h"
#include "game/hud/UIScrollViewController.h"
#include "game/level/GameLoopManager.h"
#include "kit/GameClearScreen.h"
#include "kit/OrinButton.h"
#include "platform/core/Format.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/Services.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectPlacement.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "tests/game/hud/RecordingAnalytics.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestServices.h"
#include "tests/harness/TestWorld.h"

namespace Orin::Velmora {
namespace {

using Platform::SceneObject;
using Platform::Vec2;
using Platform::Vec3;

// Length of one world step, used to turn waiting times into step counts and to subtract steps
// already run from a deadline.
constexpr float FRAME = Platform::FIXED_STEP_SECONDS;

using HudTest::RecordingAnalytics;

/// Sets one int field by name through the component's field list, as scene data would.
class IntFieldSetter final : public Platform::FieldVisitor {
public:
    // The name is kept as a view, not copied, so the string passed in must outlive the setter; a
    // literal does.
    IntFieldSetter(const char* field, std::int32_t value) : mField(field), mValue(value) {}
    // Tells the caller whether the name was met. A misspelt or renamed field changes nothing and
    // would go unnoticed otherwise.
    bool done = false;
    void Int(const char* name, std::int32_t& value) override {
        // The null test comes first because a string_view cannot be built from a null pointer.
        // `value` refers to the component's own field, so the assignment below changes the
        // component directly.
        if (name && std::string_view(name) == mField) {
            value = mValue;
            done = true;
        }
    }
    void Float(const char*, float&) override {}
    void Bool(const char*, bool&) override {}
    void String(const char*, std::string&) override {}
    void Floats(const char*, float*, int) override {}
    void Enum(const char*, int&, std::span<const Platform::EnumEntry>) override {}
    void Reference(const char*, Platform::HandleBase&, const Platform::RefKind&) override {}
    bool BeginList(const char*, std::size_t&, bool) override { return false; }
    void EndList() override {}
    bool BeginStruct(const char*) override { return false; }
    void EndStruct() override {}

private:
    std::string_view mField;
    std::int32_t mValue;
};

/// What the stored profile holds when the level scene loads.
struct Player {
    std::int32_t stage = 1;
    std::int32_t money = -1; // -1: a new player's
    std::vector<CarPartPair> unlocked;
    int garageParts = 0; // the first n garage parts bought
};

// Zero is a real amount here and means a player without money; only a negative value leaves the
// profile's default in place.
Player WithMoney(std::int32_t money) {
    Player p;
    p.money = money;
    return p;
}

Player AtStage(std::int32_t stage) {
    Player p;
    p.stage = stage;
    return p;
}

class PlayThrough : public ::testing::Test {
protected:
    // The world goes first, while its save directory still exists. It must also go before the
    // fixture's members are destroyed: `events` is declared after `t` and so would be gone before
    // a world that still held the recorder.
    void TearDown() override {
        t.reset();
        mScratch.reset();
    }

    // May be called several times within one test. Each call drops the old world before clearing
    // the events, so nothing from its shutdown stays in the list, and then replaces the scratch
    // directory, so no profile carries over.
    void Start(const Player& player = {}) {
        t.reset();
        events.clear();
        mDir = mScratch.emplace().Path();
        {
            // The store lives in a scope of its own, so it is closed before the world's services
            // are given the same directory.
            Platform::SaveStore store(mDir);
            UserData u = DefaultProfile();
            u.SetStage(player.stage);
            // AddMoney takes a difference, so the default balance is subtracted: from 1000, a
            // wanted 2000 adds 1000 and a wanted 0 adds -1000.
            if (player.money >= 0) u.AddMoney(player.money - u.Money());
            for (const CarPartPair& p : player.unlocked) u.Unlock(p);
            std::vector<bool> garage(12, false);
            // garageParts has to lie between 0 and 12, because the index is not checked against
            // the vector's 12 entries.
            for (int i = 0; i < player.garageParts; ++i) garage[static_cast<std::size_t>(i)] = true;
            u.SetIsUnlockedGarageParts(garage);
            ASSERT_TRUE(SaveProfile(store, u));
        }
        t = std::make_unique<Testing::TestWorld>();
        Testing::InstallServices(t->world, mDir, Testing::HeadlessSettings(mDir));
        // The recorder replaces the analytics service before boot and scene load, so events from
        // the very start are caught as well.
        Platform::Services::Of(t->world).Replace(std::make_unique<RecordingAnalytics>(events));
        ASSERT_TRUE(t->world.Scenes().LoadBuildList());
        t->world.Boot();
        // The scene comes from the front of the build list and not from a fixed name, so these
        // tests follow whatever scene is first.
        ASSERT_TRUE(t->world.Scenes().LoadNow(t->world.Scenes().BuildList().front()));
        t->Step();
        ASSERT_NE(GameLoopManager::Inst(), nullptr);
        // The scene fades in over the HUD: wait until the first vehicle button takes a tap.
        ASSERT_TRUE(StepUntil([&] { return Reaches(Item(0)); }, 5)) << "the selector never takes a tap";
    }

    // ---- looking ----

    static InGameUIManager& Hud() { return *InGameUIManager::Inst(); }
    static UIScrollViewController& Selector() { return *Hud().mScrollView; }
    // The same buttons serve one phase after another: index `i` is a vehicle first, then a length,
    // then a part set. An index means something only together with the current phase.
    static UIScrollViewButtonController& ItemController(int i) { return *Selector().Button(i); }
    static SceneObject& Item(int i) { return ItemController(i).mButton->Owner(); }
    static UserData& Profile() { return UserManager::Inst()->UserData(); }
    static GameLoopManager& Loop() { return *GameLoopManager::Inst(); }
    static PlacePartsManager& Placer() { return *PlacePartsManager::Inst(); }
    // One button plays two roles: it is Next during placement and Done in the palette step. The
    // result is null when the HUD has no colour slider panel.
    static OrinButton* Done() { return Hud().mColorSlider ? Hud().mColorSlider->DoneButton() : nullptr; }
    static bool Shown(const SceneObject& o) { return o.ActiveInHierarchy(); }
    static std::string TextOf(int i) { return ItemController(i).mText->text; }
    // A missing badge counts as not shown, so callers need no null check of their own.
    static bool Badge(const Platform::Handle<OrinButton>& b) { return b && b->Owner().ActiveInHierarchy(); }

    // The midpoint of the on-screen rectangle: corners (100, 200) and (300, 260) give (200, 230).
    // The object must have a RectPlacement, as the cast is not checked.
    static Vec2 Centre(const SceneObject& o) {
        const Platform::UiRect r = o.PlaceAs<Platform::RectPlacement>()->ScreenBounds();
        return (r.min + r.max) * 0.5f;
    }
    Vec2 ScreenOf(const Vec3& world) const {
        const Vec3 s = Platform::Camera::Main(t->world)->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    /// Whether a press on the middle of `o` lands on it (nothing lies over it).
    bool Reaches(const SceneObject& o) const {
        // A hit on a child, such as a label on a button, counts as reaching `o`. A hit on anything
        // else means that something lies over it.
        const Platform::Graphic* hit = t->world.Ensure<Platform::PointerRouter>().HitTest(Centre(o));
        return hit && (&hit->Owner() == &o || hit->Owner().IsDescendantOf(o));
    }
    // Counts since the last Start, which empties the list.
    std::size_t PurchaseEvents() const {
        std::size_t n = 0;
        for (const std::string& e : events) n += e == Platform::AnalyticsEvents::PURCHASE;
        return n;
    }

    // ---- acting ----

    bool StepUntil(const std::function<bool()>& done, float seconds) {
        // The condition is tested before each step, so one that already holds costs no frame. It
        // is asked once more at the end, so a condition that also acts, like the one tapping Done
        // in the garage test, must tolerate the extra call.
        for (int i = 0; i < static_cast<int>(seconds / FRAME) && !done(); ++i) t->Step();
        return done();
    }
    void Tap(const SceneObject& o) { t->Tap(Centre(o)); }
    void TapItem(int i) { Tap(Item(i)); }

    /// Press on selector button `i`, move past the drag threshold and on to `to` (asked again every frame: the
    /// finger follows a ghost while the camera still pans), hold, release. `whileHeld` runs once with the
    /// finger held still over `to`.
    void DragItemTo(int i, const std::function<Vec2()>& to, const std::function<void()>& whileHeld = {}) {
        Platform::Input& input = t->world.Ensure<Platform::Input>();
        const Vec2 from = Centre(Item(i));
        input.QueuePointerMove(from);
        input.QueuePointerDown(from);
        t->Step();
        const Vec2 first = to();
        // The first move covers 48 pixels, or the whole way when the target is nearer. A distance
        // of 480 gives the factor 0.1; a distance of 30 gives 48 / 48 = 1, which lands on the
        // target without overshooting and also avoids dividing by zero.
        const Vec2 start = from + (first - from) * (48.0f / std::max(48.0f, glm::length(first - from)));
        input.QueuePointerMove(start);
        t->Step();
        constexpr int STEPS = 10;
        for (int k = 1; k <= STEPS; ++k) {
            // Each step aims at the target's present position: k = 5 is halfway there and k = 10
            // is on it, even if the target has drifted since the drag began.
            input.QueuePointerMove(start + (to() - start) * (static_cast<float>(k) / STEPS));
            t->Step();
        }
        // The last step may have shifted the target once more, so the finger is put on it again
        // before holding.
        input.QueuePointerMove(to());
        t->Step();
        if (whileHeld) whileHeld();
        input.QueuePointerUp(to());
        t->Step();
    }
    void DragItemTo(int i, Vec2 to, const std::function<void()>& whileHeld = {}) {
        DragItemTo(
            i, [to] { return to; }, whileHeld);
    }
    /// Where target `k` of set `setIndex` is on screen now.
    std::function<Vec2()> Ghost(int setIndex, int k) {
        // The set is looked up at every call, not when the function is made, so the result follows
        // a panning camera. Both indices must be valid for the section running at that time.
        return [this, setIndex, k] {
            const PlaceablePartSet& set = *Placer().currentRequiredSets[static_cast<std::size_t>(setIndex)];
            return ScreenOf(set.targets[static_cast<std::size_t>(k)]->Place().Position());
        };
    }
    /// Drags set `setIndex`'s part onto target `k` of that set.
    void Fill(int setIndex, int k) {
        // A set's index is also its selector button's index. The two extra frames give the drop
        // time to register before the caller looks at completedTargets.
        DragItemTo(setIndex, Ghost(setIndex, k));
        t->Step(2);
    }
    /// Waits for section `n` to run with its first set's button ready for a drag.
    bool SectionRuns(int n) {
        // The section number alone is not enough: the section may already be completed, or its
        // button may still be hidden or covered. A drag begun in such a state would be lost.
        return StepUntil(
            [&] {
                return Placer().currentSectionNum == n && !Placer().completedFlag && Shown(Selector().Owner()) &&
                       Shown(Item(0)) && Reaches(Item(0));
            },
            30);
    }
    void FillSection() {
        // Fills set by set and target by target. Sizes are read again on each pass, and a failed
        // drop is reported by its path without stopping the rest.
        for (std::size_t i = 0; i < Placer().currentRequiredSets.size(); ++i) {
            PlaceablePartSet& set = *Placer().currentRequiredSets[i];
            for (std::size_t k = 0; k < set.targets.size(); ++k) {
                Fill(static_cast<int>(i), static_cast<int>(k));
                EXPECT_TRUE(set.completedTargets[k]) << set.targets[k]->Path();
            }
        }
    }
    /// Taps vehicle `vehicle`, then length `length` once the stretch buttons show; waits for section 0.
    void ChooseAndStretch(int vehicle, int length) {
        TapItem(vehicle);
        // Three seconds leave room for the unlock animation of a vehicle that is not owned yet,
        // which takes 1.2 s before the vehicle is chosen.
        ASSERT_TRUE(StepUntil([] { return Loop().chosenCar && MoveRearManager::Inst()->CanProcess(); }, 3));
        // The length button is a reused vehicle button, so it must be reachable again before the
        // second tap.
        ASSERT_TRUE(StepUntil([&] { return Reaches(Item(length)); }, 3));
        TapItem(length);
        ASSERT_TRUE(SectionRuns(0)) << "the placement never starts";
    }
    /// The part of `set` that follows the finger, or null.
    static PlaceablePart* Dragged(const PlaceablePartSet& set) {
        // The spare part is looked at in addition to the set's movables, as it may be the one
        // under the finger.
        std::vector<PlaceablePart*> parts = set.AllMovables();
        if (set.sparePartForSpawn) parts.push_back(set.sparePartForSpawn.Get());
        for (PlaceablePart* p : parts)
            if (p && p->Owner().ActiveInHierarchy() && p->isDragging) return p;
        return nullptr;
    }
    static int DraggedCount(const PlaceablePartSet& set) {
        int n = 0;
        std::vector<PlaceablePart*> parts = set.AllMovables();
        if (set.sparePartForSpawn) parts.push_back(set.sparePartForSpawn.Get());
        std::vector<PlaceablePart*> seen;
        for (PlaceablePart* p : parts) {
            // The spare may also appear among the movables. Skipping pointers already seen keeps a
            // single dragged part from being counted as two.
            if (!p || std::find(seen.begin(), seen.end(), p) != seen.end()) continue;
            seen.push_back(p);
            n += p->Owner().ActiveInHierarchy() && p->isDragging;
        }
        return n;
    }
    /// Whether every material of the part that has "_UseRim" has it at `value` (and one has it).
    static bool RimIs(PlaceablePart& part, float value) {
        // Stays false when no material has the property, so a false result for 1 does not prove
        // that the rim is 0. Exact comparison is fine for a switch set to 0 or 1.
        bool any = false;
        for (Platform::Renderer* r : part.Owner().GetAllInChildren<Platform::Renderer>())
            for (const auto& m : r->Materials())
                if (m && m->HasFloat("_UseRim")) {
                    any = true;
                    if (m->GetFloat("_UseRim") != value) return false;
                }
        return any;
    }

    std::unique_ptr<Testing::TestWorld> t;
    std::vector<std::string> events;

private:
    // Owns the directory that mDir names; replacing or resetting it leaves the old path without
    // its directory.
    std::optional<Testing::ScratchDir> mScratch;
    std::filesystem::path mDir;
};

// ---- a whole first level ----

TEST_F(PlayThrough, ANewPlayerFillsEveryTargetOfTheFirstLevelUpToTheColourStep) {
    Start();
    // The Cadillac costs nothing but is not the new player's yet: choosing it unlocks it, with no money change.
    ASSERT_FALSE(Profile().IsUnlocked({CarType::Cadillac_Escalade, PartType::CarBase}));
    ASSERT_EQ(TextOf(0), "");
    const std::int32_t money = Profile().Money();
    ChooseAndStretch(0, 0); // the Cadillac; its 75 %, a new player's own
    ASSERT_EQ(Loop().chosenCar->carType, CarType::Cadillac_Escalade);
    EXPECT_TRUE(Profile().IsUnlocked({CarType::Cadillac_Escalade, PartType::CarBase}));
    EXPECT_EQ(Profile().Money(), money);
    EXPECT_TRUE(Profile().IsUnlocked({CarType::Cadillac_Escalade, LimoRecipe::ToPartType(RecipeType::P075_Default)}));
    EXPECT_EQ(PurchaseEvents(), 2u) << "one unlock event each, for the Cadillac and for its free 75 %";
    EXPECT_EQ(Loop().chosenRecipeType, RecipeType::P075_Default);
    for (int section = 0; section < 3; ++section) {
        SCOPED_TRACE(section);
        // The wait is repeated for every section because the next one starts only after its own
        // transition.
        ASSERT_TRUE(SectionRuns(section));
        FillSection();
        const std::string line = Platform::Format("PlaceSection #{0} score is 1", section);
        EXPECT_TRUE(StepUntil([&] { return t->Logged(line); }, 3)) << line;
    }
    EXPECT_TRUE(StepUntil([] { return Loop().isColorStep(); }, 30));
    // The score lines are counted at the very end, so a section that was scored a second time
    // later on is noticed too.
    for (const char* line : {"PlaceSection #0 score is 1", "PlaceSection #1 score is 1", "PlaceSection #2 score is 1"})
        EXPECT_EQ(t->LogCount(line), 1u) << line;
    EXPECT_EQ(t->ErrorCount(), 0u);
}

// ---- the vehicle selection through the selector ----

TEST_F(PlayThrough, ANewPlayerSeesEveryVehiclesPriceAndBadges) {
    // The negative amount keeps the default 1000 and the second run holds 2000, so the affordable
    // badge is seen on both sides of a 2000 price.
    for (std::int32_t money : {-1, 2000}) {
        SCOPED_TRACE(money);
        Start(WithMoney(money));
        const std::int32_t held = Profile().Money();
        if (money < 0) {
            EXPECT_EQ(held, 1000) << "a new player's money";
        }
        const CarList& list = *Loop().carFolder;
        for (const ChooseCarManager::LayoutRow& row : ChooseCarManager::LAYOUT) {
            SCOPED_TRACE(Platform::Format("{0} at {1}", row.type, row.pos));
            UIScrollViewButtonController& b = ItemController(row.pos);
            ASSERT_TRUE(Shown(b.Owner()));
            const Car* car = list.Find(row.type);
            ASSERT_NE(car, nullptr);
            // Ownership overrides the cost: an owned vehicle is treated as priced 0, whatever its
            // Car component says.
            const std::int32_t price = Profile().IsUnlocked({row.type, PartType::CarBase}) ? 0 : car->costToUnlock();
            // Two markers mean that a vehicle cannot be bought: a negative cost and the largest
            // integer. Both show "?" in place of a price.
            const bool notForSale = price < 0 || price == std::numeric_limits<std::int32_t>::max();
            EXPECT_EQ(TextOf(row.pos), price == 0 ? "" : notForSale ? "?" : Platform::Format("${0}", price));
            // The store badge depends only on the price not being 0, so it also appears on
            // vehicles that are not for sale. The bang badge needs a real price that the player
            // can pay: 2000 against 1000 held hides it, 2000 against 2000 shows it.
            EXPECT_EQ(Badge(b.mStoreButton), price != 0);
            EXPECT_EQ(Badge(b.mBangButton), price > 0 && !notForSale && held >= price);
            EXPECT_FALSE(Badge(b.mVideoButton));
        }
    }
    // With 2000 the Aurus (2000) is affordable: its bang badge shows.
    EXPECT_TRUE(Badge(ItemController(1).mBangButton));
}

TEST_F(PlayThrough, AnOwnedVehicleStartsTheStretchOnTheNextFrameWithoutMoneyOrUnlockEvent) {
    Player p; // the Cadillac after a first level
    p.unlocked = {{CarType::Cadillac_Escalade, PartType::CarBase}};
    Start(p);
    const std::int32_t money = Profile().Money();
    // The baseline is taken after the start, so only events caused by the tap can make a
    // difference.
    const std::size_t purchases = PurchaseEvents();
    TapItem(0); // the release fires the click
    t->Step();
    ASSERT_NE(Loop().chosenCar.Get(), nullptr);
    EXPECT_EQ(Loop().chosenCar->carType, CarType::Cadillac_Escalade);
    EXPECT_TRUE(Shown(Loop().chosenCar->Owner()));
    EXPECT_TRUE(MoveRearManager::Inst()->CanProcess()) << "the stretch buttons take a choice";
    EXPECT_EQ(Profile().Money(), money);
    EXPECT_EQ(PurchaseEvents(), purchases);
}

TEST_F(PlayThrough, BuyingAVehicleWithExactlyTheMoneyHeldLeavesNothing) {
    // The boundary case: price and balance are equal, so the purchase must be allowed at equality
    // and end at 0.
    Start(WithMoney(2000));
    const CarPartPair aurus(CarType::Aurus_Senat, PartType::CarBase);
    ASSERT_EQ(TextOf(1), "$2000");
    TapItem(1);
    EXPECT_EQ(Profile().Money(), 0);
    EXPECT_TRUE(Profile().IsUnlocked(aurus));
    EXPECT_EQ(PurchaseEvents(), 1u);
    EXPECT_EQ(Loop().chosenCar.Get(), nullptr) << "the unlock animation plays first (1.2 s)";
    // One second is still inside the animation, so nothing may be chosen yet. The half second
    // allowed next reaches to 1.5 s, which brackets the 1.2 s.
    t->StepSeconds(1.0f);
    EXPECT_EQ(Loop().chosenCar.Get(), nullptr);
    ASSERT_TRUE(StepUntil([] { return Loop().chosenCar.Get() != nullptr; }, 0.5f));
    EXPECT_EQ(Loop().chosenCar->carType, CarType::Aurus_Senat);
}

TEST_F(PlayThrough, AQuestionMarkVehicleNeverUnlocks) {
    // With this much money a refusal cannot be a matter of price.
    Start(WithMoney(1000000));
    ASSERT_EQ(TextOf(3), "?"); // the plane
    for (int i = 0; i < 3; ++i) {
        TapItem(3);
        // Each pause is longer than the 1.2 s unlock animation, so a delayed unlock would have
        // shown by the time the checks run.
        t->StepSeconds(1.5f);
    }
    EXPECT_FALSE(Profile().IsUnlocked({CarType::Plane_Cessna, PartType::CarBase}));
    EXPECT_EQ(Loop().chosenCar.Get(), nullptr);
    EXPECT_EQ(Profile().Money(), 1000000);
    EXPECT_EQ(PurchaseEvents(), 0u);
}

TEST_F(PlayThrough, TheCadillacOffersTwoLengthsBeforeStageFiveAndThreeFromIt) {
    // The two values sit directly on either side of the change, so a limit that is off by one
    // stage fails.
    for (std::int32_t stage : {4, 5}) {
        SCOPED_TRACE(stage);
        Start(AtStage(stage));
        TapItem(0);
        ASSERT_TRUE(StepUntil([] { return MoveRearManager::Inst()->CanProcess(); }, 1));
        const auto lengths = MoveRearManager::StretchButtons(CarType::Cadillac_Escalade, stage);
        ASSERT_EQ(lengths.size(), stage < 5 ? 2u : 3u);
        // Checks both halves of the first three buttons: those within the list are shown and the
        // ones beyond it are hidden.
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Shown(Item(static_cast<int>(i))), i < lengths.size()) << i;
        if (stage < 5) {
            EXPECT_EQ(lengths[0].recipe, RecipeType::P075_Default);
            EXPECT_EQ(TextOf(0), "") << "the 75 % is a new player's own";
            EXPECT_EQ(TextOf(1), "$300");
        } else {
            // The 50 % is put in front of the others, which moves the player's own 75 %, with its
            // empty price text, from button 0 to button 1.
            EXPECT_EQ(lengths[0].recipe, RecipeType::P050_Default);
            EXPECT_TRUE(Badge(ItemController(0).mVideoButton)) << "the 50 % is unlocked by a video";
            EXPECT_TRUE(Badge(ItemController(0).mBangButton));
            EXPECT_EQ(TextOf(1), "");
        }
    }
}

TEST_F(PlayThrough, AVideoLengthCountsOneVideoUnlockAndNoMoneyChange) {
    Start(AtStage(5));
    TapItem(0);
    ASSERT_TRUE(StepUntil([] { return MoveRearManager::Inst()->CanProcess(); }, 1));
    ASSERT_TRUE(Badge(ItemController(0).mVideoButton));
    // The video has to be loaded before the tap, or the tap would test the case of no video
    // instead.
    ASSERT_TRUE(StepUntil([] { return AdManager::Inst()->CanShowRewardAd(); }, 5)) << "a rewarded video loads";
    const std::int32_t money = Profile().Money();
    const std::int32_t videos = Profile().unlockedWAdCount();
    const std::int32_t coins = Profile().unlockedWCoinCount();
    TapItem(0);
    // Allows time for the video to run, as the length is chosen only once its reward arrives.
    ASSERT_TRUE(StepUntil([] { return Loop().chosenRecipeType == RecipeType::P050_Default; }, 15));
    EXPECT_TRUE(Profile().IsUnlocked({CarType::Cadillac_Escalade, LimoRecipe::ToPartType(RecipeType::P050_Default)}));
    EXPECT_EQ(Profile().unlockedWAdCount(), videos + 1);
    EXPECT_EQ(Profile().unlockedWCoinCount(), coins);
    EXPECT_EQ(Profile().Money(), money);
}

// ---- placement: Next, the archetype, the rim highlight ----

/// Stage 3 (the Next button shows), the Aurus and its 75 % owned: section 0 has four targets (two mirrors,
/// two fog lights), section 1 two hubcaps.
Player AurusPlayer() {
    // Owning both the vehicle and the length keeps purchases and unlock animations out of the
    // placement tests.
    Player p = AtStage(3);
    p.unlocked = {{CarType::Aurus_Senat, PartType::CarBase},
                  {CarType::Aurus_Senat, LimoRecipe::ToPartType(RecipeType::P075_Default)}};
    return p;
}

TEST_F(PlayThrough, NextAtThreeOfFourScoresThreeQuartersFlashesTheMissAndGoesOnAfterThreeQuartersOfASecond) {
    Start(AurusPlayer());
    ChooseAndStretch(1, 1);
    // The score expected later depends on this number: three of four placed gives 0.75.
    ASSERT_EQ(Placer().totalTargets, 4);
    PlaceablePartSet& mirrors = *Placer().currentRequiredSets[0];
    PlaceablePartSet& fogs = *Placer().currentRequiredSets[1];
    Fill(0, 0);
    Fill(0, 1);
    Fill(1, 0);
    ASSERT_EQ(Placer().completedTargets, 3);
    SceneObject& missed = *fogs.targets[1];

    // A drag from the full set: one part, the archetype, belonging to no target; it shrinks away on release,
    // even over the open fog light.
    const std::size_t archetypes = t->LogCount("Spawning movableArchtype");
    // The finger goes to an open target of the other set on purpose: a part from the full set must
    // not fill it, though it is dropped right on it.
    DragItemTo(0, Ghost(1, 1), [&] {
        EXPECT_EQ(DraggedCount(mirrors), 1);
        PlaceablePart* part = Dragged(mirrors);
        ASSERT_NE(part, nullptr);
        // An index of -1 marks the archetype among a set's movables; the search after the release
        // relies on the same value.
        EXPECT_EQ(part->movableIndex, -1);
        EXPECT_TRUE(part->targetObjects.empty());
    });
    EXPECT_EQ(t->LogCount("Spawning movableArchtype"), archetypes + 1);
    t->Step(3);
    EXPECT_EQ(DraggedCount(mirrors), 0);
    for (PlaceablePart* p : mirrors.AllMovables())
        if (p && p->movableIndex == -1) {
            EXPECT_FALSE(p->Owner().ActiveInHierarchy()) << "the archetype is gone";
        }
    EXPECT_EQ(Placer().completedTargets, 3);
    EXPECT_FALSE(fogs.completedTargets[1]);

    // Let the last flash end, then Next.
    t->StepSeconds(0.6f);
    OrinButton* next = Done();
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(Shown(next->Owner()));
    Tap(next->Owner());
    EXPECT_EQ(t->LogCount("PlaceSection #0 score is 0.75"), 1u);
    // The miss shows and blinks red (emission on, its colour towards red), then vanishes.
    t->Step(3);
    bool lit = false;
    bool reddish = false;
    // The results gather over all renderers because the ghost may consist of several. Materials
    // without the emission keyword are passed over, and red must exceed both other channels, as in
    // (0.4, 0.1, 0.1).
    for (Platform::Renderer* r : missed.GetAllInChildren<Platform::Renderer>()) {
        lit = lit || r->Enabled();
        for (const auto& m : r->Materials()) {
            if (!m || !m->IsKeywordEnabled("_EMISSION")) continue;
            const Platform::Color c = m->GetColor("_EmissionColor");
            reddish = reddish || (c.r > c.g && c.r > c.b);
        }
    }
    EXPECT_TRUE(lit) << "the missed ghost shows";
    EXPECT_TRUE(reddish) << "and flashes red";
    SceneObject& bar = Hud().subProgressBar->Owner();
    // Four frames are taken off the deadline, three for the steps above and one for the tap, and
    // then 0.05 s more. The check thus falls just before 0.75 s, and the following 0.1 s carries
    // the time about 0.05 s past it.
    t->StepSeconds(0.75f - 4 * FRAME - 0.05f);
    EXPECT_TRUE(bar.ActiveSelf()) << "the next section is not asked for before 0.75 s";
    for (Platform::Renderer* r : missed.GetAllInChildren<Platform::Renderer>(true))
        EXPECT_FALSE(r->Enabled()) << "the miss vanished after its flash";
    t->StepSeconds(0.1f);
    EXPECT_FALSE(bar.ActiveSelf()) << "the next section is asked for at 0.75 s";

    // Next twice at once in section 1: one end, one score.
    ASSERT_TRUE(SectionRuns(1));
    ASSERT_TRUE(Shown(Done()->Owner()));
    Tap(Done()->Owner());
    Tap(Done()->Owner());
    t->StepSeconds(1.5f);
    // The first pattern leaves the value open, so a second ending would be counted whatever it
    // scored. The next one fixes the value at 0, as nothing was placed in this section.
    EXPECT_EQ(t->LogCount("PlaceSection #1 score is"), 1u);
    EXPECT_EQ(t->LogCount("PlaceSection #1 score is 0"), 1u);
    EXPECT_EQ(t->ErrorCount(), 0u);
}

TEST_F(PlayThrough, InSectionZeroPartsGetTheRimOnlyOnceTheSecondSetHasAPart) {
    Start();
    ChooseAndStretch(0, 0); // the Cadillac: mirrors, fog lights and a side step in section 0
    ASSERT_GE(Placer().currentRequiredSets.size(), 2u);
    PlaceablePartSet& mirrors = *Placer().currentRequiredSets[0];
    PlaceablePartSet& fogs = *Placer().currentRequiredSets[1];
    // Performs one drag and inspects the part while it is held, since the rim concerns the part
    // under the finger. The drop must still complete its target.
    auto dragAndLook = [&](int set, int k, bool rim) {
        PlaceablePartSet& s = *Placer().currentRequiredSets[static_cast<std::size_t>(set)];
        DragItemTo(set, Ghost(set, k), [&] {
            PlaceablePart* part = Dragged(s);
            ASSERT_NE(part, nullptr);
            // With a rim expected, every material that has the property must be at 1. Without one
            // it is enough that this is not so, which also accepts a part whose materials lack the
            // property.
            EXPECT_TRUE(RimIs(*part, rim ? 1.0f : 0.0f) || (!rim && !RimIs(*part, 1.0f)));
        });
        t->Step(2);
        EXPECT_TRUE(s.completedTargets[static_cast<std::size_t>(k)]);
    };
    {
        SCOPED_TRACE("a mirror before any fog light");
        dragAndLook(0, 0, false);
    }
    EXPECT_EQ(t->LogCount("Check activate radar: True"), 0u);
    {
        SCOPED_TRACE("the first fog light");
        // This part is still in the hand when it is inspected, so the second set is empty at that
        // moment and no rim is due yet.
        dragAndLook(1, 0, false);
    }
    EXPECT_EQ(t->LogCount("Check activate radar: True"), 0u);
    {
        SCOPED_TRACE("a mirror after a fog light");
        // Now a fog light has been placed, so the same kind of part that had no rim at first has
        // one.
        dragAndLook(0, 1, true);
    }
    EXPECT_EQ(t->LogCount("Check activate radar: True"), 1u);
    EXPECT_TRUE(mirrors.completedTargets[1]);
    EXPECT_TRUE(fogs.completedTargets[0]);
    // The rest of section 0, then section 1: no rim there.
    Fill(1, 1);
    for (std::size_t i = 2; i < Placer().currentRequiredSets.size(); ++i)
        for (std::size_t k = 0; k < Placer().currentRequiredSets[i]->targets.size(); ++k)
            Fill(static_cast<int>(i), static_cast<int>(k));
    // Filling the rest of section 0 may have logged more rims, so section 1 is compared with a
    // fresh baseline.
    const std::size_t rims = t->LogCount("Check activate radar: True");
    ASSERT_TRUE(SectionRuns(1));
    {
        SCOPED_TRACE("section 1");
        dragAndLook(0, 0, false);
    }
    EXPECT_EQ(t->LogCount("Check activate radar: True"), rims);
}

// ---- completion: the garage bonus ----

TEST_F(PlayThrough, AtGarageRankTwoTheBonusOnAnAcceptedPriceIsAddedAndTheClearScreenCountsToTheTotal) {
    Player p;
    p.stage = 3;
    // Seven parts are exactly the 3 + 4 needed for the second rank; six would fall short of it.
    p.garageParts = 7; // ranks at 3, 3 + 4 and 3 + 4 + 5 parts
    Start(p);
    ASSERT_EQ(GarageUpgradeManager::Inst()->GetRank(), GarageRank::Black);
    const std::int32_t percent = Data::LevelDesigns().bonusPercent[2];
    ASSERT_EQ(percent, 20);

    ChooseAndStretch(0, 0);
    for (int section = 0; section < 3; ++section) {
        ASSERT_TRUE(SectionRuns(section));
        FillSection();
    }
    // The palette's Done, until the sale opens.
    UIResultController& panel = *Hud().mResult;
    // The condition also acts: while the palette step is on and its button can be reached, it taps
    // Done, and it ends as soon as the result panel is shown. Checking the panel first prevents a
    // further tap once the sale is open.
    ASSERT_TRUE(StepUntil(
        [&] {
            if (Shown(panel.Owner())) return true;
            if (OrinButton* done = Done();
                done && Loop().isColorStep() && Shown(done->Owner()) && Reaches(done->Owner()))
                Tap(done->Owner());
            return false;
        },
        60))
        << "the sale never opens";
    ASSERT_TRUE(StepUntil([&] { return panel.CanExecute() && Reaches(panel.AcceptButton()->Owner()); }, 5));
    // All targets of all three sections were filled, which gives the full three stars.
    EXPECT_EQ(Loop().starScore(), 3);

    // The buyer's offer, as scene data would set it: 1234.
    IntFieldSetter price("mBasePrice", 1234);
    // Set only once the panel accepts input, so that the sale's own offer does not overwrite the
    // fixed price afterwards.
    SellingManager::Inst()->Fields(price);
    ASSERT_TRUE(price.done);
    const std::int32_t before = Profile().Money();
    Tap(panel.AcceptButton()->Owner());
    EXPECT_EQ(Loop().earnedMoney, 1234);
    // The tap pays the bare price at once. The bonus is added later and is checked after the Next
    // button has appeared.
    EXPECT_EQ(Profile().Money(), before + 1234);

    SceneObject& next = *Hud().mNextButton;
    ASSERT_TRUE(StepUntil([&] { return Shown(next); }, 10));
    // The product is formed in integers first and any fraction is rounded up: 1234 * 20 = 24680,
    // times 0.01 is 246.8, which becomes 247. The total on the clear screen is then 1234 + 247 =
    // 1481.
    const auto bonus = static_cast<std::int32_t>(std::ceil(static_cast<float>(1234 * percent) * 0.01f));
    EXPECT_EQ(bonus, 247);
    EXPECT_EQ(Profile().Money(), before + 1234 + bonus);
    EXPECT_EQ(GameClearScreen::Inst()->score->text, "$1481") << "the clear screen counts up to the total";
    // Finishing the level moves the stored stage on by one, from 3 to 4.
    EXPECT_EQ(Profile().Stage(), 4);
    EXPECT_EQ(t->ErrorCount(), 0u);
}

} // namespace
} // namespace Orin::Velmora
