// Draws the HUD over the world: the live canvases' images (sprite, tint, linear and radial fill) and texts
// in the canvases' drawing order, each clipped by the scroll viewports above it; sliders and scroll views
// are drawn through the images and texts they are made of. Then the local ad network's banners and its
// full-screen ad on top of everything. All of it goes through one sprite batch, split only where the
// texture or the clip changes. Needs a current GL context for its whole life.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/GpuTextureCache.h"
#include "platform/gl/SpriteBatch.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace Platform {

class Image;
class World;

class HudDrawer {
public:
    struct Stats {
        std::size_t items = 0;
        std::size_t glyphs = 0;
        std::size_t drawCalls = 0;
        bool adShown = false;
    };

    HudDrawer(GpuTextureCache& textures, SpriteBatch& batch, const FontAtlas& font);

    void Draw(World& world, Vec2Int size);
    const Stats& LastStats() const { return mStats; }

private:
    void DrawImage(Image& image, const UiDrawItem& item);
    void DrawText(Text& text, const UiDrawItem& item);
    /// Text laid out in a screen rectangle (pixels), for the ads.
    void Label(std::string_view text, const UiRect& rect, float pixelSize, TextAlignment alignment, Color color);
    void Fill(const UiRect& rect, Color color);
    void DrawAds(World& world, Vec2Int size);
    unsigned FontTexture();

    GpuTextureCache& mTextures;
    SpriteBatch& mBatch;
    const FontAtlas& mFont;
    Stats mStats;
};

} // namespace Platform
