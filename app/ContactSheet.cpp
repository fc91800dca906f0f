/*
 * Lays out captured pictures as a grid of cells with a label strip under each, and returns it as
 * one texture. ComposeSheet goes over the groups twice: first to measure the sheet, then to fill
 * it, and both passes must use the same cell sizes and gaps. For each cell SourceOf picks the part
 * of the picture to show, DrawPicture scales it into place and DrawLabel writes the text. Textures
 * keep their bottom row first while the layout counts rows from the top, so Canvas flips rows on
 * writing and the readers flip them on sampling.
 */
#include "app/ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/gl/FontAtlas.h"

namespace {

using Platform::Rgba8;
using Platform::Texture;

const Rgba8 BACKGROUND{34, 36, 44, 255};
const Rgba8 LABEL_BACKGROUND{22, 23, 28, 255};
const Rgba8 LABEL_TEXT{235, 235, 240, 255};

/// Writes rows counted from the top into a texture kept bottom row first.
struct Canvas {
    Texture& sheet;
    // Pixels off the sheet are dropped, so callers may draw past its edges. On a sheet 100 rows
    // high, row 0 from the top is stored as row 99.
    void Put(int x, int fromTop, Rgba8 c) const {
        if (x < 0 || fromTop < 0 || x >= sheet.Width() || fromTop >= sheet.Height()) return;
        sheet.SetPixel(x, sheet.Height() - 1 - fromTop, c);
    }
    Rgba8 Get(int x, int fromTop) const { return sheet.Pixel(x, sheet.Height() - 1 - fromTop); }
    void Fill(int x0, int top, int w, int h, Rgba8 c) const {
        for (int y = top; y < top + h; ++y)
            for (int x = x0; x < x0 + w; ++x) Put(x, y, c);
    }
};

/// The source rectangle (x, rows from the top, width, height) of a cell: the region with a margin, grown to
/// the cell's shape, inside the picture.
struct Source {
    double x = 0, top = 0, w = 0, h = 0;
};

Source SourceOf(const SheetCell& cell, int cellWidth, int cellHeight) {
    const double pw = cell.picture->Width();
    const double ph = cell.picture->Height();
    // No margin and no reshaping here: DrawPicture keeps the picture's shape and leaves the rest
    // of the cell in its background colour.
    if (!cell.region) return {0, 0, pw, ph};
    constexpr double MARGIN = 0.12;
    const auto [lo, hi] = *cell.region;
    // The margin is added on both sides, so a region 100 wide becomes 124.
    double w = (hi.x - lo.x) * (1 + 2 * MARGIN);
    double h = (hi.y - lo.y) * (1 + 2 * MARGIN);
    const double aspect = static_cast<double>(cellWidth) / cellHeight;
    // Only the side that is too short grows, so nothing of the region is lost. A 100 x 100 region
    // in a 180 x 320 cell is 124 x 124 with its margin; the cell's aspect is 0.5625, so the height
    // grows to about 220.
    if (w / h < aspect)
        w = h * aspect;
    else
        h = w / aspect;
    // Both sides shrink by one factor, which keeps the cell's shape. In a picture 150 x 200, the
    // 124 x 220 rectangle is too tall and becomes 112.5 x 200.
    const double fit = std::min({1.0, pw / w, ph / h});
    w *= fit;
    h *= fit;
    const double cx = (lo.x + hi.x) * 0.5;
    // The region is measured from the bottom and Source from the top, hence the flip.
    const double cyFromTop = ph - (lo.y + hi.y) * 0.5;
    // A rectangle that sticks out is slid back inside rather than cut, so near an edge the region
    // is no longer centred. This relies on the fit above having made it no larger than the
    // picture.
    return {std::clamp(cx - w / 2, 0.0, pw - w), std::clamp(cyFromTop - h / 2, 0.0, ph - h), w, h};
}

/// The source rectangle of `picture` shrunk to fit w × h (its shape kept), centred there; each pixel the mean
/// of the source pixels it covers.
void DrawPicture(const Canvas& canvas, const Texture& picture, const Source& from, int x0, int top, int w, int h) {
    const int sw = picture.Width();
    const int sh = picture.Height();
    // An empty picture or rectangle would lead to divisions by zero below.
    if (sw <= 0 || sh <= 0 || from.w <= 0 || from.h <= 0) return;
    // The smaller ratio lets both sides fit. 800 x 600 in a 180 x 320 cell gives 0.225, so 180 x
    // 135 pixels are drawn, 92 rows below the cell's top.
    const double scale = std::min(w / from.w, h / from.h);
    const int dw = std::max(1, static_cast<int>(std::lround(from.w * scale)));
    const int dh = std::max(1, static_cast<int>(std::lround(from.h * scale)));
    const int ox = x0 + (w - dw) / 2;
    const int oy = top + (h - dh) / 2;
    for (int y = 0; y < dh; ++y) {
        const int sy0 = std::clamp(static_cast<int>(from.top + y / scale), 0, sh - 1);
        // At least one source row is always covered, which keeps `n` above zero even when the
        // picture is enlarged. At scale 0.225 row 0 averages source rows 0 to 4 and row 1 rows 4
        // to 8: a row on the border counts in both.
        const int sy1 = std::clamp(static_cast<int>(std::ceil(from.top + (y + 1) / scale)), sy0 + 1, sh);
        for (int x = 0; x < dw; ++x) {
            const int sx0 = std::clamp(static_cast<int>(from.x + x / scale), 0, sw - 1);
            const int sx1 = std::clamp(static_cast<int>(std::ceil(from.x + (x + 1) / scale)), sx0 + 1, sw);
            unsigned r = 0, g = 0, b = 0, n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    const Rgba8 p = picture.Pixel(sx, sh - 1 - sy);
                    r += p.r;
                    g += p.g;
                    b += p.b;
                    ++n;
                }
            canvas.Put(ox + x, oy + y,
                       {static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
                        static_cast<std::uint8_t>(b / n), 255});
        }
    }
}

