// The HUD of the shipped level scene (content/scenes/Level_00001.json), driven the way the game drives it:
// through InGameUIManager where a game controller would call it, through the pointer for buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/build/Car.h"
#include "game/build/CarList.h"
#include "game/build/LimoRecipe.h"
#include "game/build/PlacePartsManager.h"
#include "game/build/PlaceablePartSet.h"
#include "game/build/SectionRecipe.h"
#include "game/flow/Data.h"
#include "game/hud/InGameUIManager.h"
#include "game/hud/UIMainMenuController.h"
#include "game/hud/UIMoneyController.h"
#include "game/hud/UIProgressController.h"
#include "game/hud/UIScrollViewButtonController.h"
#include "game/hud/UIScrollViewController.h"
#include "game/hud/UIStageController.h"
#include "game/hud/UIUtil.h"
#include "game/level/GameLoopManager.h"
#include "game/paint/PaintLinks.h"
#include "kit/CoinFly.h"
#include "kit/ConfettiBurst.h"
#include "kit/GameClearScreen.h"
#include "kit/GameOverScreen.h"
#include "kit/OrinButton.h"
#include "platform/core/Enum.h"
#include "platform/core/TypeInfo.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/Services.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectPlacement.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsEventManager.h"
#include "tests/game/hud/RecordingAnalytics.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::AnalyticsEventManager;
using Orin::Data;
using Orin::OrinButton;
using Orin::Velmora::Car;
using Orin::Velmora::CarList;
using Orin::Velmora::CarType;
using Orin::Velmora::GameLoopManager;
using Orin::Velmora::InGameUIManager;
using Orin::Velmora::PlaceablePartSet;
using Orin::Velmora::PlacePartsManager;
using Orin::Velmora::RecipeType;
using Orin::Velmora::UIScrollViewButtonController;
using Orin::Velmora::UIScrollViewController;
using Orin::Velmora::UIUtil;

namespace {

// Loads the shipped level for each test and checks the HUD's wiring, selector strip, money
// counter, progress markers, effects and buttons. SetUp fixes the money timings and puts in
// recording analytics before Load brings in the scene, runs one frame and stores hud and strip.
// The tests then call the HUD or send pointer input, step time and read colours, scales and active
// flags. Pointer positions are computed from placed rectangles, so the layout must be current when
// they are read. Calls bound in scene data are gathered separately, by visiting component fields.
constexpr const char* LEVEL = "Level_00001";
constexpr const char* HUD = "Canvas/HUD";
const Color WHITE{1, 1, 1, 1};
const Color GREEN{0, 1, 0, 1};

using HudTest::RecordingAnalytics;

// Tweened colours can end a rounding error away from their target, so each channel, alpha
// included, may differ by just under 0.001.
bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
}

// Visits the object before its children and includes hidden ones, so calls bound on a closed panel
// are found too.
void ForEachObject(SceneObject& o, const std::function<void(SceneObject&)>& fn) {
    fn(o);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) ForEachObject(*o.Child(i), fn);
}

/// Every call bound in scene data below an object, with the field it sits in.
struct BoundCall {
    // Made of the object's path, a colon, the component type, a dot and the field, so a failure
    // points straight at the place in the scene.
    std::string where;
    // Stays null when the reference is empty or leads to something other than a SceneObject; the
    // test reports both as a missing target.
    SceneObject* target = nullptr;
    std::string component;
    std::string operation;
};

// Expects an event to be a named struct holding a list "calls", whose entries are structs with
// target, component and operation. BeginStruct notes the field name or opens an entry, String and
// Reference fill it in, and EndStruct stores it. Take a struct "onClick" with two calls: mField
// becomes "onClick", and both entries get a place ending in ".onClick". The visitor is handed
// writable references but changes none of them.
class CallCollector final : public FieldVisitor {
public:
    CallCollector(std::string where, std::vector<BoundCall>& out) : mWhere(std::move(where)), mOut(out) {}

    void Int(const char*, std::int32_t&) override {}
    void Float(const char*, float&) override {}
    void Bool(const char*, bool&) override {}
    void String(const char* name, std::string& value) override {
        // The null test has to come before the comparisons, because a string_view cannot be made
        // from a null pointer.
        if (!mInCall || !name) return;
        if (std::string_view(name) == "component") mCall.component = value;
        if (std::string_view(name) == "operation") mCall.operation = value;
    }
    void Floats(const char*, float*, int) override {}
    void Enum(const char*, int&, std::span<const EnumEntry>) override {}
    void Reference(const char* name, HandleBase& handle, const RefKind&) override {
        if (mInCall && name && std::string_view(name) == "target")
            mCall.target = dynamic_cast<SceneObject*>(handle.GetObject());
    }
    bool BeginList(const char* name, std::size_t&, bool) override {
        // Lists can be nested, so their names form a stack. A list without a name still pushes an
        // empty string, which keeps the pop in EndList paired with this push.
        mLists.push_back(name ? name : "");
        return true;
    }
    void EndList() override { mLists.pop_back(); }
    bool BeginStruct(const char* name) override {
        // The innermost list decides. A struct directly inside "calls" starts a fresh entry, and
        // the name of the field it belongs to was noted earlier, when the enclosing struct was
        // entered.
        if (!mLists.empty() && mLists.back() == "calls") {
            mInCall = true;
            mCall = {mWhere + "." + mField, nullptr, "", ""};
        } else if (name) {
            mField = name;
        }
        return true;
    }
    void EndStruct() override {
        if (!mInCall) return;
        mOut.push_back(mCall);
        // Without this reset, later fields of the same component named "component" or "operation"
        // would be taken for part of the call just stored.
        mInCall = false;
    }

private:
    std::string mWhere;
    // Belongs to the caller. One collector is made per component and they append to the same list,
    // so it has to outlive them.
    std::vector<BoundCall>& mOut;
    std::vector<std::string> mLists;
    std::string mField;
    bool mInCall = false;
    BoundCall mCall;
};

