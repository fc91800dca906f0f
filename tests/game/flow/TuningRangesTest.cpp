/*
 * Checks that tuning values outside their range are replaced by the built-in defaults, with error
 * lines that name the file and the field, while values in range are kept. The table of bad JSON
 * texts goes straight through Data::Parse, and its result is compared with default-constructed
 * LevelDesigns and Templates. Two further tests put an asset in a scratch content folder and read
 * it through Data::LevelDesigns(), so the load from disk is covered too. A TestWorld comes first
 * in the tests that parse, and is built on the prepared folder in the others, because its log
 * supplies the error counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/flow/Data.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"

using namespace Orin;

namespace {

// Only a label here: Parse gets the text itself, and the test looks for this path in the error
// line.
constexpr const char* LABEL = "content/Data/_DataSO.json";

/// A tuning text with one value out of its range, the field the one line must name, and the check that the
/// default was kept.
struct OutOfRange {
    // Becomes the test's name suffix, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    const char* json;
    // Dotted path looked up as a substring of the error line; a bad list entry adds its index, as
    // in bonusPercent[2].
    const char* field;
    // A plain function pointer, so the lambdas in the table cannot capture; they reach DESIGN and
    // TEMPLATES because those are at namespace scope.
    bool (*keptDefault)(const Data& data);
};

// Expected values come from default construction, not from literals, so changing a default does
// not break the comparisons.
const DataContents::LevelDesigns DESIGN;
const DataContents::Templates TEMPLATES;

// The parameterised cases run as Fields/TuningRanges, apart from the plain TuningRanges tests
// below, which do not use this fixture.
class TuningRanges : public ::testing::TestWithParam<OutOfRange> {};

// A value out of range is not a parse failure: Parse must still return data, and the only traces
// are the default and one error line.
TEST_P(TuningRanges, AValueOutsideItsRangeKeepsTheDefaultWithOneLineNamingFileAndField) {
    Testing::TestWorld t;
    std::string error;
    const auto data = Data::Parse(GetParam().json, LABEL, &error);
    ASSERT_NE(data, nullptr) << error;
    EXPECT_TRUE(GetParam().keptDefault(*data));
    // Must stop the test on a mismatch, because back() on an empty log would be undefined. The
    // error also has to be the newest line in the log.
    ASSERT_EQ(t.ErrorCount(), 1u);
    const std::string& line = t.Logs().Lines().back().text;
    EXPECT_NE(line.find(LABEL), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().field), std::string::npos) << line;
}

// One bad list entry discards the whole list: [0, 10, -500, 30] is reported as bonusPercent[2],
// and all of bonusPercent equals the default afterwards.
INSTANTIATE_TEST_SUITE_P(
    Fields, TuningRanges,
    ::testing::Values(
        // Made a sale cost the player money: "earned $-950".
        OutOfRange{"negative_price_ratio", R"({"_LevelDesigns": {"minimumPriceRatio": -3, "maximumPriceRatio": 0.1}})",
                   "_LevelDesigns.minimumPriceRatio",
                   [](const Data& d) { return d._LevelDesigns.minimumPriceRatio == DESIGN.minimumPriceRatio; }},
        // Overflowed the prices (the bot's sanitizer build stopped on it).
        OutOfRange{"huge_price_ratio", R"({"_LevelDesigns": {"maximumPriceRatio": 1e30}})",
                   "_LevelDesigns.maximumPriceRatio",
                   [](const Data& d) { return d._LevelDesigns.maximumPriceRatio == DESIGN.maximumPriceRatio; }},
        OutOfRange{"hugely_negative_best_ratio", R"({"_LevelDesigns": {"minimumBestPriceRatio": -1e30}})",
                   "_LevelDesigns.minimumBestPriceRatio",
                   [](const Data& d) { return d._LevelDesigns.minimumBestPriceRatio == DESIGN.minimumBestPriceRatio; }},
        OutOfRange{"negative_haggle", R"({"_LevelDesigns": {"minimumHaggleRatio": -0.5}})",
                   "_LevelDesigns.minimumHaggleRatio",
                   [](const Data& d) { return d._LevelDesigns.minimumHaggleRatio == DESIGN.minimumHaggleRatio; }},
        OutOfRange{"lower_above_upper", R"({"_LevelDesigns": {"minimumHaggleRatio": 0.9, "maximumHaggleRatio": 0.2}})",
                   "_LevelDesigns.minimumHaggleRatio",
                   [](const Data& d) {
                       // 0.9 and 0.2 are both allowed alone, but the lower bound exceeds the
                       // upper. Both fall back together, though the single line names only the
                       // lower one.
                       return d._LevelDesigns.minimumHaggleRatio == DESIGN.minimumHaggleRatio &&
                              d._LevelDesigns.maximumHaggleRatio == DESIGN.maximumHaggleRatio;
                   }},
        OutOfRange{"negative_score_price", R"({"_LevelDesigns": {"PoorScorePrice": -1}})",
                   "_LevelDesigns.PoorScorePrice",
                   [](const Data& d) { return d._LevelDesigns.PoorScorePrice == DESIGN.PoorScorePrice; }},
        OutOfRange{"huge_score_price", R"({"_LevelDesigns": {"BestScorePrice": 3e38}})", "_LevelDesigns.BestScorePrice",
                   [](const Data& d) { return d._LevelDesigns.BestScorePrice == DESIGN.BestScorePrice; }},
        OutOfRange{"negative_time", R"({"_LevelDesigns": {"moneyCountTime": -1}})", "_LevelDesigns.moneyCountTime",
                   [](const Data& d) { return d._LevelDesigns.moneyCountTime == DESIGN.moneyCountTime; }},
        OutOfRange{"negative_ad_interval", R"({"_LevelDesigns": {"adIntervalTime": -30}})",
                   "_LevelDesigns.adIntervalTime",
                   [](const Data& d) { return d._LevelDesigns.adIntervalTime == DESIGN.adIntervalTime; }},
        OutOfRange{"zero_money_scale", R"({"_LevelDesigns": {"moneyUIScale": 0}})", "_LevelDesigns.moneyUIScale",
                   [](const Data& d) { return d._LevelDesigns.moneyUIScale == DESIGN.moneyUIScale; }},
        OutOfRange{"negative_offer_count", R"({"_LevelDesigns": {"maximumNextOfferCount": -1}})",
                   "_LevelDesigns.maximumNextOfferCount",
                   [](const Data& d) { return d._LevelDesigns.maximumNextOfferCount == DESIGN.maximumNextOfferCount; }},
        OutOfRange{"negative_push_stage", R"({"_LevelDesigns": {"pushAtStage": -2147483648}})",
                   "_LevelDesigns.pushAtStage",
                   [](const Data& d) { return d._LevelDesigns.pushAtStage == DESIGN.pushAtStage; }},
        OutOfRange{"negative_bonus", R"({"_LevelDesigns": {"bonusPercent": [0, 10, -500, 30]}})",
                   "_LevelDesigns.bonusPercent[2]",
                   [](const Data& d) { return d._LevelDesigns.bonusPercent == DESIGN.bonusPercent; }},
        OutOfRange{"huge_bonus", R"({"_LevelDesigns": {"bonusPercent": [0, 2147483647]}})",
                   "_LevelDesigns.bonusPercent[1]",
                   [](const Data& d) { return d._LevelDesigns.bonusPercent == DESIGN.bonusPercent; }},
        OutOfRange{"negative_rank_step", R"({"_LevelDesigns": {"requireNumList": [3, -4, 5]}})",
                   "_LevelDesigns.requireNumList[1]",
                   [](const Data& d) { return d._LevelDesigns.requireNumList == DESIGN.requireNumList; }},
        OutOfRange{"negative_unread_price", R"({"_LevelDesigns": {"salePriceForP100": [-1]}})",
                   "_LevelDesigns.salePriceForP100[0]",
                   [](const Data& d) { return d._LevelDesigns.salePriceForP100.empty(); }},
        OutOfRange{"zero_finger_range", R"({"_Templates": {"fingerRange": 0}})", "_Templates.fingerRange",
                   [](const Data& d) { return d._Templates.fingerRange == TEMPLATES.fingerRange; }},
        OutOfRange{"negative_fade", R"({"_Templates": {"nextSceneLoadHandler_fadeinSec": -0.4}})",
                   "_Templates.nextSceneLoadHandler_fadeinSec",
                   [](const Data& d) {
                       return d._Templates.nextSceneLoadHandler_fadeinSec == TEMPLATES.nextSceneLoadHandler_fadeinSec;
                   }},
        OutOfRange{"huge_walk_speed", R"({"_Templates": {"characterWalkSpeed": 1e30}})",
                   "_Templates.characterWalkSpeed",
                   [](const Data& d) { return d._Templates.characterWalkSpeed == TEMPLATES.characterWalkSpeed; }},
        OutOfRange{"colour_beyond_one", R"({"_Templates": {"nextSceneLoadHandler_peakColor": [0, 0, 0, 2]}})",
                   "_Templates.nextSceneLoadHandler_peakColor",
                   [](const Data& d) {
                       // One component of 2 rejects the whole colour, and the line names the field
                       // without an index, unlike the number lists.
                       return d._Templates.nextSceneLoadHandler_peakColor == TEMPLATES.nextSceneLoadHandler_peakColor;
                   }},
        OutOfRange{"game_mode_no_name", R"({"_Templates": {"gameMode": 7}})", "_Templates.gameMode",
                   [](const Data& d) { return d._Templates.gameMode == TEMPLATES.gameMode; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Values at the limits must pass without a report, such as 0 and 1 for the haggle ratios or 1000
// for a bonus.
TEST(TuningRanges, TheEdgesOfEveryRangeAreAccepted) {
    Testing::TestWorld t;
    std::string error;
    const auto data = Data::Parse(R"({"_LevelDesigns": {"minimumPriceRatio": -0.9, "maximumPriceRatio": 1,
        "minimumHaggleRatio": 0, "maximumHaggleRatio": 1, "PoorScorePrice": 0, "maximumNextOfferCount": 0,
        "bonusPercent": [0, 1000], "requireNumList": [0, 10000]},
        "_Templates": {"fingerRange": 1, "gameMode": "Build", "nextSceneLoadHandler_defaultColor": [1, 1, 1, 0]}})",
                                  LABEL, &error);
    ASSERT_NE(data, nullptr) << error;
    // Covers the fields that are not compared one by one below: a rejected value would have logged
    // an error.
    EXPECT_EQ(t.ErrorCount(), 0u);
    EXPECT_FLOAT_EQ(data->_LevelDesigns.minimumPriceRatio, -0.9f);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(data->_LevelDesigns.bonusPercent, (std::vector<std::int32_t>{0, 1000}));
    // The mode is accepted by its name, whereas the table above shows the number 7 being refused.
    EXPECT_EQ(data->_Templates.gameMode, GameMode::Build);
}

TEST(TuningRanges, TheAssetOnDiskIsCheckedAsItLoads) {
    // Declared before the world, so it is destroyed after it and outlives its use as the content
    // folder.
    const Testing::ScratchDir dir;
    std::filesystem::create_directories(dir / "Data");
    // The temporary stream closes at the end of this statement, so the text is fully written
    // before the world is built.
    std::ofstream(dir / "Data" / "_DataSO.json")
        << R"({"_LevelDesigns": {"minimumPriceRatio": -2, "maximumPriceRatio": -1.5, "adIntervalTime": 12}})";
    Platform::WorldOptions o = Testing::QuietOptions();
    // Set before the world is constructed from these options. The asset is found below this root
    // as Data/_DataSO.json.
    o.contentDir = dir.Path();
    Testing::TestWorld t(o);
    const auto& design = Data::LevelDesigns();
    // -2 and -1.5 are in the right order, but both lie below the range, so both bounds fall back.
    EXPECT_FLOAT_EQ(design.minimumPriceRatio, DESIGN.minimumPriceRatio);
    EXPECT_FLOAT_EQ(design.maximumPriceRatio, DESIGN.maximumPriceRatio);
    EXPECT_FLOAT_EQ(design.adIntervalTime, 12) << "the values in range stay";
    // One line for each bad bound, unlike the swapped pair in the table, which gives a single line
    // for two fields.
    EXPECT_EQ(t.ErrorCount(), 2u);
}

TEST(TuningRanges, AnAssetThatIsNotARegularFileGivesTheDefaultsWithOneLine) {
    const Testing::ScratchDir dir;
    // Makes a folder with the asset's own name, so the path exists but cannot be read as a file.
    std::filesystem::create_directories(dir / "Data" / "_DataSO.json");
    Platform::WorldOptions o = Testing::QuietOptions();
    o.contentDir = dir.Path();
    Testing::TestWorld t(o);
    // One field stands for the rest: an unreadable asset still leaves usable designs.
    EXPECT_EQ(Data::LevelDesigns().maximumNextOfferCount, DESIGN.maximumNextOfferCount);
    // The failure is reported once for the asset, not once per field.
    EXPECT_EQ(t.ErrorCount(), 1u);
    EXPECT_TRUE(t.Logged("not a regular file"));
}

} // namespace
