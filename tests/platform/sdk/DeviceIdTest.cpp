/*
 * Checks that a device identifier is made once per folder, read back by later services and
 * replaced when the stored text is not valid. A restart is played by building a second service on
 * the same folder, so only the file can carry the identifier across.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/sdk/LocalDeviceIdService.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

TEST(DeviceId, IsMadeOnceAndTheSameOnTheNextStart) {
    Testing::TestWorld t;
    Testing::ScratchDir dir;
    const std::string first = LocalDeviceIdService(dir.Path()).Identifier();
    EXPECT_TRUE(LocalDeviceIdService::IsValid(first)) << first;
    LocalDeviceIdService second(dir.Path());
    EXPECT_EQ(second.Identifier(), first);
    EXPECT_EQ(second.Identifier(), first);

    Testing::ScratchDir otherDevice;
    // Another folder must give another id, so the id cannot come from the machine alone.
    EXPECT_NE(LocalDeviceIdService(otherDevice.Path()).Identifier(), first);
    EXPECT_EQ(t.ErrorCount(), 0u);
}

TEST(DeviceId, ABrokenFileGetsANewIdentifierThatStays) {
    Testing::TestWorld t;
    Testing::ScratchDir dir;
    std::ofstream(dir.Path() / LocalDeviceIdService::FILE_NAME) << "not-an-id\n";
    const std::string made = LocalDeviceIdService(dir.Path()).Identifier();
    EXPECT_TRUE(LocalDeviceIdService::IsValid(made));
    EXPECT_EQ(t.ErrorCount(), 1u);
    EXPECT_EQ(LocalDeviceIdService(dir.Path()).Identifier(), made);
}

TEST(DeviceId, RecognisesOnlyTheFormItWrites) {
    EXPECT_TRUE(LocalDeviceIdService::IsValid("0f1e2d3c-4b5a-4968-8776-655443322110"));
    // In order: empty, third group starting with 1 instead of 4, fourth group starting with c,
    // capitals, no hyphens, and one digit short.
    for (const char* bad : {"", "0f1e2d3c-4b5a-1968-8776-655443322110", "0f1e2d3c-4b5a-4968-c776-655443322110",
                            "0F1E2D3C-4B5A-4968-8776-655443322110", "0f1e2d3c4b5a49688776655443322110",
                            "0f1e2d3c-4b5a-4968-8776-65544332211"})
        EXPECT_FALSE(LocalDeviceIdService::IsValid(bad)) << bad;
}

} // namespace
