/*
 * Checks how ad settings are read from a JSON file and changed by key=value overrides. A readable
 * file with a bad value still loads: that value keeps its default and one error line says why. A
 * file that cannot be used as a whole gives no settings at all. Both suites write or make the file
 * first, call Load once and then compare the result with the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/sdk/LocalAdSettings.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

struct FileCase {
    // Used as the test name suffix, so letters, digits and underscores only.
    const char* name;
    const char* text;
    /// Fragments of the one error line expected; empty: no error.
    std::vector<std::string> error;
    // The value expected after loading, which is the default of 1 where the file gives none that
    // can be used.
    double fillRate;
    double onScreenSeconds;
};

class AdSettingsFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(AdSettingsFile, KeepsDefaultsForWhatItCannotUse) {
    const FileCase& c = GetParam();
    Testing::TestWorld t;
    Testing::ScratchDir dir;
    const auto path = dir.Path() / "ads.json";
    // The unnamed stream is closed at the end of this statement, so Load sees the whole text.
    std::ofstream(path) << c.text;
    const std::optional<LocalAdSettings> s = LocalAdSettings::Load(path);
    // Must stop the test here, because reading through an empty optional below is undefined.
    ASSERT_TRUE(s.has_value());
    EXPECT_DOUBLE_EQ(s->fillRate, c.fillRate);
    EXPECT_DOUBLE_EQ(s->onScreenSeconds, c.onScreenSeconds);
    if (c.error.empty()) {
        EXPECT_EQ(t.ErrorCount(), 0u);
        return;
    }
    // Exactly one line is expected, so the fragments looked for below all belong to the same
    // message.
    ASSERT_EQ(t.ErrorCount(), 1u);
    EXPECT_TRUE(t.Logged(path.string()));
    for (const std::string& fragment : c.error) EXPECT_TRUE(t.Logged(fragment)) << fragment;
}

// A bad value falls back to its default and is not pulled to the nearest bound, and its neighbours
// still count: OutOfRange gives fillRate 1.5 and onScreenSeconds 3, and ends with 1 and 3.
// NegativeSeed sets neither of the two, so it ends with the defaults 1 and 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdSettingsFile,
    ::testing::Values(
        FileCase{"Good", R"({"fillRate": 0.25, "loadSeconds": 2, "onScreenSeconds": 3, "seed": 9})", {}, 0.25, 3},
        FileCase{"UnknownKey", R"({"fillRat": 0.25, "onScreenSeconds": 3})", {"fillRat", "known:"}, 1, 3},
        FileCase{"OutOfRange", R"({"fillRate": 1.5, "onScreenSeconds": 3})", {"fillRate = 1.5", "out of range"}, 1, 3},
        FileCase{"WrongType", R"({"fillRate": "most", "onScreenSeconds": 3})", {"fillRate must be a number"}, 1, 3},
        FileCase{"NegativeSeed", R"({"seed": -3})", {"seed"}, 1, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Whoever names a settings file asks for its settings: one that cannot be used at all is refused (the
// command line stops) instead of the defaults passing for it. Devices and FIFOs are never read (a FIFO with
// no writer, or /dev/urandom, would hang or fill memory).
struct RefusedFile {
    const char* name;
    /// Makes the file in `dir` and gives its path.
    std::filesystem::path (*make)(const std::filesystem::path& dir);
    // A fragment of the message that tells this reason from the others.
    const char* error;
};

class RefusedAdSettingsFile : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(RefusedAdSettingsFile, IsRefusedWithOneLineNamingIt) {
    const RefusedFile& c = GetParam();
    Testing::TestWorld t;
    Testing::ScratchDir dir;
    // The path comes from the case because it need not lie in the scratch folder: the Device case
    // returns /dev/urandom itself.
    const std::filesystem::path path = c.make(dir.Path());
    EXPECT_FALSE(LocalAdSettings::Load(path).has_value());
    EXPECT_EQ(t.ErrorCount(), 1u);
    EXPECT_TRUE(t.Logged(path.string()));
    EXPECT_TRUE(t.Logged(c.error)) << c.error;
}

// Returns the path so that a case can make its file and name it in one expression; the stream is
// closed before the return.
std::filesystem::path Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
    return file;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedAdSettingsFile,
    ::testing::Values(
        RefusedFile{"Missing", [](const std::filesystem::path& d) { return d / "ads.json"; }, "missing"},
        RefusedFile{"Folder",
                    [](const std::filesystem::path& d) {
                        std::filesystem::create_directory(d / "ads.json");
                        return d / "ads.json";
                    },
                    "not a regular file"},
        RefusedFile{"Fifo",
                    [](const std::filesystem::path& d) {
                        ::mkfifo((d / "ads.json").c_str(), 0600);
                        return d / "ads.json";
                    },
                    "not a regular file"},
        RefusedFile{"Device", [](const std::filesystem::path&) { return std::filesystem::path("/dev/urandom"); },
                    "not a regular file"},
        RefusedFile{"TooLarge",
                    [](const std::filesystem::path& d) {
                        // The 102,400 spaces stand inside the braces, so the text is still a valid
                        // object with a valid fillRate and only its size can be the reason for
                        // refusal.
                        return Write(d / "ads.json", "{\"fillRate\": 0.5" + std::string(100 * 1024, ' ') + "}");
                    },
                    "larger than"},
        RefusedFile{"BrokenJson",
                    [](const std::filesystem::path& d) { return Write(d / "ads.json", R"({"fillRate": 0.25,)"); },
                    "not a JSON object"},
        RefusedFile{"NotAnObject", [](const std::filesystem::path& d) { return Write(d / "ads.json", "[1, 2]"); },
                    "not a JSON object"}),
    [](const auto& info) { return std::string(info.param.name); });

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

    // These cover a missing equals sign, an empty value, a text, a value above the range, nan, an
    // unknown key, a negative seed and a zero duration. The nan case needs care in a range check,
    // since nan compares false with both bounds.
    for (const char* bad : {"fillRate", "fillRate=", "fillRate=high", "fillRate=2", "fillRate=nan", "fill=0.5",
                            "seed=-1", "onScreenSeconds=0"}) {
        // Without this the count would grow with each bad override and the check for one line
        // would fail on the second.
        t.Logs().ClearLines();
        EXPECT_FALSE(s.ApplyOverride(bad)) << bad;
        EXPECT_EQ(t.ErrorCount(), 1u) << bad;
        EXPECT_TRUE(t.Logged(bad)) << bad;
    }
    // A refused override must leave the settings as they were: fillRate keeps the 0.5 set above
    // and onScreenSeconds its default.
    EXPECT_DOUBLE_EQ(s.fillRate, 0.5);
    EXPECT_DOUBLE_EQ(s.onScreenSeconds, 5.0);
}

} // namespace
