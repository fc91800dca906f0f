/*
 * Checks which addresses LocalBrowserService accepts and where an accepted one goes. Without a
 * window, or when the opener program cannot be started, the address is written to the log;
 * otherwise the opener is run with it. The last test uses a small shell script as opener to see
 * exactly which arguments arrive.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/sdk/LocalBrowserService.h"
#include "tests/harness/TestWorld.h"
#include "tests/platform/sdk/TempDir.h"

using namespace Platform;

namespace {

TEST(Browser, RefusesEverythingButASecureAddress) {
    // Covers other schemes, an empty address, a missing host, a space or line break inside, a
    // leading space, and a scheme that merely begins with https.
    const char* refused[] = {"http://example.com/en/privacy/index.html",
                             "javascript:alert(1)",
                             "JavaScript://example.com/%0Aalert(1)",
                             "file:///etc/passwd",
                             "",
                             "https://",
                             "https:///path",
                             "https://example.com/a b",
                             "https://example.com/\nsecond-line",
                             " https://example.com",
                             "httpsx://example.com"};
    for (const char* url : refused) {
        // A new world for each address, so that the error count of 1 belongs to that address
        // alone.
        Testing::TestWorld t;
        LocalBrowserService browser;
        EXPECT_FALSE(browser.OpenUrl(url)) << url;
        EXPECT_EQ(t.ErrorCount(), 1u) << url;
        EXPECT_TRUE(t.Logged("refused")) << url;
        EXPECT_TRUE(browser.Opened().empty()) << url;
    }
    // Scheme names are case-insensitive, so the upper-case form has to pass too. IsAllowed is
    // asked directly, which opens nothing.
    for (const char* url : {"https://example.com/en/privacy/index.html", "HTTPS://example.com/en/terms/index.html"})
        EXPECT_TRUE(LocalBrowserService::IsAllowed(url)) << url;
}

TEST(Browser, HeadlessTheAddressGoesToTheLog) {
    Testing::TestWorld t;
    LocalBrowserService browser;
    EXPECT_TRUE(browser.OpenUrl("https://example.com/en/terms/index.html"));
    EXPECT_TRUE(t.Logged("https://example.com/en/terms/index.html"));
    EXPECT_EQ(browser.Opened().size(), 1u);
}

TEST(Browser, WithoutAnOpenerTheAddressGoesToTheLog) {
    Testing::TestWorld t;
    LocalBrowserService browser({true, "velmora-no-such-opener"});
    // Still true when the opener does not exist: the log names both the opener and the address.
    EXPECT_TRUE(browser.OpenUrl("https://example.com/"));
    EXPECT_TRUE(t.Logged("velmora-no-such-opener"));
    EXPECT_TRUE(t.Logged("https://example.com/"));
}

TEST(Browser, TheOpenerGetsTheAddressAsOneArgumentWithNoShellBetween) {
    Testing::TestWorld t;
    Testing::TempDir dir;
    const auto opener = dir.Path() / "opener";
    const auto received = dir.Path() / "received";
    // The script writes its argument count and first argument to a .tmp file, then renames it. The
    // rename is atomic within one folder, so the loop that waits for the file never sees it half
    // written.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << received.string() << ".tmp'\nmv '"
                          << received.string() << ".tmp' '" << received.string() << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // Characters a shell would act on, all of them legal in an address.
    const std::string url = "https://example.com/?q=$(touch%20pwned)&x=`id`;rm'\"";
    LocalBrowserService browser({true, opener.string()});
    ASSERT_TRUE(browser.OpenUrl(url));
    // The opener runs as a process of its own, so its result is awaited for up to 500 × 10 ms,
    // five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(received); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The count of 1 shows that the address was not split, and the rest that no character was
    // expanded or removed.
    EXPECT_EQ(dir.Read("received"), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

} // namespace
