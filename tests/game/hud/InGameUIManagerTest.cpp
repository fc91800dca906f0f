// The HUD controller and its scroll selector, driven the way the game controllers drive them: through
// InGameUIManager::Inst().
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/hud/InGameUIManager.h"
#include "game/hud/LegalSiteSetting.h"
#include "game/hud/UIScrollViewButtonController.h"
#include "game/hud/UIScrollViewController.h"
#include "kit/OrinButton.h"
#include "platform/render/Texture.h"
#include "platform/sdk/BrowserService.h"
#include "platform/sdk/Services.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectPlacement.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsEventManager.h"
#include "tests/game/hud/RecordingAnalytics.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::AnalyticsEventManager;
using Orin::OrinButton;
using Orin::Velmora::InGameUIManager;
using Orin::Velmora::LegalSiteSetting;
using Orin::Velmora::UIScrollViewButtonController;
using Orin::Velmora::UIScrollViewController;

namespace {

// A HUD with a strip of one button (the model for every copy). Button 0's video and store badges are their own
// overlays, so the unlock animation finds its icon. The press surface's scene-bound call shows the next button.
const char* kHud = R"({"objects": [
 {"name": "Hud", "id": 1, "rect": {}, "components": [{"type": "Canvas"}, {"type": "InGameUIManager",
   "mScrollView": 10, "mMoney": 30, "mNextButton": 43, "mStartButton": 44, "mFreeMoneyButton": 40,
   "vibrationButtonText": 41, "praiseText": 42}], "children": [
  {"name": "Strip", "id": 10, "rect": {"sizeDelta": [300, 100]}, "components": [
    {"type": "UIScrollViewController", "mButtons": [20]},
    {"type": "ScrollView", "content": 11}], "children": [
   {"name": "Content", "id": 11, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0],
     "offsetMax": [0, 0]}, "components": [{"type": "LayoutFitter", "fitSize": false}], "children": [
    {"name": "Item0", "id": 20, "rect": {}, "components": [{"type": "UIScrollViewButtonController",
      "mImage": 21, "mOnImage": 22, "mVideoOverlay": 23, "mStoreOverlay": 24, "mValue": 25, "mButton": 27,
      "mVideoButton": 23, "mStoreButton": 24, "mBangButton": 28, "mText": 26}], "children": [
     {"name": "Icon", "id": 21, "rect": {}, "components": [{"type": "Image"}]},
     {"name": "On", "id": 22, "rect": {}, "components": [{"type": "Image"}]},
     {"name": "Video", "id": 23, "active": false, "rect": {}, "components": [{"type": "Image"}, {"type": "OrinButton"}]},
     {"name": "Store", "id": 24, "active": false, "rect": {}, "components": [{"type": "Image"}, {"type": "OrinButton"}]},
     {"name": "Value", "id": 25, "rect": {}, "children": [
      {"name": "Price", "id": 26, "rect": {}, "components": [{"type": "Text"}]}]},
     {"name": "Press", "id": 27, "rect": {}, "components": [{"type": "Image"}, {"type": "OrinButton", "onClick": {"calls": [
      {"target": 1, "component": "InGameUIManager", "operation": "ShowNextButton"}]}}]},
     {"name": "Bang", "id": 28, "active": false, "rect": {}, "components": [{"type": "Image"}, {"type": "OrinButton"}]}]}]}]},
  {"name": "Money", "id": 30, "rect": {}, "components": [{"type": "UIMoneyController", "mRectTran": 30,
    "mText": 31}], "children": [{"name": "Amount", "id": 31, "rect": {}, "components": [{"type": "Text"}]}]},
  {"name": "FreeMoney", "id": 40, "rect": {}},
  {"name": "Vibration", "id": 41, "rect": {}, "components": [{"type": "Text"}]},
  {"name": "Praise", "id": 42, "rect": {}, "components": [{"type": "Text", "fontSize": 90}]},
  {"name": "Next", "id": 43, "rect": {}},
  {"name": "Start", "id": 44, "rect": {}}]},
 {"name": "Services", "id": 90, "components": [{"type": "AnalyticsEventManager"}]}]})";

using HudTest::RecordingAnalytics;

// Stands in for the browser and notes each address instead of opening it. It holds a reference to
// the caller's vector, which therefore has to be alive whenever OpenUrl is called.
class RecordingBrowser final : public BrowserService {
public:
    explicit RecordingBrowser(std::vector<std::string>& urls) : mUrls(urls) {}
    bool OpenUrl(std::string_view url) override {
        mUrls.emplace_back(url);
        return true;
    }

private:
    std::vector<std::string>& mUrls;
};

