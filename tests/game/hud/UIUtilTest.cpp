/*
 * Checks how sprites are found by number and how palette colours are chosen by index and vehicle.
 * The sprite calls take no world argument, so each test's result depends on which world is open:
 * one on a small folder the fixture writes, none at all, or one on the default content. Refused or
 * missing sprites are checked twice, by the null result and by the message in the world's log.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/hud/UIUtil.h"
#include "platform/resources/PngCodec.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::Velmora::CarType;
using Orin::Velmora::UIUtil;
namespace fs = std::filesystem;

namespace {

/// A world on a content folder of its own holding one-pixel portraits and icons under some numbers,
/// including numbers outside the portrait range.
struct Sprites : ::testing::Test {
    // Declared before the path built from it and before the world, because members are initialised
    // in this order and destroyed in reverse.
    Testing::ScratchDir scratch;
    fs::path content = scratch / "content";
    std::unique_ptr<Testing::TestWorld> t;

    void SetUp() override {
        // Portraits 000 and 033 exist on purpose: a null result for them must come from the range
        // check, not from a missing file.
        for (const char* file : {"Chara/icon_Chara_000", "Chara/icon_Chara_001", "Chara/icon_Chara_007",
                                 "Chara/icon_Chara_032", "Chara/icon_Chara_033", "Parts/icon_Part_000",
                                 "Parts/icon_Part_008", "Parts/icon_Part_026", "Parts/icon_Part_123"})
            WritePixel(content / "Texture" / (std::string(file) + ".png"));
        // The world is opened last, once every file is written and the options point to the
        // folder.
        WorldOptions options = Testing::QuietOptions();
        options.contentDir = content;
        t = std::make_unique<Testing::TestWorld>(options);
    }
    void TearDown() override { t.reset(); }
    static void WritePixel(const fs::path& file) {
        const std::uint8_t rgba[] = {200, 100, 50, 255};
        const std::vector<std::uint8_t> png = PngCodec::Encode(rgba, 1, 1, false);
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the world opens.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
};

struct SpriteCase {
    std::int32_t index;
    const char* path; // null: none
};

TEST_F(Sprites, PortraitsLoadOnlyInsideTheirRange) {
    const SpriteCase cases[] = {
        {1, "Texture/Chara/icon_Chara_001"},
        {7, "Texture/Chara/icon_Chara_007"},
        {32, "Texture/Chara/icon_Chara_032"},
        {0, nullptr}, // the file is there, the number is not a portrait
        {33, nullptr},
        {-1, nullptr},
        {INT32_MIN, nullptr},
        {INT32_MAX, nullptr},
    };
    // Index 33, for example, must give null and log "portrait 33 is outside 1..32"; index 32 must
    // load.
    for (const auto& c : cases) {
        const auto sprite = UIUtil::GetCharacterSprite(c.index);
        if (!c.path) {
            EXPECT_EQ(sprite, nullptr) << c.index;
            EXPECT_TRUE(t->Logged("portrait " + std::to_string(c.index) + " is outside 1..32")) << c.index;
            continue;
        }
        // A fatal check, since the next line dereferences the sprite.
        ASSERT_NE(sprite, nullptr) << c.index;
        // The name is the path relative to the content folder, without ".png".
        EXPECT_EQ(sprite->Name(), c.path);
    }
}

TEST_F(Sprites, IconsLoadByNumberWithNoRangeOfTheirOwn) {
    const SpriteCase cases[] = {
        {0, "Texture/Parts/icon_Part_000"},
        {8, "Texture/Parts/icon_Part_008"},
        {26, "Texture/Parts/icon_Part_026"},
        {123, "Texture/Parts/icon_Part_123"},
        {static_cast<std::int32_t>(UIUtil::PartEnum::Max), nullptr},
        {-1, nullptr},
    };
    for (const auto& c : cases) {
        const auto sprite = UIUtil::GetPartsSprite(c.index);
        if (!c.path) {
            EXPECT_EQ(sprite, nullptr) << c.index;
            continue;
        }
        ASSERT_NE(sprite, nullptr) << c.index;
        EXPECT_EQ(sprite->Name(), c.path);
    }
    // Of the rows above only Max can ask for 027, so this also pins Max at 27.
    EXPECT_TRUE(t->Logged("Texture/Parts/icon_Part_027")) << "a missing icon is reported with its path";
    // The sign comes before the three padded digits, so -1 becomes "-001", not "-01".
    EXPECT_TRUE(t->Logged("Texture/Parts/icon_Part_-001"));
}

// Uses no fixture, so no world is open, and the calls must return null instead of failing.
TEST(SpritesWithoutAWorld, AreNone) {
    EXPECT_EQ(UIUtil::GetPartsSprite(1), nullptr);
    EXPECT_EQ(UIUtil::GetCharacterSprite(1), nullptr);
}

// Every number the game asks for exists in the packaged content.
TEST(ShippedSprites, EveryPortraitAndIconIsPackaged) {
    Testing::TestWorld t;
    for (std::int32_t i = UIUtil::MIN_CHARACTER_PASS; i <= UIUtil::MAX_CHARACTER_PASS; ++i)
        EXPECT_NE(UIUtil::GetCharacterSprite(i), nullptr) << "portrait " << i;
    // Max is excluded here, while the portrait range above includes its upper end.
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(UIUtil::PartEnum::Max); ++i)
        EXPECT_NE(UIUtil::GetPartsSprite(i), nullptr) << "icon " << i;
    // Also catches errors logged by a load that still returned a sprite.
    EXPECT_EQ(t.ErrorCount(), 0u);
}

TEST(PaletteColours, ByIndexAndVehicle) {
    const Color black{0.05f, 0.05f, 0.05f, 1}, white{1, 1, 1, 1};
    struct Case {
        std::int32_t index;
        Color mercedes;
        Color others;
    };
    // Only indexes 2 and 3 depend on the vehicle; anything outside 0..3 falls back to white.
    const Case cases[] = {
        {0, black, black},
        {1, white, white},
        {2, {0.45f, 0.45f, 0.45f, 1}, {0.7f, 0, 0, 1}},
        {3, {0, 0.85f, 0.85f, 1}, {0, 0.1f, 0.3f, 1}},
        {4, white, white},
        {-1, white, white},
        {INT32_MIN, white, white},
        {INT32_MAX, white, white},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UIUtil::GetColor(c.index, CarType::Mercedes_GLA), c.mercedes) << c.index;
        // None and Max are not real vehicles but must still get the common palette.
        for (CarType other : {CarType::Lincoln_MKT, CarType::Audi, CarType::Abrams_M1, CarType::None, CarType::Max})
            EXPECT_EQ(UIUtil::GetColor(c.index, other), c.others) << c.index << " " << static_cast<int>(other);
    }
}

} // namespace