// `a` runs from 0 (all `under`) to 1 (all `over`). Half of 235 over 22 is 128.5, which rounds to
// 129. The result is opaque.
Rgba8 Blend(Rgba8 under, Rgba8 over, float a) {
    auto mix = [a](std::uint8_t u, std::uint8_t o) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(u) + (static_cast<float>(o) - u) * a));
    };
    return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b), 255};
}

/// `text` centred on the strip x0..x0+w, its baseline at `baseline` rows from the top, `pixels` to the em;
/// cut off at the strip's ends.
void DrawLabel(const Canvas& canvas, const Platform::FontAtlas& font, const std::string& text, int x0, int w,
               int baseline, float pixels) {
    const float s = pixels / Platform::FontAtlas::BAKE_PIXELS;
    // The text is measured first because centring needs its full width. Each byte is looked up as
    // a character of its own, and one without a glyph takes no room in either loop.
    float width = 0;
    for (char c : text)
        if (const auto* g = font.Find(static_cast<unsigned char>(c))) width += g->advance * s;
    // Text wider than the strip starts at its left end, so it loses its tail and not its
    // beginning.
    float pen = static_cast<float>(x0) + std::max(0.0f, (static_cast<float>(w) - width) * 0.5f);
    const Texture& atlas = *font.Image();
    constexpr int SUB = 3; // samples a side per pixel
    for (char c : text) {
        const auto* g = font.Find(static_cast<unsigned char>(c));
        if (!g) continue;
        const float qx0 = pen + g->min.x * s, qx1 = pen + g->max.x * s;
        const float qy0 = g->min.y * s, qy1 = g->max.y * s; // up from the baseline
        // Moved on before the empty-box test, so a glyph with nothing to draw, such as a space,
        // still takes its width.
        pen += g->advance * s;
        if (qx1 <= qx0 || qy1 <= qy0) continue;
        // Glyph heights go up from the baseline while rows go down, so the top edge gives the
        // first row: baseline 100 and a height of 8 start at row 92.
        for (int py = static_cast<int>(std::floor(baseline - qy1)); py <= static_cast<int>(std::ceil(baseline - qy0));
             ++py)
            for (int px = static_cast<int>(std::floor(qx0)); px <= static_cast<int>(std::ceil(qx1)); ++px) {
                if (px < x0 || px >= x0 + w) continue;
                float cover = 0;
                for (int j = 0; j < SUB; ++j)
                    for (int i = 0; i < SUB; ++i) {
                        const float x = static_cast<float>(px) + (static_cast<float>(i) + 0.5f) / SUB;
                        const float up = static_cast<float>(baseline) - (static_cast<float>(py) + (j + 0.5f) / SUB);
                        // Samples outside the glyph's box add nothing but still count among the
                        // nine, which softens the edges: three full samples give a cover of one
                        // third.
                        if (x < qx0 || x >= qx1 || up < qy0 || up >= qy1) continue;
                        const float u = g->uvMin.x + (x - qx0) / (qx1 - qx0) * (g->uvMax.x - g->uvMin.x);
                        const float v = g->uvMin.y + (up - qy0) / (qy1 - qy0) * (g->uvMax.y - g->uvMin.y);
                        const int ax = std::clamp(static_cast<int>(u * atlas.Width()), 0, atlas.Width() - 1);
                        const int ay = std::clamp(static_cast<int>(v * atlas.Height()), 0, atlas.Height() - 1);
                        cover += atlas.Pixel(ax, ay).a / 255.0f;
                    }
                cover /= SUB * SUB;
                if (cover > 0) canvas.Put(px, py, Blend(canvas.Get(px, py), LABEL_TEXT, cover));
            }
    }
}

} // namespace

