/*
 * Feeds made-up window events to the input feed and checks what the game's Input reports, with and
 * without an ad on screen. An event goes in through feed.Handle, and pointer and key state is read
 * once t.Step has run the world. Window points count down from the top left while screen pixels
 * count up from the bottom left, so y is flipped on the way. The ad tests first put up a locally
 * served ad, then check which presses it keeps from the game.
 */
#include <gtest/gtest.h>

#include "platform/gl/AdOverlay.h"
#include "platform/gl/InputFeed.h"
#include "platform/sdk/LocalAdService.h"
#include "platform/sdk/Services.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

// The feed is built from t.world, so t has to be declared before it. SetUp makes window and
// drawable the same size, which gives one pixel per point and a flip of 479 - y.
struct WindowInput : ::testing::Test {
    Testing::TestWorld t;
    InputFeed feed{t.world};
    Input& input = t.world.Ensure<Input>();
    void SetUp() override { feed.SetSizes({270, 480}, {270, 480}); }
};

TEST_F(WindowInput, MousePointsBecomeScreenPixelsFromTheBottomLeft) {
    feed.Handle(WindowEvent::Mouse(WindowEventKind::MouseDown, {20, 0}));
    t.Step();
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_EQ(input.PointerPosition(), Vec2(20, 479)) << "the window's top row is the screen's highest";
    feed.Handle(WindowEvent::Mouse(WindowEventKind::MouseMove, {30, 479}));
    t.Step();
    EXPECT_EQ(input.PointerPosition(), Vec2(30, 0));
    EXPECT_TRUE(input.PointerHeld());
    feed.Handle(WindowEvent::Mouse(WindowEventKind::MouseUp, {30, 479}));
    t.Step();
    EXPECT_TRUE(input.PointerReleased());
}

TEST_F(WindowInput, HighDensityWindowsScalePointsToDrawablePixels) {
    feed.SetSizes({270, 480}, {540, 960});
    // Two pixels per point: x is 100 * 2 = 200 and y is 959 - 0 * 2 = 959.
    EXPECT_EQ(feed.MouseToScreen({100, 0}), Vec2(200, 959));
    // Touches arrive as fractions of the window and span pixel 0 to pixel 539, so 0.5 gives 269.5
    // rather than 270.
    EXPECT_EQ(feed.TouchToScreen({0.5f, 1.0f}), Vec2(269.5f, 0));
    EXPECT_EQ(feed.TouchToScreen({-3, 7}), Vec2(0, 0)) << "positions off the window are held to its edge";
}

TEST_F(WindowInput, InjectedMousePointsLandOnTheScreenPixelTheyAimAt) {
    struct Case {
        Vec2Int window;
        Vec2Int drawable;
        Vec2 screen;
        Vec2 windowPoint;
    };
    const Case cases[] = {
        {{270, 480}, {270, 480}, {20, 479}, {20, 0}},   // the screen's highest row is the window's top
        {{270, 480}, {270, 480}, {135, 0}, {135, 479}}, // and its lowest the window's bottom
        {{270, 480}, {540, 960}, {200, 959}, {100, 0}}, // two pixels per point
        {{270, 480}, {540, 960}, {101, 480}, {50.5f, 239.5f}},
    };
    for (const Case& c : cases) {
        feed.SetSizes(c.window, c.drawable);
        // In the last case x is 101 / 2 = 50.5 and y is (959 - 480) / 2 = 239.5; rounding to whole
        // points would miss the pixel on the way back.
        EXPECT_EQ(feed.ScreenToMouse(c.screen), c.windowPoint) << c.screen.x << "," << c.screen.y;
        EXPECT_EQ(feed.MouseToScreen(feed.ScreenToMouse(c.screen)), c.screen) << "and back";
    }
}

TEST_F(WindowInput, TheFirstFingerDrivesThePointerAndASecondIsIgnored) {
    feed.Handle(WindowEvent::Touch(WindowEventKind::TouchDown, {0.5f, 0.5f}, 7));
    feed.Handle(WindowEvent::Touch(WindowEventKind::TouchDown, {0.1f, 0.1f}, 8));
    feed.Handle(WindowEvent::Mouse(WindowEventKind::MouseMove, {1, 1})); // the mouse waits for the finger
    t.Step();
    EXPECT_TRUE(input.PointerPressed());
    // Finger 7 is at the middle: 0.5 * 269 = 134.5 and 0.5 * 479 = 239.5.
    EXPECT_EQ(input.PointerPosition(), Vec2(134.5f, 239.5f));
    feed.Handle(WindowEvent::Touch(WindowEventKind::TouchUp, {0.1f, 0.1f}, 8));
    t.Step();
    EXPECT_TRUE(input.PointerHeld()) << "lifting the second finger does not release the first";
    feed.Handle(WindowEvent::Touch(WindowEventKind::TouchMove, {0.0f, 1.0f}, 7));
    // Move and lift both come before one step, so the release has to carry the finger's last
    // place, not the one seen a step earlier.
    feed.Handle(WindowEvent::Touch(WindowEventKind::TouchUp, {0.0f, 1.0f}, 7));
    t.Step();
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_EQ(input.PointerPosition(), Vec2(0, 0));
}

