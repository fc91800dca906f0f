/*
 * Checks how a string becomes quads for the HUD and how a picture becomes a PNG, with no window
 * open. Text is decoded from UTF-8 to code points, these are looked up in a font atlas, and the
 * layout places a quad for each inked glyph in a rect whose origin is the bottom-left corner, with
 * y going up. The fixture loads the font before each of its tests, while the plain tests need no
 * font or name a missing one. Textures have row 0 at the bottom, whereas a PNG starts with the top
 * row.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gl/FontAtlas.h"
#include "platform/gl/ScreenCapture.h"
#include "platform/gl/TextLayout.h"
#include "platform/gl/WindowOptions.h"

#include <stb/stb_image.h>

using namespace Platform;

namespace {

struct HudText : ::testing::Test {
    FontAtlas font;
    void SetUp() override {
        if (!std::filesystem::exists(WindowOptions::DEFAULT_FONT))
            FAIL() << "the DejaVu font is not installed (fonts-dejavu-core)";
        std::string why;
        ASSERT_TRUE(font.Load(WindowOptions::DEFAULT_FONT, &why)) << why;
        // Success alone does not settle it: a message left in why fails the test too.
        EXPECT_TRUE(why.empty()) << "every symbol fits in the atlas: " << why;
    }
    // Min and Max give the two corners of the box around all quads. An empty list gives back the
    // start value, 1e9 or -1e9.
    static Vec2 Min(const std::vector<TextLayout::Quad>& q) {
        Vec2 m{1e9f, 1e9f};
        for (const auto& x : q) m = glm::min(m, x.min);
        return m;
    }
    static Vec2 Max(const std::vector<TextLayout::Quad>& q) {
        Vec2 m{-1e9f, -1e9f};
        for (const auto& x : q) m = glm::max(m, x.max);
        return m;
    }
};

TEST(TextDecode, ReadsUtf8AndMarksBrokenSequences) {
    EXPECT_EQ(TextLayout::Decode("a\xC3\x97\xE2\x98\x85"), (std::u32string{U'a', U'\u00D7', U'\u2605'}));
    EXPECT_EQ(TextLayout::Decode("\xFF"), std::u32string(1, U'\uFFFD'));
    EXPECT_EQ(TextLayout::Decode("x\xE2\x98"), (std::u32string{U'x', U'\uFFFD'})) << "cut off at the end";
    // C3 opens a two-byte sequence, but a bracket is no continuation byte; a count of two means
    // the bracket is not swallowed with it.
    EXPECT_EQ(TextLayout::Decode("\xC3(").size(), 2u);
}

TEST(FontAtlasLoad, AMissingFileIsRefusedWithItsName) {
    FontAtlas font;
    std::string why;
    EXPECT_FALSE(font.Load("/nonexistent/font.ttf", &why));
    EXPECT_NE(why.find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_FALSE(font.Loaded());
    EXPECT_TRUE(TextLayout::Lay(font, "Hi", 40, {100, 100}, TextAlignment::MiddleCenter).empty());
    EXPECT_EQ(font.Image()->Pixel(1, 1).a, 255) << "the white patch is there for plain rectangles anyway";
}

TEST_F(HudText, GlyphsCoverTheSymbolsTheGameShows) {
    for (char32_t c : {U'A', U'z', U'0', U'$', U'\u00D7', U'\u2605', U'\u2713', U'\u20AC'}) {
        const FontAtlas::Glyph* g = font.Find(c);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->codepoint, c);
        EXPECT_GT(g->advance, 0);
    }
    EXPECT_EQ(font.Find(U'\u4E00')->codepoint, FontAtlas::FALLBACK) << "a character the atlas lacks shows as '?'";
    // An A is inked at its bottom-left (a leg) and empty at its top-left: the atlas is the right way up.
    const FontAtlas::Glyph* a = font.Find(U'A');
    // UVs times the atlas size give pixels, and the small offsets step inward from the glyph's
    // edges. uvMin.y is the bottom edge.
    const float size = static_cast<float>(FontAtlas::ATLAS_SIZE);
    const int left = static_cast<int>(a->uvMin.x * size) + 3;
    const int bottom = static_cast<int>(a->uvMin.y * size) + 2;
    const int top = static_cast<int>(a->uvMax.y * size) - 3;
    EXPECT_GT(font.Image()->Pixel(left, bottom).a, 100);
    EXPECT_EQ(font.Image()->Pixel(left, top).a, 0);
}

TEST_F(HudText, AlignmentPlacesTheBlockInItsRect) {
    const Vec2 rect{600, 300};
    const auto left = TextLayout::Lay(font, "Sell", 50, rect, TextAlignment::UpperLeft);
    const auto right = TextLayout::Lay(font, "Sell", 50, rect, TextAlignment::LowerRight);
    const auto centre = TextLayout::Lay(font, "Sell", 50, rect, TextAlignment::MiddleCenter);
    ASSERT_EQ(left.size(), 4u);
    EXPECT_NEAR(Min(left).x, 0, 6);
    // As y goes up, an upper line in a rect 300 high has its top between 250 and 300.
    EXPECT_LE(Max(left).y, 300.0f);
    EXPECT_GT(Max(left).y, 300.0f - 50);
    EXPECT_NEAR(Max(right).x, 600, 6);
    EXPECT_GE(Min(right).y, -1.0f);
    EXPECT_LT(Min(right).y, 50.0f);
    const Vec2 mid = (Min(centre) + Max(centre)) * 0.5f;
    EXPECT_NEAR(mid.x, 300, 8);
    EXPECT_NEAR(mid.y, 150, 15);
    const float height = Max(centre).y - Min(centre).y;
    EXPECT_GT(height, 25);
    EXPECT_LT(height, 55) << "a 50-unit line";
}

TEST_F(HudText, LongLinesWrapAtSpacesAndNewlinesBreak) {
    const auto one = TextLayout::Lay(font, "Next stage", 40, {1000, 400}, TextAlignment::UpperLeft);
    const auto wrapped = TextLayout::Lay(font, "Next stage", 40, {150, 400}, TextAlignment::UpperLeft);
    ASSERT_EQ(one.size(), wrapped.size()) << "the space draws nothing either way";
    EXPECT_LT(Min(wrapped).y, Min(one).y - 30) << "the second word moved down a line";
    EXPECT_LE(Max(wrapped).x, 150.0f + 1);
    const auto broken = TextLayout::Lay(font, "A\nB", 40, {1000, 400}, TextAlignment::UpperLeft);
    ASSERT_EQ(broken.size(), 2u);
    // Quads come in reading order: the first is A, the second is B, whose top must lie under A's
    // bottom.
    EXPECT_LT(broken[1].max.y, broken[0].min.y);
    const auto word = TextLayout::Lay(font, "Limousine", 40, {20, 400}, TextAlignment::UpperLeft);
    EXPECT_GT(Max(word).x, 20.0f) << "one word wider than its rect overflows rather than vanishing";
    EXPECT_TRUE(TextLayout::Lay(font, "tiny", 0.5f, {100, 100}, TextAlignment::UpperLeft).empty());
}

// The money counter grows to ten digits: a line that would run out of its rect is drawn smaller instead,
// and one that fits keeps its size.
TEST_F(HudText, AFittedLineStaysInsideItsWidth) {
    struct Case {
        const char* text;
        float width;
        bool shrinks;
    };
    // The two-line case is too wide because of its second line, so the longest line has to decide
    // the size.
    for (const Case& c : {Case{"$1000", 400, false}, Case{"$2147483647", 220, true}, Case{"DAY 12345", 150, true},
                          Case{"A\nlonger line", 200, true}}) {
        SCOPED_TRACE(c.text);
        const float size = TextLayout::FittedSize(font, c.text, 60, c.width);
        EXPECT_EQ(size < 60, c.shrinks);
        // Laying the text out at the fitted size checks that measuring and placing agree on the
        // width, within one unit.
        const auto quads = TextLayout::Lay(font, c.text, size, {c.width, 200}, TextAlignment::MiddleCenter);
        ASSERT_FALSE(quads.empty());
        EXPECT_GE(Min(quads).x, -1.0f);
        EXPECT_LE(Max(quads).x, c.width + 1);
    }
    EXPECT_EQ(TextLayout::FittedSize(font, "", 60, 10), 60) << "nothing to fit";
}

TEST(ScreenCapturePng, WritesTheTopRowFirst) {
    Texture image(2, 3, Color::Black());
    image.SetPixel(0, 2, {255, 0, 0, 255}); // top-left: red
    image.SetPixel(1, 0, {0, 0, 255, 255}); // bottom-right: blue
    const std::vector<std::uint8_t> png = ScreenCapture::EncodePng(image);
    ASSERT_FALSE(png.empty());
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb_image return RGBA whatever the file holds, so the offsets
    // below count 4 bytes a pixel.
    stbi_uc* px = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(px[0], 255) << "the file's first pixel is the top-left one";
    // Row 2, column 1 of an image 2 wide is pixel 5; its blue is byte 5 * 4 + 2 = 22.
    EXPECT_EQ(px[(2 * 2 + 1) * 4 + 2], 255) << "and its last row is the bottom";
    stbi_image_free(px);

    std::string why;
    EXPECT_FALSE(ScreenCapture::WritePng(image, "/nonexistent-folder/shot.png", &why));
    EXPECT_NE(why.find("/nonexistent-folder/shot.png"), std::string::npos);
}

} // namespace
