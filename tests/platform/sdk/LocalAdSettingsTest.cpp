/*
 * Feeds ad settings through a JSON file and through "name=value" strings and checks which values
 * get in. A file case is written to a fresh folder, loaded, and compared with the values expected;
 * the log captured by the TestWorld then has to hold one error line or none. The TestWorld is
 * created before the load because the error count is read from it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/sdk/LocalAdSettings.h"
#include "tests/harness/TestWorld.h"
#include "tests/platform/sdk/TempDir.h"

using namespace Platform;

namespace {

struct FileCase {
    const char* name;
    const char* text;
    /// Fragments of the one error line expected; empty: no error.
    std::vector<std::string> error;
    // The values expected after the load. 1 and 5 are the defaults, so a case that expects them
    // shows that the file's own value was not taken.
    double fillRate;
    double onScreenSeconds;
};

class AdSettingsFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(AdSettingsFile, KeepsDefaultsForWhatItCannotUse) {
    const FileCase& c = GetParam();
    Testing::TestWorld t;
    Testing::TempDir dir;
    const auto path = dir.Path() / "ads.json";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(path) << c.text;
    const LocalAdSettings s = LocalAdSettings::Load(path);
    EXPECT_DOUBLE_EQ(s.fillRate, c.fillRate);
    EXPECT_DOUBLE_EQ(s.onScreenSeconds, c.onScreenSeconds);
    if (c.error.empty()) {
        EXPECT_EQ(t.ErrorCount(), 0u);
        return;
    }
    ASSERT_EQ(t.ErrorCount(), 1u);
    EXPECT_TRUE(t.Logged(path.string()));
    for (const std::string& fragment : c.error) EXPECT_TRUE(t.Logged(fragment)) << fragment;
}

// A bad entry must not drag down its neighbours: OutOfRange falls back to a fillRate of 1 but
// still takes 3 for onScreenSeconds. Broken JSON is dropped whole, so its readable 0.25 is lost
// too.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdSettingsFile,
    ::testing::Values(
        FileCase{"Good", R"({"fillRate": 0.25, "loadSeconds": 2, "onScreenSeconds": 3, "seed": 9})", {}, 0.25, 3},
        FileCase{"BrokenJson", R"({"fillRate": 0.25,)", {"not a JSON object"}, 1, 5},
        FileCase{"NotAnObject", R"([1, 2])", {"not a JSON object"}, 1, 5},
        FileCase{"UnknownKey", R"({"fillRat": 0.25, "onScreenSeconds": 3})", {"fillRat", "known:"}, 1, 3},
        FileCase{"OutOfRange", R"({"fillRate": 1.5, "onScreenSeconds": 3})", {"fillRate = 1.5", "out of range"}, 1, 3},
        FileCase{"WrongType", R"({"fillRate": "most", "onScreenSeconds": 3})", {"fillRate must be a number"}, 1, 3},
        FileCase{"NegativeSeed", R"({"seed": -3})", {"seed"}, 1, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdSettings, AMissingFileGivesTheDefaultsQuietly) {
    Testing::TestWorld t;
    const LocalAdSettings s = LocalAdSettings::Load("/nonexistent/ads.json");
    EXPECT_DOUBLE_EQ(s.fillRate, 1.0);
    EXPECT_FALSE(s.seed.has_value());
    EXPECT_EQ(t.ErrorCount(), 0u);
}

TEST(AdSettings, OverridesSetOneValueOrSayWhy) {
    Testing::TestWorld t;
    LocalAdSettings s;
    EXPECT_TRUE(s.ApplyOverride("fillRate=0.5"));
    EXPECT_TRUE(s.ApplyOverride("seed=42"));
    EXPECT_TRUE(s.ApplyOverride("earlyCloseRate=1"));
    EXPECT_DOUBLE_EQ(s.fillRate, 0.5);
    EXPECT_EQ(s.seed, 42u);
    EXPECT_DOUBLE_EQ(s.earlyCloseRate, 1.0);
    EXPECT_EQ(t.ErrorCount(), 0u);

    for (const char* bad : {"fillRate", "fillRate=", "fillRate=high", "fillRate=2", "fillRate=nan", "fill=0.5",
                            "seed=-1", "onScreenSeconds=0"}) {
        // Without clearing, the second string would already see a count of 2.
        t.Logs().ClearLines();
        EXPECT_FALSE(s.ApplyOverride(bad)) << bad;
        EXPECT_EQ(t.ErrorCount(), 1u) << bad;
        EXPECT_TRUE(t.Logged(bad)) << bad;
    }
    // 0.5 comes from the good override above, so the refused strings neither changed the value nor
    // reset it to 1.
    EXPECT_DOUBLE_EQ(s.fillRate, 0.5);
    EXPECT_DOUBLE_EQ(s.onScreenSeconds, 5.0);
}

} // namespace
