/*
 * Turns an ad service's state into pixel rectangles and text for drawing, and turns presses on a
 * full-screen ad into a close or a click. The layout functions keep no state, so drawing and hit
 * testing work from the same rectangles. Press remembers where a press began, and Release lays the
 * ad out again before deciding what the pair meant.
 */
#include "platform/gl/AdOverlay.h"

#include <algorithm>

#include "platform/core/Format.h"

namespace Platform {

namespace {

// The smaller ratio wins, so sizes taken from the reference fit both ways. At 1920 × 1080 the
// ratios are 1.78 and 0.5625, so the 110-unit close button becomes about 62 pixels wide.
float ScaleOf(int width, int height) {
    return std::min(static_cast<float>(std::max(width, 1)) / 1080.0f,
                    static_cast<float>(std::max(height, 1)) / 1920.0f);
}

UiRect Rect(float x, float y, float w, float h) { return {{x, y}, {x + w, y + h}}; }

} // namespace

AdOverlay::Layout AdOverlay::LayoutFor(const OnScreenAd& ad, int width, int height) {
    const float s = ScaleOf(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    Layout out;
    out.screen = Rect(0, 0, w, h);
    const float panelW = w * 0.84f;
    const float panelH = h * 0.46f;
    out.panel = Rect((w - panelW) * 0.5f, (h - panelH) * 0.5f, panelW, panelH);
    const float close = CLOSE_BUTTON_SIZE * s;
    const float margin = MARGIN * s;
    out.closeButton = Rect(w - margin - close, h - margin - close, close, close);
    const float barH = 18 * s;
    // With y pointing up, the bar lies below the panel, two bar heights clear of it.
    out.progressBack = Rect(out.panel.min.x, out.panel.min.y - 3 * barH, panelW, barH);
    // With 12 of 30 seconds left the bar is 0.6 full. A duration of zero or less counts as full,
    // which also avoids dividing by it.
    const double shown = ad.duration > 0 ? 1.0 - std::clamp(ad.timeLeft / ad.duration, 0.0, 1.0) : 1.0;
    out.progressFill = out.progressBack;
    out.progressFill.max.x = out.progressBack.min.x + panelW * static_cast<float>(ad.finished ? 1.0 : shown);

    const bool video = ad.format == AdFormat::Rewarded;
    out.panelColor = video ? Color{0.16f, 0.52f, 0.36f, 1} : Color{0.22f, 0.36f, 0.66f, 1};
    out.title = video ? "Rewarded video" : "Advertisement";
    if (video)
        out.countdown = ad.finished ? "Reward earned - close the video" : Format("Reward in {0} s", ad.Countdown());
    else
        out.countdown = ad.finished ? "Close the ad to go on" : Format("Ad ends in {0} s", ad.Countdown());
    out.titleSize = 90 * s;
    out.countdownSize = 56 * s;
    return out;
}

UiRect AdOverlay::BannerRect(const BannerView& banner, int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float bh = BANNER_HEIGHT * ScaleOf(width, height);
    switch (banner.position) {
    case BannerPosition::TopLeft:
    case BannerPosition::TopCentre:
    case BannerPosition::TopRight:
        // A banner spans the full width, so left, centre and right give the same strip.
        return Rect(0, h - bh, w, bh);
    case BannerPosition::Centre:
        return Rect(0, (h - bh) * 0.5f, w, bh);
    default:
        return Rect(0, 0, w, bh);
    }
}

bool AdOverlay::Covers(const LocalAdService& ads, Vec2 screen, int width, int height) {
    if (ads.OnScreen()) return true;
    for (const BannerView& banner : ads.Banners())
        if (BannerShown(banner) && BannerRect(banner, width, height).Contains(screen)) return true;
    return false;
}

void AdOverlay::Press(LocalAdService& ads, Vec2 screen, int width, int height) {
    mPressed = false;
    if (!ads.OnScreen()) return;
    mPressed = true;
    mPressOnClose = LayoutFor(*ads.OnScreen(), width, height).closeButton.Contains(screen);
}

void AdOverlay::Release(LocalAdService& ads, Vec2 screen, int width, int height) {
    if (!mPressed) return;
    mPressed = false;
    if (!ads.OnScreen()) return;
    const bool onClose = LayoutFor(*ads.OnScreen(), width, height).closeButton.Contains(screen);
    // Both ends must agree: sliding onto or off the close button between press and release does
    // nothing.
    if (mPressOnClose && onClose)
        ads.CloseAd();
    else if (!mPressOnClose && !onClose)
        ads.ClickAd();
}

} // namespace Platform