class HudScene : public ::testing::Test {
protected:
    // The tuning and the recorder go in before Load, because the level's components can already
    // read timings and send events in their first frame. The recorder writes into events, which
    // ScrollReports counts.
    void SetUp() override {
        UseMoneyTuning(1.0f);
        Services::Of(t.world).Replace(std::make_unique<RecordingAnalytics>(events));
        Load();
    }

    /// The shipped tuning asset (its service keys serve the level flow's ads and attribution) with the money
    /// counter's effects at the record's defaults, so the timings below do not follow edits of the asset.
    static void UseMoneyTuning(float countTime) {
        // The shared record is const, so a copy is changed and installed in its place. Fields not
        // set here keep their current values, and a second call with another count time again sets
        // the same three.
        Data data = *Data::Inst();
        data._LevelDesigns.moneyUIScale = 1.5f;
        data._LevelDesigns.moneyUIScalingTime = 0.5f;
        data._LevelDesigns.moneyCountTime = countTime;
        Data::Override(std::make_shared<const Data>(data));
    }

    // Also called in the middle of a test to load the level again. hud and strip are then fetched
    // anew, since the earlier pointers belong to the scene that was replaced; the same goes for
    // references a test got from Item.
    void Load() {
        ASSERT_TRUE(t.world.Scenes().LoadBuildList());
        ASSERT_TRUE(t.world.Scenes().LoadNow(LEVEL));
        // The scroll report goes through the analytics manager; a scene without one gets a bare one.
        if (!AnalyticsEventManager::Inst()) t.Find("Systems/AnalyticsEventManager")->Add<AnalyticsEventManager>();
        t.Step();
        hud = InGameUIManager::Inst();
        ASSERT_NE(hud, nullptr);
        strip = hud->mScrollView.Get();
        ASSERT_NE(strip, nullptr);
    }

    /// The level flow of the scene; where the flow is not in the scene yet, one that never starts, so that
    /// the HUD has someone to ask.
    GameLoopManager& Flow() {
        if (!GameLoopManager::Inst()) {
            auto* flow = t.Find("Systems/GameLoopManager")->Add<GameLoopManager>();
            // Has to happen before the next step, or the added flow would start in the middle of a
            // HUD test.
            flow->SetEnabled(false);
        }
        return *GameLoopManager::Inst();
    }

    // Button i is child i of Content, hidden buttons included. The result is dereferenced without
    // a check, so i must lie within the strip's current length.
    UIScrollViewButtonController& Item(int i) {
        SceneObject* content = t.Find(std::string(HUD) + "/ScrollView/Content");
        return *content->Child(static_cast<std::size_t>(i))->Get<UIScrollViewButtonController>();
    }
    Text& MoneyText() { return *t.FindComponent<Text>(std::string(HUD) + "/Money/Amount"); }
    SceneObject& MoneyRect() { return *t.Find(std::string(HUD) + "/Money"); }
    std::size_t ScrollReports() const {
        return static_cast<std::size_t>(std::count(events.begin(), events.end(), AnalyticsEvents::SEARCH));
    }
    // Refreshes the rectangle and what it hangs from before reading the bounds, so the point is
    // right even if something moved since the last frame. Bounds from (100, 20) to (300, 60) give
    // (200, 40). The object has to be placed by a RectPlacement.
    static Vec2 Centre(SceneObject& o) {
        auto* rect = o.PlaceAs<RectPlacement>();
        rect->RefreshChain();
        const UiRect r = rect->ScreenBounds();
        return (r.min + r.max) * 0.5f;
    }
    /// Scrolls the selector so that `o`, when it sits on the strip, is in the middle of the view as far as the
    /// strip goes: the strip is wider than the screen, and a player scrolls to what lies beyond.
    void ScrollIntoView(SceneObject& o) {
        SceneObject* view = t.Find(std::string(HUD) + "/ScrollView");
        SceneObject* content = view->FindChild("Content");
        bool onStrip = false;
        // Climbs the parents to see whether Content is among them. An object elsewhere on the
        // screen is left where it is, as scrolling could not move it.
        for (SceneObject* p = o.Parent(); p; p = p->Parent()) onStrip = onStrip || p == content;
        if (!onStrip) return;
        auto* scroll = view->Get<ScrollView>();
        // Movement left over from an earlier swipe would carry the strip on after the position is
        // set.
        scroll->StopMovement();
        const float overhang = Width(*content) - Width(*view);
        // A strip that fits into the view has nothing to scroll, and the division below needs an
        // overhang above zero.
        if (overhang <= 0) return;
        const float off = Centre(o).x - Centre(*view).x;
        const Vec2 at = scroll->NormalizedPosition();
        // The normalized range 0 to 1 covers the overhang. With a strip 1500 wide in a view of
        // 1000 the overhang is 500, so a button 250 to the right of the middle moves the position
        // by 0.5. The clamp holds the strip at its ends, which is why the outer buttons come into
        // view without reaching the middle.
        scroll->SetNormalizedPosition({std::clamp(at.x + off / overhang, 0.0f, 1.0f), at.y});
        t.Step();
    }
    static float Width(SceneObject& o) {
        auto* rect = o.PlaceAs<RectPlacement>();
        rect->RefreshChain();
        const UiRect r = rect->ScreenBounds();
        return r.max.x - r.min.x;
    }
    /// Shows `o` and every object above it; returns the ones that were hidden, to hide them again.
    static std::vector<SceneObject*> ShowWithParents(SceneObject& o) {
        // Holds just the objects this call switched on. Hiding those again restores the earlier
        // state without closing a parent that was already open.
        std::vector<SceneObject*> shown;
        for (SceneObject* p = &o; p; p = p->Parent())
            if (!p->ActiveSelf()) {
                p->SetActive(true);
                shown.push_back(p);
            }
        return shown;
    }