TEST_F(WindowInput, KeysReachTheKeyboardAndUnknownKeysAreDropped) {
    feed.Handle(WindowEvent::KeyEvent(WindowEventKind::KeyDown, Key::R));
    feed.Handle(WindowEvent::KeyEvent(WindowEventKind::KeyDown, Key::None));
    t.Step();
    EXPECT_TRUE(input.KeyPressed(Key::R));
    feed.Handle(WindowEvent::KeyEvent(WindowEventKind::KeyUp, Key::R));
    t.Step();
    EXPECT_FALSE(input.KeyHeld(Key::R));
}

TEST_F(WindowInput, MinimisingPausesOnceAndRestoringResumesOnce) {
    std::vector<bool> calls;
    Connection c = Services::Of(t.world).Lifecycle().OnPause([&](bool paused) { calls.push_back(paused); });
    // Press and minimise reach the feed before the same step, so the press must not be left behind
    // as a hold.
    feed.Handle(WindowEvent::Mouse(WindowEventKind::MouseDown, {10, 10}));
    feed.Handle(WindowEvent::Of(WindowEventKind::Minimized));
    // The repeat must not reach the lifecycle: calls has to end as one true and one false.
    feed.Handle(WindowEvent::Of(WindowEventKind::Minimized));
    EXPECT_TRUE(feed.Minimized());
    t.Step();
    EXPECT_FALSE(input.PointerHeld()) << "a pointer held when the window went away is let go";
    feed.Handle(WindowEvent::Of(WindowEventKind::Restored));
    feed.Handle(WindowEvent::Of(WindowEventKind::Restored));
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Services::Of(t.world).Lifecycle().Paused());
}

TEST_F(WindowInput, ClosingTheWindowAsksToQuit) {
    EXPECT_FALSE(feed.QuitRequested());
    feed.Handle(WindowEvent::Of(WindowEventKind::Quit));
    EXPECT_TRUE(feed.QuitRequested());
}

// The ad loads without delay, counts down for half a second and, with autoClose off, stays up
// until something closes it.
struct WindowAds : WindowInput {
    LocalAdService* ads = nullptr;
    void SetUp() override {
        WindowInput::SetUp();
        ads = Services::Of(t.world).LocalAds();
        ASSERT_NE(ads, nullptr);
        ads->Settings().loadSeconds = 0;
        ads->Settings().onScreenSeconds = 0.5;
        ads->Settings().autoClose = false;
        ads->Initialize();
    }
    // Polls for at most ten steps, so an ad that fails to load fails the test instead of hanging
    // it. Returns void because ASSERT_TRUE needs that.
    void ShowVideo() {
        ads->LoadRewardedAd("video");
        for (int i = 0; i < 10 && !ads->IsRewardedAdReady("video"); ++i) t.Step();
        ASSERT_TRUE(ads->IsRewardedAdReady("video"));
        ads->ShowRewardedAd("video");
        t.Step();
        ASSERT_TRUE(ads->OnScreen());
    }
    /// The close button's centre in window points.
    Vec2 CloseButton() const {
        // Needs an ad on screen, as OnScreen() is dereferenced. The size must match the one given
        // to SetSizes, or the click would miss the button.
        const UiRect r = AdOverlay::LayoutFor(*ads->OnScreen(), 270, 480).closeButton;
        const Vec2 c = (r.min + r.max) * 0.5f;
        // Undoes the feed's flip: a centre at screen y 470 is window y 9.
        return {c.x, 479 - c.y};
    }
    // Down and up are sent with no step between them, so the world meets the whole click at once.
    void Click(Vec2 window) {
        feed.Handle(WindowEvent::Mouse(WindowEventKind::MouseDown, window));
        feed.Handle(WindowEvent::Mouse(WindowEventKind::MouseUp, window));
    }
};

TEST_F(WindowAds, PressesOnAFullScreenAdNeverReachTheGame) {
    ShowVideo();
    Click({135, 240});
    t.Step();
    EXPECT_FALSE(input.PointerPressed());
    EXPECT_TRUE(ads->OnScreen()) << "a click on the ad itself does not close it";
}

