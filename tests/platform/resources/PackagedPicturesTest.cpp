// The pictures the game ships in content/: every item icon and buyer portrait the game can ask for loads as a
// 256 × 256 sprite with a clear corner and a drawn middle, and numbers outside the ranges name nothing.
#include <cstdio>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/resources/Resources.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

// Also used below to derive the far corner and the full rect.
constexpr int PICTURE_SIZE = 256;

/// "Texture/Parts/icon_Part_" and 7 → "Texture/Parts/icon_Part_007".
std::string PathOf(const char* prefix, int number) {
    // %03d pads to at least three digits and does not cut longer numbers. An int takes at most 11
    // characters with its sign, so 16 bytes are enough.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return std::string(prefix) + digits;
}

// A range of numbered pictures; first and last both belong to it.
struct PictureSet {
    const char* name;
    const char* prefix;
    int first;
    int last;
};

// GoogleTest finds this by argument type and prints the name of the case; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const PictureSet& set, std::ostream* out) { *out << set.name; }

class PackagedPictures : public ::testing::TestWithParam<PictureSet> {};

TEST_P(PackagedPictures, EveryNumberLoadsAsA256SquareSprite) {
    Testing::TestWorld t;
    Resources& resources = Resources::Of(t.world);
    const PictureSet& set = GetParam();
    for (int n = set.first; n <= set.last; ++n) {
        const std::string path = PathOf(set.prefix, n);
        const auto sprite = resources.LoadSprite(path);
        // The sprite is dereferenced next, so a missing picture has to end the test here, and the
        // rest of the set is not tried.
        ASSERT_NE(sprite, nullptr) << path;
        const Texture& tex = *sprite->GetTexture();
        EXPECT_EQ(tex.Width(), PICTURE_SIZE) << path;
        EXPECT_EQ(tex.Height(), PICTURE_SIZE) << path;
        EXPECT_EQ(sprite->Rect(), (PixelRect{0, 0, PICTURE_SIZE, PICTURE_SIZE})) << path;
        // Buttons and cards show through the corners; something must be drawn in the middle.
        EXPECT_EQ(tex.Pixel(0, 0).a, 0) << path;
        // Together with the check above this looks at two opposite corners, bottom-left and
        // top-right.
        EXPECT_EQ(tex.Pixel(PICTURE_SIZE - 1, PICTURE_SIZE - 1).a, 0) << path;
        int opaque = 0;
        for (int y = 64; y < 192; ++y)
            for (int x = 64; x < 192; ++x) opaque += tex.Pixel(x, y).a == 255;
        // The square from 64 to 191 on both axes has 128 × 128 = 16384 pixels, and more than an
        // eighth of them, 2048, must be fully opaque. Half-transparent pixels do not count.
        EXPECT_GT(opaque, 128 * 128 / 8) << path << " is nearly empty in the middle";
    }
    EXPECT_EQ(t.ErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sets, PackagedPictures,
                         ::testing::Values(PictureSet{"ItemIcons", "Texture/Parts/icon_Part_", 0, 26},
                                           PictureSet{"BuyerPortraits", "Texture/Chara/icon_Chara_", 1, 32}),
                         [](const auto& info) { return info.param.name; });

struct MissingPicture {
    const char* name;
    const char* prefix;
    int number;
};

void PrintTo(const MissingPicture& picture, std::ostream* out) { *out << picture.name; }

class PicturesOutsideTheRanges : public ::testing::TestWithParam<MissingPicture> {};

TEST_P(PicturesOutsideTheRanges, YieldNoSprite) {
    Testing::TestWorld t;
    const std::string path = PathOf(GetParam().prefix, GetParam().number);
    EXPECT_EQ(Resources::Of(t.world).LoadSprite(path), nullptr) << path;
    // A picture that exists but cannot be read would give null as well; the message shows that the
    // file was not there.
    EXPECT_TRUE(t.Logged("no image '" + path + "'"));
}

// The numbers lie directly beside the ranges tested above, 0 to 26 for icons and 1 to 32 for
// portraits, so a range that grows by one fails here.
INSTANTIATE_TEST_SUITE_P(Numbers, PicturesOutsideTheRanges,
                         ::testing::Values(MissingPicture{"IconPastTheLast", "Texture/Parts/icon_Part_", 27},
                                           MissingPicture{"PortraitZero", "Texture/Chara/icon_Chara_", 0},
                                           MissingPicture{"PortraitPastTheLast", "Texture/Chara/icon_Chara_", 33}),
                         [](const auto& info) { return info.param.name; });

} // namespace
