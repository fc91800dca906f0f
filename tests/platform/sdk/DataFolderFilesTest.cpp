/*
 * Checks what the device id service and the JSON lines file do when the name they use in their
 * folder is taken by something they cannot work with. An OddEntry builds one such obstacle, and
 * the two parameterised suites run the same steps against the kinds they list. ScratchDir gives
 * the folder and TestWorld the error count and logged text, so the obstacle must be in place
 * before the service first looks at the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "platform/sdk/JsonLinesFile.h"
#include "platform/sdk/LocalDeviceIdService.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

/// Something other than the file the stand-in wrote, under its name: `make` puts it there.
struct OddEntry {
    // Becomes the suffix of the test name, so it may hold only letters, digits and underscores and
    // must differ within a suite.
    const char* name;
    void (*make)(const std::filesystem::path& file);
};

// A failed ASSERT leaves only this lambda: the test body still runs on, with the failure recorded.
const OddEntry FIFO = {"fifo", [](const std::filesystem::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }};
const OddEntry FOLDER = {"folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }};
const OddEntry DEVICE = {"link_to_a_device",
                         [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); }};
const OddEntry HUGE_FILE = {
    "huge_file", [](const std::filesystem::path& f) { std::ofstream(f) << std::string(std::size_t{1} << 20, 'a'); }};

class DeviceIdOddFile : public ::testing::TestWithParam<OddEntry> {};

// A FIFO read here hangs the game; /dev/zero read whole exhausts its memory.
TEST_P(DeviceIdOddFile, GetsANewIdentifierWithOneLineAndNeverHangs) {
    Testing::TestWorld t;
    Testing::ScratchDir dir;
    GetParam().make(dir.Path() / LocalDeviceIdService::FILE_NAME);
    const std::string id = LocalDeviceIdService(dir.Path()).Identifier();
    EXPECT_TRUE(LocalDeviceIdService::IsValid(id)) << id;
    EXPECT_GE(t.ErrorCount(), 1u);
    EXPECT_LE(t.ErrorCount(), 2u) << "one line for the odd file, and one when it cannot be replaced";
    EXPECT_TRUE(t.Logged(LocalDeviceIdService::FILE_NAME));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeviceIdOddFile, ::testing::Values(FIFO, FOLDER, DEVICE, HUGE_FILE),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceId, AFifoUnderTheTemporaryNameDoesNotStopItBeingKept) {
    Testing::TestWorld t;
    Testing::ScratchDir dir;
    const std::filesystem::path temp = dir.Path() / (std::string(LocalDeviceIdService::FILE_NAME) + ".tmp");
    ASSERT_EQ(mkfifo(temp.c_str(), 0600), 0);
    const std::string id = LocalDeviceIdService(dir.Path()).Identifier();
    EXPECT_EQ(t.ErrorCount(), 0u);
    // The second service starts with nothing in memory, so an equal id shows that the first one
    // reached the disk despite the FIFO.
    EXPECT_EQ(LocalDeviceIdService(dir.Path()).Identifier(), id);
}

TEST(DeviceId, AnIdentifierWithoutItsLineBreakIsKept) {
    Testing::TestWorld t;
    Testing::ScratchDir dir;
    const std::string id = "0f1e2d3c-4b5a-4968-8776-655443322110";
    // The count of zero matters as much as the id: a missing line break must not be reported as a
    // broken file.
    std::ofstream(dir.Path() / LocalDeviceIdService::FILE_NAME) << id;
    EXPECT_EQ(LocalDeviceIdService(dir.Path()).Identifier(), id);
    EXPECT_EQ(t.ErrorCount(), 0u);
}

class JsonLinesOddFile : public ::testing::TestWithParam<OddEntry> {};

// The analytics stand-ins append: a FIFO opened for writing waits for a reader that never comes.
TEST_P(JsonLinesOddFile, IsRefusedWithOneLineAndNeverHangs) {
    Testing::TestWorld t;
    Testing::ScratchDir dir;
    GetParam().make(dir.Path() / "analytics.jsonl");
    JsonLinesFile file(dir.Path(), "analytics.jsonl");
    EXPECT_FALSE(file.Append("{\"event\":\"a\"}"));
    EXPECT_FALSE(file.Append("{\"event\":\"b\"}"));
    EXPECT_EQ(t.ErrorCount(), 1u) << "logged once while it keeps failing";
}

// HUGE_FILE is not in this list: it is a regular file, so the refusal checked here does not cover
// it.
INSTANTIATE_TEST_SUITE_P(Kinds, JsonLinesOddFile, ::testing::Values(FIFO, FOLDER, DEVICE),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
