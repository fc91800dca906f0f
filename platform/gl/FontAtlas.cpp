/*
 * Bakes a fixed set of characters from one font file into an RGBA texture and answers glyph and
 * kerning lookups from the result. The constructor paints the white patch, so plain rectangles can
 * be drawn before a font is loaded. Load packs the glyphs into a separate coverage buffer, flips
 * that into the rows above the patch, and builds the sorted table that Find searches. The parsed
 * font stays in memory after baking because Kerning still reads it.
 */
#include "platform/gl/FontAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

namespace Platform {

namespace {

/// The rows below the glyphs hold the white patch.
constexpr int WHITE_ROWS = 8;
/// Room between glyphs, so that the smaller mip levels of downscaled text do not bleed into neighbours.
constexpr int GLYPH_PADDING = 4;

// A run of consecutive code points: {0x2190, 4} covers 0x2190 to 0x2193. Load keeps its packed
// results in the same order as the table, so one index serves both.
struct Range {
    char32_t first;
    int count;
};
constexpr Range kRanges[] = {
    {0x20, 95},  // printable ASCII
    {0xA0, 96},  // Latin-1: accents, ×, ·, ©
    {0x2013, 2}, // – —
    {0x2018, 6}, // ‘ ’ ‚ ‛ “ ”
    {0x2022, 1}, // •
    {0x2026, 1}, // …
    {0x20AC, 1}, // €
    {0x2190, 4}, // ← ↑ → ↓
    {0x2605, 2}, // ★ ☆
    {0x2713, 3}, // ✓ ✔ ✕
    {0x2764, 1}, // ❤
};

} // namespace

// The parsed info points into bytes, so the two must live together and bytes must not change once
// the font is initialised.
struct FontAtlas::FontData {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

FontAtlas::FontAtlas() {
    mImage = std::make_shared<Texture>(ATLAS_SIZE, ATLAS_SIZE, Color::Clear(), "font atlas");
    std::span<std::uint8_t> px = mImage->EditData();
    for (int y = 0; y < WHITE_ROWS; ++y)
        for (int x = 0; x < WHITE_ROWS; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * ATLAS_SIZE + static_cast<std::size_t>(x)) * 4;
            px[i] = px[i + 1] = px[i + 2] = px[i + 3] = 255;
        }
    // The centre of the patch, four texels from each of its edges, so that filtered sampling there
    // still reads pure white.
    mWhiteUv = {WHITE_ROWS * 0.5f / ATLAS_SIZE, WHITE_ROWS * 0.5f / ATLAS_SIZE};
}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::filesystem::path& file, std::string* error) {
    // Failure also drops a font loaded earlier, so Loaded turns false and Kerning returns 0.
    auto fail = [&](std::string why) {
        if (error) *error = "font " + file.string() + ": " + why;
        mGlyphs.clear();
        mFont.reset();
        return false;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot be read");
    auto font = std::make_unique<FontData>();
    font->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (font->bytes.empty()) return fail("is empty");
    const int offset = stbtt_GetFontOffsetForIndex(font->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info, font->bytes.data(), offset)) return fail("is not a TrueType font");

    // The packer writes rows top-first; the texture keeps its bottom row first, so bake apart and turn over.
    const int packHeight = ATLAS_SIZE - WHITE_ROWS;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(ATLAS_SIZE) * packHeight, 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, coverage.data(), ATLAS_SIZE, packHeight, ATLAS_SIZE, GLYPH_PADDING, nullptr))
        return fail("the glyph packer could not start");
    // The packer writes through raw pointers into these arrays, so each gets its full size before
    // its address is taken and lives until the glyph table is built.
    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<stbtt_pack_range> ranges;
    for (const Range& r : kRanges) packed.emplace_back(static_cast<std::size_t>(r.count));
    for (std::size_t i = 0; i < std::size(kRanges); ++i) {
        stbtt_pack_range range{};
        range.font_size = STBTT_POINT_SIZE(BAKE_PIXELS); // the em, as HUD font sizes count it
        range.first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
        range.num_chars = kRanges[i].count;
        range.chardata_for_range = packed[i].data();
        ranges.push_back(range);
    }
    // Glyphs a font lacks come out empty; only a full atlas fails, and then some glyphs are missing.
    const int packedAll =
        stbtt_PackFontRanges(&pack, font->bytes.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);

    std::span<std::uint8_t> px = mImage->EditData();
    for (int y = 0; y < packHeight; ++y) {
        // Packed row 0 lands on texture row 1023 and the last one, 1015, on row 8, just above the
        // white patch, which is left untouched.
        const int row = ATLAS_SIZE - 1 - y;
        for (int x = 0; x < ATLAS_SIZE; ++x) {
            const std::size_t i = (static_cast<std::size_t>(row) * ATLAS_SIZE + static_cast<std::size_t>(x)) * 4;
            px[i] = px[i + 1] = px[i + 2] = 255;
            px[i + 3] = coverage[static_cast<std::size_t>(y) * ATLAS_SIZE + static_cast<std::size_t>(x)];
        }
    }

    mGlyphs.clear();
    const float size = static_cast<float>(ATLAS_SIZE);
    for (std::size_t r = 0; r < std::size(kRanges); ++r) {
        for (int i = 0; i < kRanges[r].count; ++i) {
            const char32_t c = kRanges[r].first + static_cast<char32_t>(i);
            // Glyph index 0 means the font lacks the character. Leaving it out lets Find use the
            // fallback instead of an empty box. The space is kept regardless, since text needs its
            // advance.
            if (c != U' ' && stbtt_FindGlyphIndex(&font->info, static_cast<int>(c)) == 0) continue;
            const stbtt_packedchar& p = packed[r][static_cast<std::size_t>(i)];
            Glyph g;
            g.codepoint = c;
            // The packer measures y downwards from the baseline, so the signs flip and top and
            // bottom swap: yoff -40 and yoff2 2 become max.y 40 and min.y -2.
            g.min = {p.xoff, -p.yoff2};
            g.max = {p.xoff2, -p.yoff};
            // The same turn applies to the UVs: a glyph ending at packed row 1016 has its lower
            // edge at 1 - 1016/1024, which is texture row 8.
            g.uvMin = {p.x0 / size, 1.0f - p.y1 / size};
            g.uvMax = {p.x1 / size, 1.0f - p.y0 / size};
            g.advance = p.xadvance;
            mGlyphs.push_back(g);
        }
    }
    // Find does a binary search, so the table must stay in code point order whatever the order of
    // the ranges.
    std::sort(mGlyphs.begin(), mGlyphs.end(), [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
    mScale = stbtt_ScaleForMappingEmToPixels(&font->info, BAKE_PIXELS);
    mAscent = static_cast<float>(ascent) * mScale;
    mDescent = static_cast<float>(descent) * mScale;
    mLineGap = static_cast<float>(gap) * mScale;
    mFont = std::move(font);
    if (mGlyphs.empty()) return fail("has none of the characters the HUD needs");
    // A full atlas still counts as success: the caller gets true together with a note in error.
    if (!packedAll && error) *error = "font " + file.string() + ": the atlas is full; some symbols are missing";
    return true;
}

const FontAtlas::Glyph* FontAtlas::Find(char32_t c) const {
    auto find = [&](char32_t code) -> const Glyph* {
        auto it = std::lower_bound(mGlyphs.begin(), mGlyphs.end(), code,
                                   [](const Glyph& g, char32_t v) { return g.codepoint < v; });
        return it != mGlyphs.end() && it->codepoint == code ? &*it : nullptr;
    };
    if (const Glyph* g = find(c)) return g;
    return find(FALLBACK);
}

float FontAtlas::Kerning(char32_t a, char32_t b) const {
    if (!mFont) return 0;
    // The font gives kerning in its own units, and mScale brings it to baked pixels: at 2048 units
    // to the em the scale is 64/2048, so -128 becomes -4.
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&mFont->info, static_cast<int>(a), static_cast<int>(b))) *
           mScale;
}

} // namespace Platform