// Loads the HUD above into a world whose analytics and browser services write into `events` and
// `urls`, so that tests can check what the HUD sends out.
struct Hud : ::testing::Test {
    Testing::TestWorld t;
    std::vector<std::string> events;
    std::vector<std::string> urls;
    InGameUIManager* hud = nullptr;
    UIScrollViewController* strip = nullptr;

    void SetUp() override {
        // The services are replaced before the scene loads, so whatever the controllers report
        // while starting is recorded as well.
        Services::Of(t.world).Replace(std::make_unique<RecordingAnalytics>(events));
        Services::Of(t.world).Replace(std::make_unique<RecordingBrowser>(urls));
        ASSERT_TRUE(t.LoadScene("Hud", kHud));
        t.Step();
        // Both pointers belong to the scene loaded here. A test that loads the scene again has to
        // look its components up afresh.
        hud = InGameUIManager::Inst();
        ASSERT_NE(hud, nullptr);
        strip = t.FindComponent<UIScrollViewController>("Hud/Strip");
    }

    SceneObject& Content() { return *t.Find("Hud/Strip/Content"); }
    // Strip button i is child i of the content object. The child is used without a check, so the
    // strip must already have grown to that index.
    UIScrollViewButtonController& Item(int i) {
        SceneObject* child = Content().Child(static_cast<std::size_t>(i));
        return *child->Get<UIScrollViewButtonController>();
    }
    Text& Price(int i) { return *Item(i).mText; }
    // The HUD reports a scroll as a SEARCH event, so counting those gives the number of reported
    // scrolls.
    std::size_t ScrollReports() const {
        return static_cast<std::size_t>(std::count(events.begin(), events.end(), AnalyticsEvents::SEARCH));
    }
};

// Valid indices run from 0 to 25. Using a valid index past the end adds the buttons up to it, and
// an index outside the range changes nothing.
TEST_F(Hud, StripGrowsUpToIndex25AndRefusesOutsideIt) {
    struct Case {
        int index;
        int countAfter;
    };
    // The cases build on each other. -1 and 26 leave the single button alone, 7 fills the strip to
    // 8 buttons, 25 fills it to 26, the second 26 is refused at full size, and 4 already exists.
    for (const Case c : {Case{-1, 1}, Case{26, 1}, Case{7, 8}, Case{25, 26}, Case{26, 26}, Case{4, 26}}) {
        hud->SetButtonText(c.index, "$" + std::to_string(c.index));
        EXPECT_EQ(hud->maxButtons(), c.countAfter) << "index " << c.index;
    }
    EXPECT_EQ(Content().ChildCount(), 26u);
    EXPECT_EQ(Price(7).text, "$7");
    EXPECT_EQ(Price(25).text, "$25");
    EXPECT_FALSE(strip->IsValid(26));
    EXPECT_FALSE(strip->IsValid(-1));
}

// A new button copies button 0 as it looks at that moment, including text, colour and visible
// badges, and not as the scene first defined it.
TEST_F(Hud, GrownButtonStartsAsButton0LooksWithItsSceneCallsButNotItsRunTimeListeners) {
    int clicks = 0;
    // This listener is added in code to the very button that will be copied, so a copied listener
    // would show up in `clicks`.
    hud->SetupScrollViewButton(
        0, nullptr, [&] { ++clicks; }, nullptr);
    hud->SetButtonText(0, "$500");
    hud->SetButtonColor(0, Color{0, 0, 1, 1});
    hud->SetStoreButtonActive(0, true);

    hud->SetBangButtonActive(3, false); // grows to index 3 without touching what it copies
    UIScrollViewButtonController& grown = Item(3);
    EXPECT_EQ(grown.mText->text, "$500");
    EXPECT_EQ(grown.mImage->color.b, 1.0f);
    EXPECT_EQ(grown.mImage->color.r, 0.0f);
    EXPECT_TRUE(grown.mStoreButton->Owner().ActiveSelf());
    EXPECT_FALSE(grown.mVideoButton->Owner().ActiveSelf());

    ASSERT_FALSE(t.Find("Hud/Next")->ActiveSelf()) << "hidden when the HUD starts";
    // The press surface in the scene carries a call to ShowNextButton. One Invoke on the copy
    // therefore tests both kinds of listener: the count stays 0 and the Next button appears.
    grown.mButton->onClick.Invoke();
    EXPECT_EQ(clicks, 0) << "run-time listeners are not copied";
    EXPECT_TRUE(t.Find("Hud/Next")->ActiveSelf()) << "scene-bound calls are";
}

