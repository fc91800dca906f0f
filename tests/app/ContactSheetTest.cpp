// The contact sheet from pictures made here: where each cell lands, what part of its picture it shows and
// that its label is drawn.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ContactSheet.h"
#include "platform/gl/WindowOptions.h"

using namespace Platform;

namespace {

const Rgba8 RED{255, 0, 0, 255};
const Rgba8 BLUE{0, 0, 255, 255};
const Rgba8 GREEN{0, 255, 0, 255};

/// The pixel `fromTop` rows below the top of a picture kept bottom row first.
Rgba8 At(const Texture& picture, int x, int fromTop) { return picture.Pixel(x, picture.Height() - 1 - fromTop); }

std::shared_ptr<Texture> Solid(int w, int h, Rgba8 c) { return std::make_shared<Texture>(w, h, ToColor(c)); }

TEST(ContactSheet, EachGroupTakesRowsOfItsOwnAndARegionFramesItsPart) {
    // Three cells two to a row, then one cell showing the right half of a blue | green picture.
    auto halves = Solid(200, 100, BLUE);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x) halves->SetPixel(x, y, GREEN);
    SheetGroup first{{{"", Solid(100, 50, RED), std::nullopt},
                      {"", Solid(100, 50, RED), std::nullopt},
                      {"", Solid(100, 50, RED), std::nullopt}},
                     2,
                     40,
                     20};
    SheetGroup second{{{"", halves, std::pair<Vec2, Vec2>{{100, 0}, {200, 100}}}}, 1, 40, 40};
    SheetLayout layout;
    layout.gap = 4;
    layout.labelHeight = 10;

    const auto sheet = ComposeSheet({first, second}, layout);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Width(), 4 + 2 * (40 + 4));
    EXPECT_EQ(sheet->Height(), 4 + 2 * (20 + 10 + 4) + (40 + 10 + 4));
    const Rgba8 background = At(*sheet, 1, 1);
    struct Probe {
        int x, fromTop;
        Rgba8 colour;
        const char* what;
    };
    const Probe probes[] = {
        {24, 14, RED, "first row, first cell"},
        {68, 14, RED, "first row, second cell"},
        {24, 48, RED, "second row, first cell"},
        {24, 4 + 68 + 20, GREEN, "the second group starts a row of its own and shows the region, not the rest"},
    };
    for (const Probe& p : probes) EXPECT_EQ(At(*sheet, p.x, p.fromTop), p.colour) << p.what;
    EXPECT_EQ(At(*sheet, 68, 48), background) << "no cell where the first group ran out";
    EXPECT_NE(At(*sheet, 68, 48), RED);

    EXPECT_EQ(ComposeSheet({}, layout), nullptr) << "no cells, no sheet";
}

TEST(ContactSheet, TheLabelIsWrittenUnderThePicture) {
    ASSERT_TRUE(std::filesystem::exists(WindowOptions::DEFAULT_FONT)) << "the HUD's font is missing";
    SheetLayout layout;
    layout.fontPath = WindowOptions::DEFAULT_FONT;
    auto brightInLabel = [&](const std::string& label) {
        const auto sheet = ComposeSheet({{{{label, Solid(90, 160, BLUE), std::nullopt}}, 1, 180, 320}}, layout);
        int bright = 0;
        for (int y = layout.gap + 320; y < layout.gap + 320 + layout.labelHeight; ++y)
            for (int x = 0; x < sheet->Width(); ++x) bright += At(*sheet, x, y).r > 200 ? 1 : 0;
        return bright;
    };
    EXPECT_EQ(brightInLabel(""), 0);
    EXPECT_GT(brightInLabel("Lincoln MKT 100 %"), 40);
}

} // namespace