    Testing::TestWorld t;
    std::vector<std::string> events;
    InGameUIManager* hud = nullptr;
    UIScrollViewController* strip = nullptr;
};

TEST_F(HudScene, EveryWidgetOfTheHudIsWiredAndTheStartStateIsClean) {
    EXPECT_NE(hud->mProgress.Get(), nullptr);
    EXPECT_NE(hud->mMainMenu.Get(), nullptr);
    EXPECT_NE(hud->mMoney.Get(), nullptr);
    EXPECT_NE(hud->mStage.Get(), nullptr);
    EXPECT_NE(hud->mRetryButton.Get(), nullptr);
    EXPECT_NE(hud->mFreeMoneyButton.Get(), nullptr);
    EXPECT_NE(hud->mLegalUI.Get(), nullptr);
    EXPECT_NE(hud->vibrationButtonText.Get(), nullptr);
    EXPECT_NE(hud->subProgressBar.Get(), nullptr);
    EXPECT_NE(hud->mBonusPercentText.Get(), nullptr);
    EXPECT_NE(hud->mBonusRankText.Get(), nullptr);
    ASSERT_EQ(hud->mBonusBackImages.size(), 4u) << "one background per garage rank, 0 to 3";
    for (const auto& back : hud->mBonusBackImages) EXPECT_NE(back.Get(), nullptr);
    EXPECT_FALSE(hud->mNextButton->ActiveSelf());
    EXPECT_FALSE(hud->mStartButton->ActiveSelf());
    EXPECT_FALSE(hud->praiseText->Owner().ActiveSelf());
    EXPECT_FALSE(hud->mBonus->ActiveSelf());
    ASSERT_NE(Orin::GameClearScreen::Inst(), nullptr);
    ASSERT_NE(Orin::GameOverScreen::Inst(), nullptr);
    EXPECT_FALSE(Orin::GameClearScreen::Inst()->screen->ActiveSelf());
    EXPECT_FALSE(Orin::GameOverScreen::Inst()->view->ActiveSelf());
    EXPECT_EQ(Orin::GameClearScreen::Inst()->stars.size(), 3u);
    // The panels of the paint and economy builders, wherever they exist by now.
    for (const char* panel : {"ColorPanel", "SprayPanel", "ResultPanel"})
        EXPECT_NE(t.Find(std::string("Canvas/") + panel), nullptr) << panel;
    // Further frames run before the count, so an error that first appears in an update is caught
    // as well as one from loading.
    t.Step(3);
    EXPECT_EQ(t.ErrorCount(), 0u);
}

// The cases run in order on one strip and build on each other. Index 25 grows it to 26 buttons in
// a single call, creating those in between, and the same refused indices are then tried again on
// the full strip.
TEST_F(HudScene, SelectorGrowsToIndex25AndRefusesOutsideIt) {
    struct Case {
        int index;
        int countAfter;
    };
    // Vehicle selection has filled the strip with one button per vehicle by now.
    const int atStart = hud->maxButtons();
    ASSERT_GE(atStart, 1);
    // The strip has to start below 26 buttons, or the case for index 25 could pass without growing
    // anything.
    ASSERT_LT(atStart, 26);
    for (const Case c : {Case{-1, atStart}, Case{26, atStart}, Case{25, 26}, Case{26, 26}, Case{-1, 26}}) {
        hud->SetButtonText(c.index, "$" + std::to_string(c.index));
        EXPECT_EQ(hud->maxButtons(), c.countAfter) << "index " << c.index;
    }
    EXPECT_EQ(Item(25).mText->text, "$25");
    EXPECT_EQ(t.Find(std::string(HUD) + "/ScrollView/Content")->ChildCount(), 26u);
}

