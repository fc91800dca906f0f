/*
 * Turns the HUD into tinted quads and triangles in one sprite batch, where later ones cover
 * earlier ones because depth testing is off. Draw opens the batch, walks the router's draw list,
 * adds the ads and closes the batch with a projection in pixels. Images and texts are worked out
 * in 0..1 of their rect and placed through its corners, so they follow a turned or scaled rect;
 * ads are placed in screen pixels directly. Plain colour comes from one point of the font's image,
 * so it shares a texture with the text.
 */
#include "platform/gl/HudDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/gl/GlApi.h"
#include <glm/ext/matrix_clip_space.hpp>

#include "platform/core/World.h"
#include "platform/gl/AdOverlay.h"
#include "platform/gl/TextLayout.h"
#include "platform/sdk/LocalAdService.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"

namespace Platform {

namespace {

/// Maps 0..1 of a rect (s right, t up) onto its screen corners (lower-left, upper-left, upper-right, lower-right).
struct CornerMap {
    // The order matters: corner 0 is the origin, 0 to 3 spans s and 0 to 1 spans t. Corner 2 is
    // not read, so At(1, 1) meets it only when the rect is a parallelogram.
    std::array<Vec2, 4> c;
    Vec3 At(float s, float t) const {
        const Vec2 p = c[0] + (c[3] - c[0]) * s + (c[1] - c[0]) * t;
        return {p.x, p.y, 0};
    }
};

Vec2 Mix(Vec2 a, Vec2 b, Vec2 t) { return a + (b - a) * t; }

/// The point of a unit square's edge seen from its centre at `angle` (radians clockwise from the top).
Vec2 EdgePoint(float angle) {
    const Vec2 d{std::sin(angle), std::cos(angle)};
    // At least about 0.707, so the division below cannot hit zero. It pushes the point from a
    // circle out to the square: at 45 degrees (0.707, 0.707) ends up at the corner (1, 1).
    const float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return Vec2{0.5f, 0.5f} + d * (0.5f / m);
}

} // namespace

HudDrawer::HudDrawer(GpuTextureCache& textures, SpriteBatch& batch, const FontAtlas& font)
    : mTextures(textures), mBatch(batch), mFont(font) {}

// One place for this request, so that images, texts and ads agree on clamping and mipmaps; the
// cache settles mipmaps on the first request.
unsigned HudDrawer::FontTexture() { return mTextures.Get(mFont.Image(), GpuTextureCache::Wrap::Clamp, true); }

void HudDrawer::Draw(World& world, Vec2Int size) {
    mStats = {};
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    mBatch.Begin();
    if (auto* router = world.Service<PointerRouter>()) {
        for (const UiDrawItem& item : router->BuildDrawList()) {
            if (!item.graphic || item.graphic->color.a <= 0) continue;
            mBatch.SetClip(item.clipped ? &item.clip : nullptr);
            if (auto* image = dynamic_cast<Image*>(item.graphic))
                DrawImage(*image, item);
            else if (auto* text = dynamic_cast<Text*>(item.graphic))
                DrawText(*text, item);
            ++mStats.items;
        }
    }
    // Without this the ads would be cut by the clip of the last item.
    mBatch.SetClip(nullptr);
    DrawAds(world, size);
    const Mat4 pixels = glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y), -1.0f, 1.0f);
    mBatch.End(pixels);
    mStats.drawCalls = mBatch.DrawCallsLastEnd();
}

void HudDrawer::DrawImage(Image& image, const UiDrawItem& item) {
    const CornerMap map{item.corners};
    // Both ends start at the same point, so without a sprite each interpolated coordinate is that
    // point and the image is a plain tint.
    Vec2 uv0 = mFont.WhiteUv();
    Vec2 uv1 = uv0;
    const auto sprite = image.GetSprite();
    if (sprite && sprite->GetTexture()) {
        mBatch.SetTexture(mTextures.Get(sprite->GetTexture()));
        uv0 = sprite->UvMin();
        uv1 = sprite->UvMax();
    } else {
        mBatch.SetTexture(FontTexture());
    }
    const Rgba8 color = ToRgba8(image.color);
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    // The upper right limit of what is drawn. Positions and texture coordinates are both cut at
    // it, so Horizontal at 0.25 shows the left quarter of the sprite rather than all of it
    // squeezed.
    Vec2 hi{1, 1};
    switch (image.fillType) {
    case ImageFill::Horizontal:
        hi.x = fill;
        break;
    case ImageFill::Vertical:
        hi.y = fill;
        break;
    case ImageFill::Radial: {
        if (fill <= 0) return;
        // Clockwise from the top; the sweep is cut at the square's corners, so each piece is one exact triangle.
        constexpr float PI = 3.14159265f;
        const float end = fill * 2 * PI;
        const float breaks[] = {0, PI * 0.25f, PI * 0.75f, PI * 1.25f, PI * 1.75f, PI * 2};
        const Vec2 centre{0.5f, 0.5f};
        // A fill of 0.5 ends at PI: the pieces run from 0 to 45, 45 to 135 and 135 to 180 degrees,
        // the last one cut short by `end`. A full fill gives five pieces.
        for (std::size_t i = 0; i + 1 < std::size(breaks) && breaks[i] < end; ++i) {
            const Vec2 a = EdgePoint(breaks[i]);
            const Vec2 b = EdgePoint(std::min(breaks[i + 1], end));
            mBatch.AddTriangle({map.At(centre.x, centre.y), map.At(a.x, a.y), map.At(b.x, b.y)},
                               {Mix(uv0, uv1, centre), Mix(uv0, uv1, a), Mix(uv0, uv1, b)}, color);
        }
        return;
    }
    case ImageFill::None:
        break;
    }
    if (hi.x <= 0 || hi.y <= 0) return;
    mBatch.AddQuad({map.At(0, 0), map.At(0, hi.y), map.At(hi.x, hi.y), map.At(hi.x, 0)},
                   {uv0, Mix(uv0, uv1, {0, hi.y}), Mix(uv0, uv1, hi), Mix(uv0, uv1, {hi.x, 0})}, color);
}

