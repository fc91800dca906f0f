/*
 * Checks the plain data behind the level flow: the text form of vehicle and part pairs, the player
 * profile's arithmetic and unlock lists, and the tuning record read from JSON. The tuning tests
 * take two routes. Data::Parse is given text and a source name and reports a refusal through a
 * null result and an error string, while the Data accessors load the asset from the content
 * directory and report trouble in the log. Tests that count log errors create a TestWorld first,
 * because the lines are read back from it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/flow/CatalogTypes.h"
#include "game/flow/Data.h"
#include "game/flow/UserData.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"

using namespace Orin;
using namespace Orin::Velmora;

namespace {

TEST(Catalogue, PairTextsAndStretchItems) {
    // The text is "QX_Pair_", the vehicle name, an underscore and the part name. The profile
    // records unlocked pairs under this same text, so changing the format would orphan unlocks
    // stored under the old one.
    const std::pair<CarPartPair, const char*> pairs[] = {
        {{CarType::Cadillac_Escalade, PartType::CarBase}, "QX_Pair_Cadillac_Escalade_CarBase"},
        {{CarType::Hummer_H3, PartType::StretchP075}, "QX_Pair_Hummer_H3_StretchP075"},
        {{CarType::Audi, PartType::ColorSP1}, "QX_Pair_Audi_ColorSP1"},
        {{CarType::Audi, PartType::None}, "QX_Pair_Audi_None"},
        {{CarType::Plane_Cessna, PartType::CarBase}, "QX_Pair_Plane_Cessna_CarBase"},
        {{CarType::Bike_Choper, PartType::StretchP050}, "QX_Pair_Bike_Choper_StretchP050"},
    };
    for (const auto& [pair, text] : pairs) EXPECT_EQ(pair.ToString(), text);

    EXPECT_EQ(ToPartType(RecipeType::P100_Default), PartType::StretchP100);
    EXPECT_EQ(ToPartType(RecipeType::P075_Default), PartType::StretchP075);
    EXPECT_EQ(ToPartType(RecipeType::P050_Default), PartType::StretchP050);
    EXPECT_EQ(ToPartType(RecipeType::None), PartType::None);
    EXPECT_EQ(ToPartType(RecipeType::Max), PartType::None);
}

TEST(Profile, AFreshProfileAndItsOperations) {
    UserData u;
    EXPECT_EQ(u.Stage(), 1);
    EXPECT_TRUE(u.vibrationEnabled());
    u.AddMoney(1000);
    u.AddMoney(-300);
    EXPECT_EQ(u.Money(), 700);
    // Spending lowers this total as well: 1000 - 300 gives 700, not the 1000 that was received.
    EXPECT_EQ(u.totalGetMoney(), 700);
    EXPECT_FALSE(u.IsUnlocked({CarType::Audi, PartType::CarBase}));
    u.Unlock({CarType::Audi, PartType::CarBase});
    EXPECT_TRUE(u.IsUnlocked({CarType::Audi, PartType::CarBase}));
    EXPECT_EQ(u.IsUnlockedPart().count("QX_Pair_Audi_CarBase"), 1u);

    u.UnlockGarageParts(3);
    // Unlocking index 3 in an empty list grows it to four entries and fills the gap with false, so
    // the lower parts stay locked.
    EXPECT_EQ(u.unlockedGarageParts(), (std::vector<bool>{false, false, false, true}));
    // An index past the end counts as locked and is not an error.
    EXPECT_FALSE(u.IsUnlockedGarageParts(7));
    EXPECT_FALSE(u.IsUnlockedGarageParts(0));
    u.UnlockGarageParts(0);
    EXPECT_TRUE(u.IsUnlockedGarageParts(0));
    // Index 0 already exists, so unlocking it sets the flag without growing the list.
    EXPECT_EQ(u.unlockedGarageParts().size(), 4u);

    u.AddUnlockCountWCoin();
    u.AddUnlockCountWAd();
    u.AddUnlockCountWAd();
    // One coin unlock and two ad unlocks are summed.
    EXPECT_EQ(u.unlockedCount(), 3);
}

TEST(Profile, MoneyAndCountersHoldAtTheLimits) {
    Testing::TestWorld t;
    UserData u;
    u.AddMoney(INT32_MAX);
    u.AddMoney(5000);
    EXPECT_EQ(u.Money(), INT32_MAX);
    // INT32_MAX + INT32_MIN is -1, which still fits. The second addition would pass the lower
    // limit, so the balance stops at INT32_MIN instead of wrapping round to a positive amount.
    u.AddMoney(INT32_MIN);
    u.AddMoney(INT32_MIN);
    EXPECT_EQ(u.Money(), INT32_MIN);
    u.SetSeenAdCounts(INT32_MAX, INT32_MAX);
    u.AddSeenInterstitialAdCount();
    u.AddSeenRewardAdCount();
    EXPECT_EQ(u.seenInterstitialAdCount(), INT32_MAX);
    EXPECT_EQ(u.seenRewardAdCount(), INT32_MAX);
    u.SetUnlockCounts(INT32_MAX, 1);
    // The limit applies to the sum too: INT32_MAX + 1 must not wrap to a negative count.
    EXPECT_EQ(u.unlockedCount(), INT32_MAX);
}

// These figures mirror the shipped asset, so retuning one of them there means updating it here.
TEST(TuningData, TheShippedAssetLoadsWithItsValues) {
    Testing::TestWorld t;
    const auto& ld = Data::LevelDesigns();
    // Checked after the first access, so that errors raised while loading are counted.
    EXPECT_EQ(t.ErrorCount(), 0u);
    EXPECT_EQ(ld.pushAtStage, 3);
    EXPECT_EQ(ld.pushTexts.size(), 3u);
    EXPECT_EQ(ld.requireNumList, (std::vector<std::int32_t>{3, 4, 5}));
    EXPECT_EQ(ld.bonusPercent, (std::vector<std::int32_t>{0, 10, 20, 30}));
    EXPECT_EQ(ld.nextOfferText, "Next\nOffer");
    EXPECT_EQ(ld.sellTitlesBest.size(), 3u);
    EXPECT_FLOAT_EQ(_Data_ForReadability::Templates().nextSceneLoadHandler_fadeoutSec, 0.15f);
    EXPECT_EQ(Data::Debugs().debugKey_retry, Platform::Key::R);
    EXPECT_EQ(Data::Inst(), _Data_ForReadability::Ins()) << "loaded once";
}

TEST(TuningData, AFieldOfTheWrongTypeIsRefusedNamingTheFileAndField) {
    std::string error;
    EXPECT_EQ(Data::Parse(R"({"_LevelDesigns": {"adIntervalTime": "soon"}})", "content/Data/_DataSO.json", &error),
              nullptr);
    EXPECT_NE(error.find("content/Data/_DataSO.json"), std::string::npos) << error;
    EXPECT_NE(error.find("_LevelDesigns.adIntervalTime"), std::string::npos) << error;
    // A misspelt field name is refused, not skipped; otherwise the typo would quietly leave the
    // default in force.
    EXPECT_EQ(Data::Parse(R"({"_LevelDesigns": {"adIntervalTme": 3}})", "x", &error), nullptr);
    EXPECT_NE(error.find("unknown field"), std::string::npos) << error;
    auto partial = Data::Parse(R"({"_LevelDesigns": {"adIntervalTime": 12}})", "x", &error);
    ASSERT_NE(partial, nullptr);
    EXPECT_FLOAT_EQ(partial->_LevelDesigns.adIntervalTime, 12);
    EXPECT_FLOAT_EQ(partial->_LevelDesigns.moneyUIScale, 1.5f) << "fields left out keep the record defaults";
}

TEST(TuningData, NumbersThatFitNoFieldAreRefusedNamingTheField) {
    // Each used to get through: the first threw past the loader, the others wrapped or became infinite.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"_LevelDesigns": {"adIntervalTime": 1e999}})", "not valid JSON"},
        {R"({"_Templates": {"gameMode": 4294967297}})", "_Templates.gameMode"},
        {R"({"_LevelDesigns": {"adIntervalTime": 1e39}})", "_LevelDesigns.adIntervalTime"},
        {R"({"_LevelDesigns": {"specialCarIncrement": 18446744073709551615}})", "_LevelDesigns.specialCarIncrement"},
        {R"({"_LevelDesigns": {"bonusPercent": [0, 10, 18446744073709551615]}})", "_LevelDesigns.bonusPercent[2]"},
    };
    // 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, 18446744073709551615 is 2^64 - 1 and
    // would wrap to -1, and 1e39 is beyond the largest float, about 3.4e38. 1e999 exceeds even a
    // double, so it fails as JSON before any field is known. List positions in the message count
    // from zero.
    for (const auto& [json, place] : cases) {
        std::string error;
        EXPECT_EQ(Data::Parse(json, "content/Data/_DataSO.json", &error), nullptr) << json;
        EXPECT_NE(error.find("content/Data/_DataSO.json"), std::string::npos) << error;
        EXPECT_NE(error.find(place), std::string::npos) << error;
    }
}

TEST(TuningData, AnUnknownKeyNameKeepsTheDefaultWithOneErrorLine) {
    Testing::TestWorld t;
    std::string error;
    // In a raw string the \n is a JSON escape, so the parsed key name holds a real line break. The
    // log has to print it escaped, or the text after it would pass for a separate log line.
    auto data = Data::Parse(R"({"_Debugs": {"debugKey_retry": "R\nfake line", "debugKey_next": "Q"}})", "x", &error);
    ASSERT_NE(data, nullptr) << error;
    EXPECT_EQ(data->_Debugs.debugKey_retry, Platform::Key::R);
    // The bad name costs only its own field; the valid key beside it still takes effect.
    EXPECT_EQ(data->_Debugs.debugKey_next, Platform::Key::Q);
    ASSERT_EQ(t.ErrorCount(), 1u);
    const std::string& line = t.Logs().Lines().back().text;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_NE(line.find("'R\\nfake line' is not a key name (field debugKey_retry)"), std::string::npos) << line;
}

TEST(TuningData, AMissingAssetGivesTheRecordDefaultsWithOneError) {
    // Declared before the world so that the directory outlives it. Being empty, it makes the asset
    // look-up fail.
    const Testing::ScratchDir dir;
    Platform::WorldOptions o = Testing::QuietOptions();
    o.contentDir = dir.Path();
    Testing::TestWorld t(o);
    EXPECT_FLOAT_EQ(Data::LevelDesigns().adIntervalTime, 30);
    EXPECT_EQ(Data::LevelDesigns().maximumNextOfferCount, 3);
    // Two accesses were made above but one error is expected, so the failed load must not be
    // reported again on each use.
    EXPECT_EQ(t.ErrorCount(), 1u);
}

} // namespace
