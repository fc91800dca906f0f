#include "platform/gl/TextLayout.h"

#include <algorithm>

namespace Platform {

std::u32string TextLayout::Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            c = b & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the continuation reads below inside the string.
        if (i + static_cast<std::size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD); // cut off in the middle of a character
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the
            // euro sign.
            c = (c << 6) | (cb & 0x3F);
        }
        // Only the lead byte is given up, so the byte that broke the sequence is decoded on its
        // own: C3 41 yields U+FFFD and then "A".
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

namespace {

struct Line {
    std::size_t begin;
    std::size_t end; // exclusive, trailing spaces dropped
    float width;
};

// A next of 0 stands for the end of the line and adds no kerning. A character without a glyph has
// no advance of its own.
float Advance(const FontAtlas& font, char32_t c, char32_t next) {
    const FontAtlas::Glyph* g = font.Find(c);
    return (g ? g->advance : 0) + (next ? font.Kerning(c, next) : 0);
}

float WidthOf(const FontAtlas& font, const std::u32string& text, std::size_t begin, std::size_t end) {
    float w = 0;
    for (std::size_t i = begin; i < end; ++i) w += Advance(font, text[i], i + 1 < end ? text[i + 1] : 0);
    return w;
}

/// Breaks `text` into lines no wider than `maxWidth` (baked pixels) where spaces allow it.
std::vector<Line> Break(const FontAtlas& font, const std::u32string& text, float maxWidth) {
    std::vector<Line> lines;
    std::size_t start = 0;
    // The <= lets an empty last line through: "a\n" gives two lines, and the second still counts
    // towards the block's height.
    while (start <= text.size()) {
        std::size_t hardEnd = text.find(U'\n', start);
        if (hardEnd == std::u32string::npos) hardEnd = text.size();
        std::size_t lineStart = start;
        while (true) {
            // Grow word by word while the line fits.
            std::size_t end = lineStart;
            std::size_t lastFit = lineStart;
            while (end < hardEnd) {
                std::size_t wordEnd = end;
                while (wordEnd < hardEnd && text[wordEnd] == U' ') ++wordEnd;
                while (wordEnd < hardEnd && text[wordEnd] != U' ') ++wordEnd;
                // The first word is taken even when it is too wide; otherwise lastFit would stay
                // at lineStart and the loop would never move on. With room for five equal
                // characters, "aaa bbb" accepts "aaa", rejects "aaa bbb" and breaks there.
                if (WidthOf(font, text, lineStart, wordEnd) > maxWidth && lastFit > lineStart) break;
                lastFit = end = wordEnd;
            }
            std::size_t trimmed = lastFit;
            while (trimmed > lineStart && text[trimmed - 1] == U' ') --trimmed;
            lines.push_back({lineStart, trimmed, WidthOf(font, text, lineStart, trimmed)});
            // Spaces at a wrap belong to neither line, so the next one starts flush with its first
            // word.
            std::size_t next = lastFit;
            while (next < hardEnd && text[next] == U' ') ++next;
            if (next >= hardEnd) break;
            lineStart = next;
        }
        start = hardEnd + 1;
    }
    return lines;
}

} // namespace

float TextLayout::FittedSize(const FontAtlas& font, std::string_view utf8, float fontSize, float width) {
    if (!font.Loaded() || !(fontSize >= 1) || !(width > 0) || utf8.empty()) return fontSize;
    float widest = 0;
    for (const Line& line : Break(font, Decode(utf8), 1e30f)) widest = std::max(widest, line.width);
    const float needed = widest * fontSize / FontAtlas::BAKE_PIXELS;
    return needed > width ? fontSize * width / needed : fontSize;
}

std::vector<TextLayout::Quad> TextLayout::Lay(const FontAtlas& font, std::string_view utf8, float fontSize,
                                              Vec2 rectSize, TextAlignment alignment) {
    std::vector<Quad> quads;
    // Written as a negated comparison so that a NaN size is turned away too.
    if (!font.Loaded() || !(fontSize >= 1) || utf8.empty()) return quads;
    const float scale = fontSize / FontAtlas::BAKE_PIXELS;
    const std::u32string text = Decode(utf8);
    // Break measures in baked pixels, so the rect's width is divided by the scale: at scale 0.5 a
    // width of 100 wraps at 200. A width of zero or less turns wrapping off.
    const float maxWidth = rectSize.x > 0 ? rectSize.x / scale : 1e30f;
    const std::vector<Line> lines = Break(font, text, maxWidth);

    // Relies on the enum listing its values row by row, three to a row: 5 gives column 2 and row
    // 1, which is right and middle.
    const int a = static_cast<int>(alignment);
    const int column = a % 3; // left, centre, right
    const int row = a / 3;    // upper, middle, lower
    const float lineHeight = font.LineHeight() * scale;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // With y pointing up, a block 40 high in a rect 100 high gets its top at 100 for upper, 70 for
    // middle (30 free on both sides) and 40 for lower, where it rests on the bottom edge.
    float top; // the top of the first line
    if (row == 0)
        top = rectSize.y;
    else if (row == 1)
        top = (rectSize.y + blockHeight) * 0.5f;
    else
        top = blockHeight;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const float width = line.width * scale;
        float x = column == 0 ? 0 : column == 1 ? (rectSize.x - width) * 0.5f : rectSize.x - width;
        const float baseline = top - static_cast<float>(l) * lineHeight - font.Ascent() * scale;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const char32_t c = text[i];
            const FontAtlas::Glyph* g = font.Find(c);
            if (!g) continue;
            // Glyphs without an area, such as a space, need no quad but still move the pen.
            if (g->max.x > g->min.x && g->max.y > g->min.y)
                quads.push_back({{x + g->min.x * scale, baseline + g->min.y * scale},
                                 {x + g->max.x * scale, baseline + g->max.y * scale},
                                 g->uvMin,
                                 g->uvMax});
            x += Advance(font, c, i + 1 < line.end ? text[i + 1] : 0) * scale;
        }
    }
    return quads;
}

} // namespace Platform