TEST_F(WindowAds, TheCloseButtonClosesAndTheRewardIsTheServicesCall) {
    int rewards = 0;
    int hidden = 0;
    Connection r = ads->Events().rewarded.rewardReceived.Connect([&](const AdInfo&, const AdReward&) { ++rewards; });
    Connection h = ads->Events().rewarded.hidden.Connect([&](const AdInfo&) { ++hidden; });
    ShowVideo();
    const Vec2 close = CloseButton();
    Click(close);
    t.Step(2);
    EXPECT_FALSE(ads->OnScreen());
    EXPECT_EQ(hidden, 1);
    // Also shows that hiding and rewarding are separate events: hidden has fired once while
    // rewards is still 0.
    EXPECT_EQ(rewards, 0) << "a video closed before its countdown ends pays nothing";

    ShowVideo();
    // Waits out the countdown this time; the limit of 60 steps turns a countdown that never ends
    // into a failed assert.
    for (int i = 0; i < 60 && !ads->OnScreen()->finished; ++i) t.Step();
    ASSERT_TRUE(ads->OnScreen()->finished);
    Click(CloseButton());
    t.Step(2);
    EXPECT_FALSE(ads->OnScreen());
    EXPECT_EQ(rewards, 1);
}

TEST_F(WindowAds, APressThatStartsOnTheCloseButtonButEndsElsewhereDoesNothing) {
    ShowVideo();
    feed.Handle(WindowEvent::Mouse(WindowEventKind::MouseDown, CloseButton()));
    // The release lands mid-window, off the button, so the press and the release have to agree
    // before the ad closes.
    feed.Handle(WindowEvent::Mouse(WindowEventKind::MouseUp, {135, 240}));
    t.Step(2);
    EXPECT_TRUE(ads->OnScreen());
}

TEST_F(WindowAds, AnAdComingUpUnderAHeldPointerTakesItFromTheGame) {
    feed.Handle(WindowEvent::Mouse(WindowEventKind::MouseDown, {50, 50}));
    t.Step();
    EXPECT_TRUE(input.PointerHeld());
    ShowVideo();
    // No window event arrives after the ad comes up, so Sync is where the feed gets to notice it
    // and let the pointer go.
    feed.Sync();
    t.Step();
    EXPECT_FALSE(input.PointerHeld());
    // The game sees an ordinary release, so a drag in progress can end in the usual way.
    EXPECT_TRUE(input.PointerReleased());
}

TEST_F(WindowAds, AShownBannerKeepsItsStripButLetsTheRestThrough) {
    ads->CreateBanner("banner", BannerPosition::BottomCentre);
    ads->ShowBanner("banner");
    for (int i = 0; i < 5; ++i) t.Step();
    const auto banners = ads->Banners();
    ASSERT_EQ(banners.size(), 1u);
    ASSERT_TRUE(AdOverlay::BannerShown(banners[0]));
    const UiRect strip = AdOverlay::BannerRect(banners[0], 270, 480);
    EXPECT_EQ(strip.min, Vec2(0, 0));
    EXPECT_NEAR(strip.max.y, AdOverlay::BANNER_HEIGHT * 0.25f, 1e-4f);

    Click({135, 478}); // the bottom row: on the banner
    t.Step();
    EXPECT_FALSE(input.PointerPressed());
    // Window y 100 is screen y 379, well away from the strip at the bottom, where the click above
    // landed at screen y 1.
    feed.Handle(WindowEvent::Mouse(WindowEventKind::MouseDown, {135, 100}));
    t.Step();
    EXPECT_TRUE(input.PointerPressed());
}

TEST(AdOverlayLayout, CountsDownWholeSecondsAndSaysWhenTheRewardIsEarned) {
    OnScreenAd ad;
    ad.format = AdFormat::Rewarded;
    ad.duration = 5;
    ad.timeLeft = 2.2;
    AdOverlay::Layout l = AdOverlay::LayoutFor(ad, 540, 960);
    // Seconds are rounded up, so 2.2 left reads as 3 and the text does not reach 0 while time
    // remains.
    EXPECT_EQ(l.countdown, "Reward in 3 s");
    EXPECT_GT(l.progressFill.max.x, l.progressFill.min.x);
    // 2.8 of the 5 seconds have run, so the bar must be neither empty nor full.
    EXPECT_LT(l.progressFill.max.x, l.progressBack.max.x);
    ad.finished = true;
    ad.timeLeft = 0;
    l = AdOverlay::LayoutFor(ad, 540, 960);
    EXPECT_NE(l.countdown.find("Reward earned"), std::string::npos);
    EXPECT_FLOAT_EQ(l.progressFill.max.x, l.progressBack.max.x);
    EXPECT_GT(l.closeButton.min.y, l.panel.max.y) << "the close button sits above the ad, top right";
    // 270 is half of the 540 width, so this puts the button in the right half.
    EXPECT_GT(l.closeButton.min.x, 270.0f);
}

} // namespace