void HudDrawer::DrawText(Text& text, const UiDrawItem& item) {
    if (text.text.empty() || !mFont.Loaded()) return;
    const RectPlacement* rect = text.Rect();
    if (!rect) return;
    const Vec2 size = rect->Size();
    // Also keeps the divisions by `size` below from dividing by zero.
    if (size.x <= 0 || size.y <= 0) return;
    float fontSize = static_cast<float>(text.fontSize);
    if (text.shrinkToFit) fontSize = TextLayout::FittedSize(mFont, text.text, fontSize, size.x);
    const auto quads = TextLayout::Lay(mFont, text.text, fontSize, size, text.alignment);
    if (quads.empty()) return;
    const CornerMap map{item.corners};
    mBatch.SetTexture(FontTexture());
    const Rgba8 color = ToRgba8(text.color);
    for (const TextLayout::Quad& q : quads) {
        // From the rect's own units to 0..1: a glyph from 20 to 40 in a rect 200 wide spans 0.1 to
        // 0.2.
        const Vec2 lo = q.min / size;
        const Vec2 hi = q.max / size;
        mBatch.AddQuad({map.At(lo.x, lo.y), map.At(lo.x, hi.y), map.At(hi.x, hi.y), map.At(hi.x, lo.y)},
                       {q.uvMin, Vec2{q.uvMin.x, q.uvMax.y}, q.uvMax, Vec2{q.uvMax.x, q.uvMin.y}}, color);
    }
    mStats.glyphs += quads.size();
}

void HudDrawer::Fill(const UiRect& r, Color color) {
    mBatch.SetTexture(FontTexture());
    const Vec2 w = mFont.WhiteUv();
    mBatch.AddQuad(
        {Vec3{r.min.x, r.min.y, 0}, Vec3{r.min.x, r.max.y, 0}, Vec3{r.max.x, r.max.y, 0}, Vec3{r.max.x, r.min.y, 0}},
        {w, w, w, w}, ToRgba8(color));
}

// Unlike DrawText, this only shifts the glyph quads by the rect's lower-left corner, so one unit
// of layout is one screen pixel.
void HudDrawer::Label(std::string_view text, const UiRect& rect, float pixelSize, TextAlignment alignment,
                      Color color) {
    const Vec2 size = rect.Size();
    const auto quads = TextLayout::Lay(mFont, text, pixelSize, size, alignment);
    mBatch.SetTexture(FontTexture());
    const Rgba8 c = ToRgba8(color);
    for (const TextLayout::Quad& q : quads) {
        const Vec2 lo = rect.min + q.min;
        const Vec2 hi = rect.min + q.max;
        mBatch.AddQuad({Vec3{lo.x, lo.y, 0}, Vec3{lo.x, hi.y, 0}, Vec3{hi.x, hi.y, 0}, Vec3{hi.x, lo.y, 0}},
                       {q.uvMin, Vec2{q.uvMin.x, q.uvMax.y}, q.uvMax, Vec2{q.uvMax.x, q.uvMin.y}}, c);
    }
    mStats.glyphs += quads.size();
}

void HudDrawer::DrawAds(World& world, Vec2Int size) {
    const LocalAdService* ads = Services::Of(world).LocalAds();
    if (!ads) return;
    for (const BannerView& banner : ads->Banners()) {
        if (!AdOverlay::BannerShown(banner)) continue;
        const UiRect r = AdOverlay::BannerRect(banner, size.x, size.y);
        Color bg = banner.background;
        bg.a = 1;
        Fill(r, bg);
        // Weighted by how bright each channel looks: yellow (1, 1, 0) gives 0.89 and black text,
        // blue (0, 0, 1) gives 0.11 and white text.
        const float luminance = 0.3f * bg.r + 0.59f * bg.g + 0.11f * bg.b;
        Label("Banner ad", r, r.Size().y * 0.45f, TextAlignment::MiddleCenter,
              luminance > 0.5f ? Color::Black() : Color::White());
    }
    if (!ads->OnScreen()) return;
    mStats.adShown = true;
    const AdOverlay::Layout l = AdOverlay::LayoutFor(*ads->OnScreen(), size.x, size.y);
    Fill(l.screen, {0.06f, 0.06f, 0.08f, 1});
    Fill(l.panel, l.panelColor);
    Label(l.title, l.panel, l.titleSize, TextAlignment::MiddleCenter, Color::White());
    UiRect below = l.panel;
    // The strip starts 0.3 of the text size under the progress bar and is 1.6 sizes high: with
    // size 20 and the bar's bottom at 300 it runs from 294 down to 262. The top is set first
    // because the bottom is derived from it.
    below.max.y = l.progressBack.min.y - l.countdownSize * 0.3f;
    below.min.y = below.max.y - l.countdownSize * 1.6f;
    Label(l.countdown, below, l.countdownSize, TextAlignment::MiddleCenter, {0.9f, 0.9f, 0.9f, 1});
    Fill(l.progressBack, {0.25f, 0.25f, 0.28f, 1});
    Fill(l.progressFill, {0.95f, 0.8f, 0.2f, 1});
    Fill(l.closeButton, {0.85f, 0.85f, 0.88f, 1});
    Label("\xC3\x97", l.closeButton, l.closeButton.Size().y * 0.9f, TextAlignment::MiddleCenter,
          {0.1f, 0.1f, 0.12f, 1}); // ×
}

} // namespace Platform