TEST_F(Hud, InitButtonWithoutCallbacksClearsThePreviousPhasesListeners) {
    int oldClicks = 0, oldDrags = 0, newClicks = 0;
    hud->SetupScrollViewButton(
        1, nullptr, [&] { ++oldClicks; }, [&] { ++oldDrags; });
    // Null callbacks are not a request to keep the old ones: the setup first drops the click and
    // drag listeners of the earlier call.
    hud->SetupScrollViewButton(1, nullptr, nullptr, nullptr);
    OrinButton& press = *Item(1).mButton;
    press.onClick.Invoke();
    press.onBeginDragEvent.Invoke();
    EXPECT_EQ(oldClicks, 0);
    EXPECT_EQ(oldDrags, 0);
    // `calls` holds the bindings from the scene, here the single ShowNextButton, and clearing the
    // run-time listeners must leave it alone.
    EXPECT_EQ(press.onClick.calls.size(), 1u) << "the scene's binding stays";

    hud->SetupScrollViewButton(
        1, nullptr, [&] { ++newClicks; }, nullptr);
    // A button that was cleared can be set up again, and the new listener runs once per click.
    press.onClick.Invoke();
    EXPECT_EQ(newClicks, 1);
    EXPECT_TRUE(Item(1).Owner().ActiveSelf());
}

TEST_F(Hud, BadgeCallbacksAreReplacedNotStacked) {
    int first = 0, second = 0;
    hud->SetOnClickStoreButtonCallback(0, [&] { ++first; });
    // The second callback takes the place of the first, so one click raises `second` to 1 and
    // leaves `first` at 0.
    hud->SetOnClickStoreButtonCallback(0, [&] { ++second; });
    Item(0).mStoreButton->onClick.Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    hud->RemoveStoreButtonCallback(0);
    Item(0).mStoreButton->onClick.Invoke();
    EXPECT_EQ(second, 1);
}