TEST_F(HudScene, AGrownButtonLooksLikeButton0) {
    const auto icon = UIUtil::GetPartsSprite(13);
    ASSERT_NE(icon, nullptr);
    // Button 0 gets a picture, a price, a tint, one badge shown and one hidden. A new button built
    // from defaults instead of copied would differ in at least one of them.
    hud->SetupScrollViewButton(0, icon, nullptr, nullptr);
    hud->SetButtonText(0, "$900");
    hud->SetButtonColor(0, Color{0.2f, 0.4f, 0.6f, 1});
    hud->SetVideoButtonActive(0, true);
    hud->SetStoreButtonActive(0, false);

    // Grows the strip by one without touching what it copies.
    const int first = hud->maxButtons();
    // Naming the index just past the end is what makes the strip grow. The call concerns the
    // attention mark, so the picture, text, tint and the other two badges compared below come from
    // the copying alone.
    hud->SetBangButtonActive(first, false);
    ASSERT_EQ(hud->maxButtons(), first + 1);
    UIScrollViewButtonController& grown = Item(first);
    EXPECT_EQ(grown.mImage->GetSprite(), icon);
    EXPECT_EQ(grown.mImage->color, (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(grown.mText->text, "$900");
    EXPECT_TRUE(grown.mVideoButton->Owner().ActiveSelf());
    EXPECT_FALSE(grown.mStoreButton->Owner().ActiveSelf());
    // References inside the copy have to lead to its own children. If they still led to button 0,
    // showing a badge or tapping the new button would act on the first one.
    EXPECT_EQ(grown.mVideoOverlay.Get(), &grown.mVideoButton->Owner()) << "each badge is its own overlay";
    EXPECT_NE(grown.mButton.Get(), Item(0).mButton.Get()) << "the copy has its own press surface";
}

TEST_F(HudScene, InitButtonWithoutAClickCallbackClearsTheOldOne) {
    int oldClicks = 0, newClicks = 0;
    hud->SetupScrollViewButton(
        0, nullptr, [&] { ++oldClicks; }, nullptr);
    hud->SetupScrollViewButton(0, nullptr, nullptr, nullptr);
    // A tap that reaches nobody proves little by itself. The second half sets a new callback and
    // taps the same spot, which shows that the tap does hit the button.
    t.Tap(Centre(Item(0).Owner()));
    EXPECT_EQ(oldClicks, 0) << "the previous phase's callback is gone";

    hud->SetupScrollViewButton(
        0, nullptr, [&] { ++newClicks; }, nullptr);
    t.Tap(Centre(Item(0).Owner()));
    EXPECT_EQ(newClicks, 1);
}

TEST_F(HudScene, OneScrollReportPerSceneLoadAndTheSnapBack) {
    auto fill = [&] {
        // Twelve buttons make the strip wider than its view, so that a drag has something to move.
        for (int i = 0; i < 12; ++i) hud->SetupScrollViewButton(i, nullptr, nullptr, nullptr);
        t.Step(2);
    };
    auto swipe = [&] {
        SceneObject& view = *t.Find(std::string(HUD) + "/ScrollView");
        const Vec2 c = Centre(view);
        // The drag runs 400 to the left in ten steps, from 200 right of the middle to 200 left of
        // it. The second that follows gives the movement time to settle before the next swipe or
        // check.
        t.Drag(c + Vec2{200, 0}, c - Vec2{200, 0}, 10);
        t.StepSeconds(1);
    };
    fill();
    EXPECT_EQ(ScrollReports(), 0u) << "laying the strip out is no scroll";
    swipe();
    swipe();
    EXPECT_EQ(ScrollReports(), 1u);

    auto& content = static_cast<RectPlacement&>(t.Find(std::string(HUD) + "/ScrollView/Content")->Place());
    ASSERT_LT(content.OffsetMin().x, -1.0f) << "the swipes moved the strip";
    hud->SetScrollViewScrolling(false);
    // Turning scrolling off has to put the strip back exactly, so the offsets are compared without
    // a tolerance.
    EXPECT_EQ(content.OffsetMin(), (Vec2{0, 0}));
    EXPECT_EQ(content.OffsetMax(), (Vec2{0, 0}));
    t.Step();
    const UiRect view = t.Find(std::string(HUD) + "/ScrollView")->PlaceAs<RectPlacement>()->ScreenBounds();
    EXPECT_GT(Item(0).Owner().PlaceAs<RectPlacement>()->ScreenBounds().min.x, view.min.x)
        << "the strip shows its start";
    hud->SetScrollViewScrolling(true);

    // The recorded events survive the reload, so the count goes on from 1 to 2. It would stay at 1
    // if the mark for "already reported" outlived the scene.
    Load();
    fill();
    swipe();
    EXPECT_EQ(ScrollReports(), 2u) << "the next load reports its first scroll again";
}

TEST_F(HudScene, NotEnoughMoneyFlashesEndWhite) {
    hud->SetButtonText(0, "$100");
    // Starting from green shows that the flash ends on white by itself and does not go back to the
    // colour it found.
    Item(0).mText->SetColor(GREEN);
    hud->NotEnoughMoney(0, true);
    // At 0.4 s the flash is still running: the price has plenty of red and the counter has lost
    // its green. Two seconds later both are white and the counter is back at scale 1.
    t.StepSeconds(0.4f);
    EXPECT_GT(Item(0).mText->color.r, 0.5f);
    EXPECT_LT(MoneyText().color.g, 0.5f) << "the counter flashes too";
    t.StepSeconds(2);
    EXPECT_TRUE(Near(Item(0).mText->color, WHITE));
    EXPECT_TRUE(Near(MoneyText().color, WHITE));
    EXPECT_NEAR(MoneyRect().Place().LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(HudScene, UnlockAnimationShorterAndLongerThanTheFade) {
    struct Case {
        float seconds;
        bool badgeActiveAtEnd;
    };
    // One unlock is shorter than the badge's fade and one is longer. The short one ends with the
    // badge hidden, the long one with it active again. In both cases its alpha has to be back at
    // 1, or the next badge shown on this button would be partly transparent.
    for (const Case c : {Case{0.3f, false}, Case{1.2f, true}}) {
        SCOPED_TRACE(c.seconds);
        hud->SetupScrollViewButton(0, nullptr, nullptr, nullptr);
        hud->SetStoreButtonActive(0, true);
        hud->SetVideoButtonActive(0, false);
        hud->SetBangButtonActive(0, true);
        UIScrollViewButtonController& item = Item(0);
        hud->UnlockAnimation(0, c.seconds);
        // For the animation the strip works on the button's own store overlay, not on a separate
        // icon.
        EXPECT_EQ(strip->IconObject.Get(), item.mStoreOverlay.Get());
        EXPECT_FALSE(item.mValue->ActiveSelf());
        EXPECT_FALSE(item.mBangButton->Owner().ActiveSelf());
        // The extra 0.1 s allows for the unlock ending between two frames. The value is back by
        // then, while the badge is judged after a further second, when the fade has run out too.
        t.StepSeconds(c.seconds + 0.1f);
        EXPECT_TRUE(item.mValue->ActiveSelf());
        t.StepSeconds(1);
        EXPECT_EQ(item.mStoreOverlay->ActiveSelf(), c.badgeActiveAtEnd);
        EXPECT_EQ(item.mStoreOverlay->Get<Image>()->color.a, 1.0f);
    }
}

// The amount follows 1000 + 500 × seconds, which gives 1200 at 0.4 s in both cases. At 0.51 s it
// is about 1255 with a count time of 1 s, within the 30 allowed around 1250. With a count time of
// 0.5 s the counting has ended by then and the final 1500 is shown.
TEST_F(HudScene, MoneyCountsOverOneSecondAndEndsAtTheCountTime) {
    struct Case {
        float countTime;
        int shownJustAfterHalfASecond;
    };
    // At 0.5 s the amount is halfway; with a count time of 0.5 s it jumps to the end there.
    for (const Case c : {Case{1.0f, 1250}, Case{0.5f, 1500}}) {
        SCOPED_TRACE(c.countTime);
        // The tuning is replaced between rounds without a reload, so it has to be set before
        // IncreaseMoney is called.
        UseMoneyTuning(c.countTime);
        hud->IncreaseMoney(1000, 1500);
        // Cuts off the dollar sign, since stoi would throw on it.
        auto shown = [&] { return std::stoi(MoneyText().text.substr(1)); };
        t.StepSeconds(0.4f);
        EXPECT_NEAR(shown(), 1200, 30) << "the amount moves over one second whatever the count time";
        EXPECT_GT(MoneyRect().Place().LocalScale().x, 1.3f) << "enlarged for the gain";
        EXPECT_GT(MoneyText().color.g, 0.9f);
        EXPECT_LT(MoneyText().color.r, 0.3f);
        t.StepSeconds(0.11f);
        EXPECT_NEAR(shown(), c.shownJustAfterHalfASecond, 30);
        t.StepSeconds(2);
        EXPECT_EQ(MoneyText().text, "$1500");
        EXPECT_NEAR(MoneyRect().Place().LocalScale().x, 1.0f, 1e-3f);
        EXPECT_TRUE(Near(MoneyText().color, WHITE));
    }
}

// The loss arrives 0.2 s into the gain and takes over the number, which ends at 1400. The enlarged
// scale, 1.5 from UseMoneyTuning, and the green colour stay, because the gain's return to rest no
// longer happens. Making a loss restore the counter's look would change what is pinned here.
TEST_F(HudScene, ALossDuringAGainKeepsTheGainsLook) {
    hud->IncreaseMoney(1000, 1500);
    t.StepSeconds(0.2f);
    hud->DecreaseMoney(1500, 1400);
    t.StepSeconds(3);
    EXPECT_EQ(MoneyText().text, "$1400");
    EXPECT_NEAR(MoneyRect().Place().LocalScale().x, 1.5f, 1e-3f);
    EXPECT_TRUE(Near(MoneyText().color, GREEN));
}

TEST_F(HudScene, FiveStepMarkersSeenFromTheFirstSectionToTheEnd) {
    hud->Initialize(GameLoopManager::PROGRESS_COUNT);
    SceneObject& steps = hud->mProgress->Owner();
    // The template stays first and hidden; the markers follow it.
    ASSERT_EQ(steps.ChildCount(), 6u);
    EXPECT_FALSE(steps.Child(0)->ActiveSelf());
    // Child 0 is the template, so marker 0 is child 1 and marker 4 is child 5.
    auto look = [&](int marker, const char* name) {
        return steps.Child(static_cast<std::size_t>(marker + 1))->FindChild(name)->Place().LocalScale().x;
    };
    // A marker holds three looks at once and shows one by scale, 1 for the visible one and 0 for
    // the other two. Done is tested before Progress: with done 4 and inProgress 4, markers 0 to 3
    // are Done and marker 4 is in Progress.
    auto expectStates = [&](int done, int inProgress) {
        for (int m = 0; m < 5; ++m) {
            SCOPED_TRACE(m);
            const char* shown = m < done ? "Done" : (m == inProgress ? "Progress" : "NotStarted");
            for (const char* name : {"Done", "Progress", "NotStarted"})
                EXPECT_NEAR(look(m, name), std::string_view(name) == shown ? 1.0f : 0.0f, 1e-3f) << name;
        }
    };
    t.StepSeconds(1);
    expectStates(0, 0);
    EXPECT_FALSE(steps.ActiveInHierarchy()) << "hidden while stretching";
    hud->AdvanceProgress();
    EXPECT_TRUE(steps.ActiveInHierarchy()) << "seen from the first placement section on";
    // Together with the advance above this makes four steps, hence four finished markers. The
    // second that follows lets the scales reach 0 and 1 before they are read.
    for (int i = 0; i < 3; ++i) hud->AdvanceProgress();
    t.StepSeconds(1);
    expectStates(4, 4);
    hud->HideProgress();
    EXPECT_FALSE(steps.ActiveInHierarchy()) << "hidden at level completion";
}

TEST_F(HudScene, FreeMoneyButtonAsksTheLevelFlowOnlyWhenShowing) {
    GameLoopManager& flow = Flow();
    SceneObject& button = *hud->mFreeMoneyButton;
    button.SetActive(true);
    // The button is shown first so that hiding it is a real change. The number of log lines,
    // compared before and after, stands for the question not having been asked.
    const std::size_t linesBefore = t.Logs().Lines().size();
    hud->SetFreeMoneyButtonActive(false);
    EXPECT_FALSE(button.ActiveSelf());
    EXPECT_EQ(t.Logs().Lines().size(), linesBefore) << "hiding asks nobody";

    hud->SetFreeMoneyButtonActive(true);
    // Compared with the flow's own answer and not with a fixed value, so the check holds whatever
    // the stage and chosen vehicle allow.
    EXPECT_EQ(button.ActiveSelf(), flow.AllowFreeMoney());
}

TEST_F(HudScene, SuperPraiseMakesTwoPopUpsThatGoAway) {
    SceneObject& owner = hud->Owner();
    const std::size_t before = owner.ChildCount();
    hud->PopPraise(Vec3{0, 0.5f, 0}, true);
    ASSERT_EQ(owner.ChildCount(), before + 2);
    // Handles are used because they turn false once their object is destroyed, where a plain
    // pointer would dangle. The super pop-up is added first and the ordinary one after it. The
    // ordinary one is gone by 0.7 s and the super one by 1.4 s, while the hidden praise text they
    // come from stays in place.
    const Handle<SceneObject> super(owner.Child(before)), ordinary(owner.Child(before + 1));
    EXPECT_TRUE(super->ActiveSelf());
    EXPECT_EQ(ordinary->Get<Text>()->fontSize, 65);
    t.StepSeconds(0.7f);
    EXPECT_FALSE(ordinary);
    EXPECT_TRUE(super);
    t.StepSeconds(0.7f);
    EXPECT_FALSE(super);
    EXPECT_FALSE(hud->praiseText->Owner().ActiveSelf());
}

TEST_F(HudScene, AppealTwiceRunsTwoPulses) {
    OrinButton& retry = *hud->mRetryButton->Get<OrinButton>();
    // Both calls act on the same button and each returns its own sequence. Killing the first must
    // leave the second playing, which would fail if the later call had replaced or reused the
    // earlier one.
    Sequence a = InGameUIManager::Appeal(retry, false);
    Sequence b = InGameUIManager::Appeal(retry, true);
    float biggest = 0;
    for (int i = 0; i < 90; ++i) {
        t.Step();
        // The scale swings during a pulse, so the largest value over 90 frames is taken; a single
        // frame might fall near rest.
        biggest = std::max(biggest, retry.Owner().Place().LocalScale().x);
    }
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_GT(biggest, 1.03f);
    a.Kill();
    EXPECT_TRUE(b.IsPlaying());
}

TEST_F(HudScene, PaletteColoursFollowTheChosenVehicle) {
    GameLoopManager& flow = Flow();
    struct Case {
        CarType car;
        Color red;
    };
    for (const Case c : {Case{CarType::Mercedes_GLA, {0.45f, 0.45f, 0.45f, 1}}, Case{CarType::Audi, {0.7f, 0, 0, 1}}}) {
        SceneObject* vehicle = t.Find(std::string("Garage/CarFolder/") + std::string(EnumName(c.car)));
        ASSERT_NE(vehicle, nullptr);
        Car* car = vehicle->Get<Car>();
        if (!car) {
            car = vehicle->Add<Car>(); // the catalogue builder's Car, where it has not run
            car->carType = c.car;
        }
        // The palette gets the vehicle by way of the flow: the chosen car is set here and
        // PaintLinks reads its type back. Colour 2 then differs between the two vehicles, grey for
        // one and red for the other, while colour 4 is white for both.
        flow.SetChosenCar(car);
        EXPECT_EQ(UIUtil::GetColor(2, Orin::Velmora::PaintLinks::ChosenCarType()), c.red) << EnumName(c.car);
        EXPECT_EQ(UIUtil::GetColor(4, Orin::Velmora::PaintLinks::ChosenCarType()), WHITE);
    }
}

TEST_F(HudScene, EveryIconPortraitAndSceneSpriteLoads) {
    // Both number ranges include their upper end, so growing either set of pictures means moving
    // its limit too.
    for (int i = 0; i <= 26; ++i) EXPECT_NE(UIUtil::GetPartsSprite(i), nullptr) << i;
    for (int i = UIUtil::MIN_CHARACTER_PASS; i <= UIUtil::MAX_CHARACTER_PASS; ++i)
        EXPECT_NE(UIUtil::GetCharacterSprite(i), nullptr) << i;
    std::size_t images = 0;
    for (const auto& root : t.world.Roots())
        for (Image* image : root->GetAllInChildren<Image>(true)) {
            ++images;
            // An image without a sprite path has nothing to load and is passed over. The others
            // have to resolve, also on panels that are hidden.
            if (!image->SpritePath().empty()) {
                EXPECT_NE(image->GetSprite(), nullptr) << image->Owner().Path() << ": " << image->SpritePath();
            }
        }
    // Guards against passing because the search found no images to look at.
    EXPECT_GT(images, 0u);
    EXPECT_EQ(t.ErrorCount(), 0u);
}

TEST_F(HudScene, EveryPlacementSectionShowsEachSetByItsOwnPicture) {
    const CarList* list = t.FindComponent<CarList>("Garage/CarFolder");
    ASSERT_NE(list, nullptr);
    for (const auto& car : list->cars)
        for (const auto& recipe : car->possibleRecipes)
            for (const auto& section : recipe->sectionRecipes) {
                SCOPED_TRACE(section->Owner().Path());
                // Starts empty for each section, so a picture may come back in another section but
                // not twice in the same one. insert reports false in its second value when the
                // path is already there.
                std::set<std::string> pictures;
                for (const auto& set : section->sets) {
                    EXPECT_NE(set->Icon(), nullptr) << set->iconPath;
                    EXPECT_TRUE(pictures.insert(set->iconPath).second) << "two sets show " << set->iconPath;
                }
            }

    // What a section puts on the strip is each set's own picture.
    Car* car = t.Find("Garage/CarFolder/Cadillac_Escalade")->Get<Car>();
    GameLoopManager& flow = Flow();
    // The vehicle and the recipe are set on the flow first, because StartSection is told nothing
    // but a section number.
    flow.SetChosenCar(car);
    flow.chosenRecipeType = RecipeType::P100_Default;
    PlacePartsManager* place = PlacePartsManager::Inst();
    ASSERT_NE(place, nullptr);
    place->Initialize(nullptr);
    place->StartSection(0);
    const auto& sets = car->GetRecipe(RecipeType::P100_Default)->sectionRecipes[0]->sets;
    // With a single set, a strip that showed the same picture on each button would go unnoticed.
    ASSERT_GT(sets.size(), 1u);
    for (std::size_t i = 0; i < sets.size(); ++i) {
        SCOPED_TRACE(sets[i]->Owner().Name());
        EXPECT_TRUE(Item(static_cast<int>(i)).Owner().ActiveSelf());
        EXPECT_EQ(Item(static_cast<int>(i)).mImage->GetSprite(), sets[i]->Icon());
    }
    EXPECT_EQ(t.ErrorCount(), 0u);
}

// Scene data binds calls by component and operation name, so renaming either in code still
// compiles. Without this walk over the scene the broken binding would show when the player presses
// the button.
TEST_F(HudScene, EveryBoundCallNamesARegisteredOperation) {
    std::vector<BoundCall> calls;
    for (const auto& root : t.world.Roots())
        ForEachObject(*root, [&](SceneObject& o) {
            for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
                Component& c = *o.ComponentAt(i);
                CallCollector collector(o.Path() + ":" + c.Type().Name(), calls);
                c.Fields(collector);
            }
        });
    // An empty list would make the loop below pass without checking anything.
    ASSERT_FALSE(calls.empty());
    for (const BoundCall& call : calls) {
        SCOPED_TRACE(call.where + " -> " + call.component + "." + call.operation);
        EXPECT_NE(call.target, nullptr) << "the target is in the scene";
        const TypeInfo* type = TypeInfo::Find(call.component);
        ASSERT_NE(type, nullptr) << "no component type " << call.component;
        EXPECT_NE(type->FindOperation(call.operation), nullptr) << "no operation " << call.operation;
    }
}

TEST_F(HudScene, ATapOnEveryHudButtonReachesIt) {
    // Vehicle selection has put its callbacks and badges on the strip: a tap would choose a vehicle or buy
    // one, and a badge covers the middle of its item. Each badge is shown on its own below.
    for (int i = 0; i < hud->maxButtons(); ++i) {
        hud->SetupScrollViewButton(i, nullptr, nullptr, nullptr);
        hud->RemoveVideoButtonCallback(i);
        hud->RemoveStoreButtonCallback(i);
        hud->SetVideoButtonActive(i, false);
        hud->SetStoreButtonActive(i, false);
        hud->SetBangButtonActive(i, false);
    }
    std::vector<OrinButton*> buttons;
    for (const char* holder : {HUD, "Canvas/EndScreens"})
        for (OrinButton* b : t.Find(holder)->GetAllInChildren<OrinButton>(true)) {
            const Image* plate = b->Owner().Get<Image>();
            if (plate && plate->receivesPointer) buttons.push_back(b); // the attention mark is only a sign
        }
    // Guards the loop in the same way: if the pointer filter above dropped the buttons, no tap
    // would be tried at all.
    ASSERT_GT(buttons.size(), 10u);
    for (OrinButton* button : buttons) {
        SceneObject& o = button->Owner();
        SCOPED_TRACE(o.Path());
        // Opens closed panels as well, so buttons on the end screens can be tapped without playing
        // a level through.
        const std::vector<SceneObject*> shown = ShowWithParents(o);
        // The bound calls would reload the level or open pages: count the click instead.
        const std::vector<UiCall> bound = button->onClick.calls;
        button->onClick.calls.clear();
        int clicks = 0;
        const UiListenerId id = button->onClick.AddListener([&] { ++clicks; });
        // A frame has to pass after the parents are shown, so that the button is laid out before
        // its centre is computed and the tap is sent.
        t.Step();
        ScrollIntoView(o);
        t.Tap(Centre(o));
        EXPECT_EQ(clicks, 1);
        // The listener refers to clicks, which ends with this round, so it has to be removed
        // before then. The saved calls go back in afterwards, and the next button meets the scene
        // as it was.
        button->onClick.RemoveListener(id);
        button->onClick.calls = bound;
        // A panel left open could lie over the next button and take its tap.
        for (SceneObject* s : shown) s->SetActive(false);
        t.Step();
    }
}

TEST_F(HudScene, TheNextButtonIsReachableOverTheClearScreen) {
    Orin::GameClearScreen::Inst()->Show(true, "$1200", 3);
    hud->ShowNextButton();
    t.Step();
    OrinButton& next = *hud->mNextButton->Get<OrinButton>();
    next.onClick.calls.clear();
    int clicks = 0;
    next.onClick.AddListener([&] { ++clicks; });
    // The tap goes to a screen position and not to the button directly. If the clear screen lay in
    // front it would take the tap, and the count would stay at 0.
    t.Tap(Centre(*hud->mNextButton));
    EXPECT_EQ(clicks, 1);
}

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

/// How many children of `o` are shown (the copies an effect makes are its children).
std::size_t ShownChildren(const SceneObject& o) {
    // Looks at direct children and their own active flag, so copies that an effect has hidden but
    // not destroyed do not count.
    std::size_t n = 0;
    for (std::size_t i = 0; i < o.ChildCount(); ++i) n += o.Child(i)->ActiveSelf() ? 1 : 0;
    return n;
}

TEST_F(HudScene, EveryStarPlaceShowsAndEarnedStarsPopInOverTheirOutlines) {
    Orin::GameClearScreen& clear = *Orin::GameClearScreen::Inst();
    for (int earned = 0; earned <= 3; ++earned) {
        SCOPED_TRACE(earned);
        // Closing the screen first makes each round begin hidden, so Show has to set up the stars
        // afresh and not build on the round before.
        clear.screen->SetActive(false);
        clear.Show(false, "$100", earned);
        t.Step();
        for (int i = 0; i < 3; ++i) {
            // Outlines and stars are matched by number: StarSlot0 belongs to stars[0]. With two
            // stars earned, stars 0 and 1 are active and star 2 is not, yet its outline is still
            // there.
            SceneObject* slot = clear.screen->FindChild("StarSlot" + std::to_string(i));
            ASSERT_NE(slot, nullptr);
            EXPECT_TRUE(slot->ActiveInHierarchy()) << "place " << i << " reads even when not earned";
            SceneObject& star = *clear.stars[static_cast<std::size_t>(i)];
            EXPECT_EQ(star.ActiveSelf(), i < earned);
            EXPECT_LT(Distance(Centre(*slot), Centre(star)), 1.0f) << "the star covers its own outline";
        }
        t.StepSeconds(2);
        for (int i = 0; i < earned; ++i)
            EXPECT_NEAR(clear.stars[static_cast<std::size_t>(i)]->Place().LocalScale().x, 1.0f, 1e-3f)
                << "star " << i << " is back to its size after the pop";
    }
}

TEST_F(HudScene, ConfettiFallsOnAClearWithStarsAndIsGoneAfterwards) {
    Orin::GameClearScreen& clear = *Orin::GameClearScreen::Inst();
    SceneObject& effects = *clear.effects;
    clear.Show(true, "$900", 3);
    // Samples the middle of the shower first; the later checks would also pass if no confetti had
    // ever been made.
    t.StepSeconds(0.6f);
    EXPECT_GT(ShownChildren(effects), 5u) << "the shower is falling";
    t.StepSeconds(5);
    auto* shower = effects.Get<Orin::ConfettiBurst>();
    ASSERT_NE(shower, nullptr);
    EXPECT_FALSE(shower->IsPlaying());
    EXPECT_EQ(ShownChildren(effects), 1u) << "only the emitter's own holder stays; no piece is left over";
}

TEST_F(HudScene, CoinsFlyIntoTheCounterForAGainOnly) {
    SceneObject* flight = t.Find("Canvas/CoinFly");
    ASSERT_NE(flight, nullptr);
    auto* coins = flight->Get<Orin::CoinFly>();
    ASSERT_NE(coins, nullptr);
    SceneObject* counterCoin = t.Find(std::string(HUD) + "/Money/Coin");
    ASSERT_EQ(coins->target.Get(), counterCoin) << "they fly into the counter's coin";

    // The loss comes first, while no coins from a gain can be in the air to blur the check.
    hud->DecreaseMoney(1500, 1000);
    t.Step();
    EXPECT_FALSE(coins->IsFlying()) << "spending flies no coins";

    hud->IncreaseMoney(1000, 1500);
    t.Step();
    EXPECT_TRUE(coins->IsFlying());
    EXPECT_GT(ShownChildren(*flight), 3u);
    // Each coin ends its flight on the counter: where it was last seen, it is almost there.
    std::vector<float> lastSeen(flight->ChildCount(), -1);
    // For each coin lastSeen keeps the distance to the counter while the coin is shown, with -1
    // meaning not in flight. In the first frame that finds the coin hidden, the stored distance
    // becomes its arrival and the entry returns to -1, so one flight is counted once.
    std::vector<float> arrivals;
    for (int frame = 0; frame < 120; ++frame) {
        for (std::size_t i = 0; i < flight->ChildCount(); ++i) {
            SceneObject& coin = *flight->Child(i);
            if (coin.ActiveSelf()) {
                lastSeen[i] = Distance(Centre(coin), Centre(*counterCoin));
            } else if (lastSeen[i] >= 0) {
                arrivals.push_back(lastSeen[i]);
                lastSeen[i] = -1;
            }
        }
        t.Step();
    }
    // A coin still in the air after 120 frames would make this too small, and one that went out
    // and came back would make it too large.
    EXPECT_EQ(arrivals.size(), static_cast<std::size_t>(coins->count)) << "every coin lands";
    // The limit is a twentieth of the flight area's width: with an area 1000 wide, a coin must be
    // less than 50 away when it was last seen.
    for (const float d : arrivals) EXPECT_LT(d, 0.05f * Width(*flight)) << "a coin vanishes short of the counter";
    t.StepSeconds(1);
    EXPECT_FALSE(coins->IsFlying());
    EXPECT_EQ(ShownChildren(*flight), 0u) << "no coin is left on the screen";
    EXPECT_EQ(MoneyText().text, "$1500") << "the count is the counter's own";
}

TEST_F(HudScene, TheVibrationButtonShowsItsSettingByItsLook) {
    SceneObject& button = hud->vibrationButtonImage->Owner();
    SceneObject* on = button.FindChild("On");
    SceneObject* off = button.FindChild("Off");
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(hud->vibrationOnMark.Get(), on);
    EXPECT_EQ(hud->vibrationOffMark.Get(), off);
    // Going off, on and off again covers both changes, so a mark that is switched on but not off
    // again would be noticed.
    for (const bool enabled : {false, true, false}) {
        SCOPED_TRACE(enabled);
        hud->SetVibrationButtonText(enabled);
        EXPECT_EQ(on->ActiveSelf(), enabled);
        EXPECT_EQ(off->ActiveSelf(), !enabled);
        EXPECT_TRUE(Near(hud->vibrationButtonImage->color, enabled ? hud->vibrationOnColor : hud->vibrationOffColor));
    }
    // If both settings had the same colour, the comparisons above would pass while the player saw
    // no difference in tint.
    EXPECT_FALSE(Near(hud->vibrationOnColor, hud->vibrationOffColor));
}

TEST_F(HudScene, TheChosenCardPopsAndSettlesAtItsSizeHoweverOftenItIsTapped) {
    ShowWithParents(Item(0).Owner());
    t.StepSeconds(1);
    SceneObject& icon = Item(0).mImage->Owner();
    // Measured after a second of settling and not assumed to be 1, so the test holds whatever size
    // the card's picture has in the scene.
    const Vec3 rest = icon.Place().LocalScale();
    OrinButton& press = *Item(0).mButton;
    // The card alone: the level flow's own handler would go on to the next step and hide the strip.
    press.onClick.RemoveAllListeners();
    // The pop still plays although the listeners were just removed, so it does not depend on them.
    press.onClick.Invoke();
    t.StepSeconds(0.08f);
    EXPECT_GT(icon.Place().LocalScale().x, rest.x * 1.1f) << "the picture swells at the tap";
    // Taps during the pop start it again from the card's own size: it never creeps larger.
    for (int i = 0; i < 4; ++i) {
        // The taps come 0.05 s apart, while the picture is still enlarged. If a pop took the size
        // it found as its base, each tap would leave the picture a little larger, and the
        // tolerance of 0.0001 at the end would show it.
        press.onClick.Invoke();
        t.StepSeconds(0.05f);
    }
    t.StepSeconds(1);
    EXPECT_NEAR(icon.Place().LocalScale().x, rest.x, 1e-4f);
    EXPECT_NEAR(icon.Place().LocalScale().y, rest.y, 1e-4f);
}

} // namespace
