// The local ad network's ads as the player sees them: a full-screen interstitial or rewarded video with its
// countdown and close button, and banner strips. Layout and the player's presses live here; the HUD drawer
// paints the layout. Whether a video pays out is the ad service's call: this only forwards the close.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/sdk/LocalAdService.h"
#include "platform/ui/RectPlacement.h"

namespace Platform {

class AdOverlay {
public:
    /// Sizes in the HUD's 1080 × 1920 reference units, scaled like a canvas.
    static constexpr float BANNER_HEIGHT = 150;
    static constexpr float CLOSE_BUTTON_SIZE = 110;
    static constexpr float MARGIN = 36;

    /// Screen pixels, origin bottom-left.
    struct Layout {
        UiRect screen;
        UiRect panel;
        UiRect closeButton;
        UiRect progressBack;
        UiRect progressFill;
        Color panelColor;
        std::string title;
        std::string countdown;
        /// Text heights in pixels.
        float titleSize = 0;
        float countdownSize = 0;
    };

    static Layout LayoutFor(const OnScreenAd& ad, int width, int height);
    static UiRect BannerRect(const BannerView& banner, int width, int height);
    static bool BannerShown(const BannerView& banner) { return banner.visible && banner.loaded; }

    /// Whether a press at `screen` belongs to an ad (anywhere while one covers the screen, or a shown banner).
    static bool Covers(const LocalAdService& ads, Vec2 screen, int width, int height);

    /// The player's pointer over a full-screen ad: a release on the close button closes it, one on the ad
    /// itself is a click. Presses and releases must come in pairs; a press elsewhere is ignored.
    void Press(LocalAdService& ads, Vec2 screen, int width, int height);
    void Release(LocalAdService& ads, Vec2 screen, int width, int height);
    bool Pressed() const { return mPressed; }

private:
    bool mPressed = false;
    bool mPressOnClose = false;
};

} // namespace Platform
