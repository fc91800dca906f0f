// How the play window opens: its size in window points, title, the font of the HUD, the anti-aliasing
// asked for, and the longest frame the real clock may hand the world.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

struct WindowOptions {
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;
    static constexpr int MIN_SIDE = 64;
    static constexpr int MAX_SIDE = 8192;
    static constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// Multisampling as the GL can afford it (GlRenderer::AffordableMultisamples).
    static constexpr int AUTO_MULTISAMPLES = -1;

    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
    std::string title = "Velmora";
    bool resizable = true;
    /// The HUD's TrueType font; without it text is not drawn (one error line says so).
    std::string fontPath = DEFAULT_FONT;
    /// Samples per pixel that smooth the edges of the world, or AUTO_MULTISAMPLES; where GL refuses them the
    /// window draws without.
    int multisamples = AUTO_MULTISAMPLES;
    /// A frame that took longer (a breakpoint, a dragged window) steps the world by this much only.
    float maxFrameSeconds = 0.1f;

    /// Reads "WxH" ("540x960"). Anything else is logged and leaves the size as it was; false then.
    bool SetSizeFromText(std::string_view text);
};

} // namespace Platform