// The loop grows the strip from 1 to 12 buttons and gives each a text and two badges, so the reset
// has to reach grown buttons as well as the one from the scene.
TEST_F(Hud, ResetHidesEveryButtonOfAGrownStripAndClearsTextsAndBadges) {
    for (int i = 0; i < 12; ++i) {
        hud->SetupScrollViewButton(i, nullptr, nullptr, nullptr);
        hud->SetButtonText(i, "$1");
        hud->SetVideoButtonActive(i, true);
        hud->SetBangButtonActive(i, true);
    }
    hud->ResetScrollView();
    // The reset hides buttons but does not remove them. The assertion stops the test if any are
    // gone, because Item would then use a missing child.
    ASSERT_EQ(hud->maxButtons(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_FALSE(Item(i).Owner().ActiveSelf()) << i;
        EXPECT_EQ(Price(i).text, "") << i;
        EXPECT_FALSE(Item(i).mVideoButton->Owner().ActiveSelf()) << i;
        EXPECT_FALSE(Item(i).mBangButton->Owner().ActiveSelf()) << i;
    }
}

TEST_F(Hud, OnlyTheFirstScrollOfASceneLoadIsReported) {
    ScrollView& scroll = *t.FindComponent<ScrollView>("Hud/Strip");
    // Invoking the event directly stands for the player scrolling; two different positions still
    // give one report.
    scroll.onValueChanged.Invoke(Vec2{0.3f, 0});
    scroll.onValueChanged.Invoke(Vec2{0.6f, 0});
    EXPECT_EQ(ScrollReports(), 1u);

    // `events` belongs to the fixture and survives the reload, so the total goes from 1 to 2 when
    // the new scene reports its own first scroll.
    ASSERT_TRUE(t.LoadScene("Hud", kHud));
    t.Step();
    t.FindComponent<ScrollView>("Hud/Strip")->onValueChanged.Invoke(Vec2{0.1f, 0});
    EXPECT_EQ(ScrollReports(), 2u) << "a reloaded scene reports its first scroll again";
}

TEST_F(Hud, SwitchingScrollingOffSnapsBackToTheStart) {
    auto& content = static_cast<RectPlacement&>(Content().Place());
    // The content is stretched between its parent's corners, so moving both offsets by -500 shifts
    // it to the left without changing its size, as a scrolled strip would be.
    content.SetOffsetMin({-500, 0});
    content.SetOffsetMax({-500, 0});
    // Switching off has to do two things: put the offsets back to zero and disable the ScrollView
    // component. Without the first, the strip would stay stuck at its scrolled position.
    hud->SetScrollViewScrolling(false);
    EXPECT_EQ(content.OffsetMin(), (Vec2{0, 0}));
    EXPECT_EQ(content.OffsetMax(), (Vec2{0, 0}));
    EXPECT_FALSE(t.FindComponent<ScrollView>("Hud/Strip")->Enabled());

    hud->SetScrollViewScrolling(true);
    EXPECT_TRUE(t.FindComponent<ScrollView>("Hud/Strip")->Enabled());
}

TEST_F(Hud, NotEnoughMoneyFlashEndsWhiteAndTouchesTheCounterOnlyWhenAsked) {
    Text& amount = *t.FindComponent<Text>("Hud/Money/Amount");
    for (const bool highlightHeldMoney : {false, true}) {
        // Starting from pure green makes the flash visible as any red above 0. It also shows that
        // the flash ends in white and does not restore the colour it found.
        Price(0).SetColor(Color{0, 1, 0, 1});
        hud->NotEnoughMoney(0, highlightHeldMoney);
        t.StepSeconds(0.3f);
        EXPECT_GT(Price(0).color.r, 0.0f);
        // The counter's green channel drops below 1 while it flashes, so it has to differ from
        // white exactly in the round that asked for it.
        EXPECT_EQ(amount.color.g < 1.0f, highlightHeldMoney) << "counter flashes only when asked";
        // Two more seconds let the flash run out before the final colour is checked.
        t.StepSeconds(2);
        EXPECT_EQ(Price(0).color, (Color{1, 1, 1, 1}));
    }
}

// The icon's fade runs alongside an animation of the given length, and that length decides how the
// icon ends: hidden after 0.3 s, shown after 1.2 s. Its alpha is back at 1 in both cases, so it
// can be shown again without further setup.
TEST_F(Hud, UnlockAnimationAgainstTheIconFade) {
    struct Case {
        float seconds;
        bool iconActiveAtEnd;
    };
    for (const Case c : {Case{0.3f, false}, Case{1.2f, true}}) {
        // The state is set again in each round because the first one leaves the store badge
        // hidden. With the store badge showing and the video badge off, the animation picks the
        // store overlay as its icon; in this scene button and overlay are the same object.
        hud->SetStoreButtonActive(0, true);
        hud->SetVideoButtonActive(0, false);
        hud->SetBangButtonActive(0, true);
        UIScrollViewButtonController& item = Item(0);
        Image& icon = *item.mStoreOverlay->Get<Image>();

        hud->UnlockAnimation(0, c.seconds);
        EXPECT_EQ(strip->IconObject.Get(), item.mStoreOverlay.Get());
        // These hold before any frame has run: the price and the bang badge are hidden and the
        // "on" image is transparent as soon as the call returns.
        EXPECT_FALSE(item.mValue->ActiveSelf());
        EXPECT_FALSE(item.mBangButton->Owner().ActiveSelf());
        EXPECT_EQ(item.mOnImage->color.a, 0.0f);

        // The price is back 0.1 s after the given length. The icon is checked a second later, when
        // its own fade has finished too.
        t.StepSeconds(c.seconds + 0.1f);
        EXPECT_TRUE(item.mValue->ActiveSelf()) << c.seconds;
        t.StepSeconds(1);
        EXPECT_EQ(item.mStoreOverlay->ActiveSelf(), c.iconActiveAtEnd) << c.seconds;
        EXPECT_EQ(icon.color.a, 1.0f) << c.seconds;
    }
}

TEST_F(Hud, FreeMoneyButtonAsksTheLevelFlowOnlyWhenShowing) {
    SceneObject& button = *t.Find("Hud/FreeMoney");
    // No level flow in this scene: asking it is what logs.
    hud->SetFreeMoneyButtonActive(false);
    EXPECT_FALSE(button.ActiveSelf());
    EXPECT_FALSE(t.Logged("no level flow"));

    // The button is shown by hand first, so finding it hidden afterwards proves that the call
    // switched it off and did not just leave it as it was.
    button.SetActive(true);
    hud->SetFreeMoneyButtonActive(true);
    EXPECT_FALSE(button.ActiveSelf()) << "not allowed without a level flow";
    EXPECT_TRUE(t.Logged("no level flow"));
}

TEST_F(Hud, SuperPraiseMakesTwoPopUpsThatRemoveThemselves) {
    // Pop-ups are added behind the existing children, so the two new ones sit at `before` and
    // `before` + 1, the super praise first.
    const std::size_t before = t.Find("Hud")->ChildCount();
    hud->PopPraise(Vec3{0, 0, 0}, true);
    ASSERT_EQ(t.Find("Hud")->ChildCount(), before + 2);
    std::vector<Text*> pops;
    for (std::size_t i = before; i < before + 2; ++i) pops.push_back(t.Find("Hud")->Child(i)->Get<Text>());
    // The handles turn false when their objects are destroyed. After the steps below the raw
    // pointers in `pops` may point to removed texts, so only the handles are used there.
    const Handle<SceneObject> ordinary(&pops[1]->Owner()), super(&pops[0]->Owner());
    // The template's size in the scene is 90; the ordinary word is set smaller, and the super one
    // is left as copied.
    EXPECT_EQ(pops[1]->fontSize, 65);
    EXPECT_EQ(pops[0]->fontSize, 90) << "a super praise keeps the template's size";
    EXPECT_TRUE(pops[0]->text == "Section Complete!" || pops[0]->text == "Perfect Section!") << pops[0]->text;
    EXPECT_FALSE(t.Find("Hud/Praise")->ActiveSelf()) << "the template stays hidden";

    t.StepSeconds(0.7f);
    EXPECT_FALSE(ordinary) << "the ordinary word is gone after 0.5 s";
    EXPECT_TRUE(super);
    // By now 1.4 s have passed, so the super praise lives longer than 0.7 s but no longer than 1.4
    // s.
    t.StepSeconds(0.7f);
    EXPECT_FALSE(super);
}

// A second call on the same button does not replace the first. Each returns its own sequence, and
// whoever starts a pulse has to keep that sequence to stop it.
TEST_F(Hud, AppealTwiceRunsTwoPulses) {
    OrinButton& press = *Item(0).mButton;
    TweenEngine& tweens = TweenEngine::Of(t.world);
    const std::size_t before = tweens.ActiveCount();
    Sequence a = InGameUIManager::Appeal(press, true);
    Sequence b = InGameUIManager::Appeal(press, false);
    // More than `before` + 1 means that at least two tweens were added, so the second call did not
    // reuse the first one's.
    EXPECT_GT(tweens.ActiveCount(), before + 1);
    EXPECT_EQ(press.Owner().Get<Image>()->color, (Color{1, 0.5f, 0.7f, 1}));
    // Both pulses are still running after ten seconds, so they cannot be relied on to stop by
    // themselves within a short wait.
    t.StepSeconds(10);
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_TRUE(b.IsPlaying());
    a.Kill();
    EXPECT_TRUE(b.IsPlaying());
}

TEST_F(Hud, VibrationTexts) {
    for (const auto& [enabled, text] : {std::pair{true, "Vibration: ON"}, std::pair{false, "Vibration: OFF"}}) {
        hud->SetVibrationButtonText(enabled);
        EXPECT_EQ(t.FindComponent<Text>("Hud/Vibration")->text, text);
    }
}

TEST_F(Hud, LegalLinksOpenOnlyHttpsOnTheConfiguredSite) {
    // No site has been configured yet, so this opens the page on the default site, while the next
    // call uses the one set in between.
    hud->OpenPrivacyPolicy();
    LegalSiteSetting::Of(t.world).site = "https://maker.example";
    hud->OpenTermsOfUse();
    EXPECT_EQ(urls, (std::vector<std::string>{"https://velmora.example/en/privacy/index.html",
                                              "https://maker.example/en/terms/index.html"}));

    // The refused forms include other schemes, a missing host, a user part before the host and a
    // trailing slash; the page path brings its own slash. A refused site opens nothing and does
    // not fall back to the default one, so the count stays at 2.
    for (const char* bad : {"http://maker.example", "javascript:alert(1)", "https://", "https://user@evil.example",
                            "https://maker.example/", "ftp://maker.example", ""}) {
        LegalSiteSetting::Of(t.world).site = bad;
        hud->OpenPrivacyPolicy();
        EXPECT_EQ(urls.size(), 2u) << bad;
    }
}

} // namespace