std::shared_ptr<Texture> ComposeSheet(const std::vector<SheetGroup>& groups, const SheetLayout& layout) {
    int width = 0;
    int height = layout.gap;
    for (const SheetGroup& group : groups) {
        if (group.cells.empty()) continue;
        const int perRow = std::max(1, group.columns);
        const int columns = std::min(perRow, static_cast<int>(group.cells.size()));
        // Rounds up, so a partly filled row gets its full height: 7 cells at 3 per row make 3
        // rows.
        const int rows = (static_cast<int>(group.cells.size()) + perRow - 1) / perRow;
        // Each column brings its own gap and the first one stands at the left edge: three cells of
        // 180 with gaps of 6 need 564. The widest group sets the sheet's width.
        width = std::max(width, layout.gap + columns * (group.cellWidth + layout.gap));
        height += rows * (group.cellHeight + layout.labelHeight + layout.gap);
    }
    if (width == 0) return nullptr;

    auto sheet = std::make_shared<Texture>(width, height, Platform::ToColor(BACKGROUND), "contact sheet");
    const Canvas canvas{*sheet};
    Platform::FontAtlas font;
    bool labels = false;
    if (!layout.fontPath.empty()) {
        std::string why;
        // A font that fails to load costs only the labels; the pictures are still drawn.
        labels = font.Load(layout.fontPath, &why) && font.Loaded();
        if (!labels) Platform::LogError("contact sheet: no labels, the font cannot be used ({0})", why);
    }

    int top = layout.gap;
    for (const SheetGroup& group : groups) {
        const auto perRow = static_cast<std::size_t>(std::max(1, group.columns));
        const int pitchX = group.cellWidth + layout.gap;
        // Must equal the row height of the measuring pass. If this were larger, the last rows
        // would run off the sheet, where Put drops them without a word.
        const int pitchY = group.cellHeight + layout.labelHeight + layout.gap;
        for (std::size_t i = 0; i < group.cells.size(); ++i) {
            const SheetCell& cell = group.cells[i];
            // At 3 per row, cell 4 falls in column 1 of row 1; with cells 180 wide and gaps of 6
            // its x is 192.
            const int x = layout.gap + static_cast<int>(i % perRow) * pitchX;
            const int y = top + static_cast<int>(i / perRow) * pitchY;
            // Fills picture area and label strip alike, so a cell without a picture or label still
            // shows as a dark block.
            canvas.Fill(x, y, group.cellWidth, group.cellHeight + layout.labelHeight, LABEL_BACKGROUND);
            if (cell.picture)
                DrawPicture(canvas, *cell.picture, SourceOf(cell, group.cellWidth, group.cellHeight), x, y,
                            group.cellWidth, group.cellHeight);
            // The label keeps 2 pixels clear on each side. For a strip 22 high the baseline lies
            // 16 rows below the picture and the em is about 13.6 pixels.
            if (labels && !cell.label.empty())
                DrawLabel(canvas, font, cell.label, x + 2, group.cellWidth - 4,
                          y + group.cellHeight + layout.labelHeight * 3 / 4, layout.labelHeight * 0.62f);
        }
        // An empty group adds zero rows here, in step with the first pass, which skips it.
        top += static_cast<int>((group.cells.size() + perRow - 1) / perRow) * pitchY;
    }
    return sheet;
}
