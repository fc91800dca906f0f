/*
 * Tests which addresses the browser service accepts and how it hands them to an opener program.
 * Without an opener the address goes to the log; with one, the tests write a small shell script to
 * a scratch folder, let the service start it and wait for a file the script leaves behind. The
 * process tests use that file to learn the script's process id and then watch /proc, so they
 * depend on Linux. They check that a finished opener is collected and that a slow one blocks
 * neither the call nor the end of the service.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/sdk/LocalBrowserService.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

TEST(Browser, RefusesEverythingButASecureAddress) {
    // Besides other schemes, the list has addresses with no host, with a space or line break
    // inside, with a leading space, and with a scheme that merely begins with "https".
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
        // A new world for each address, so that the error count of 1 belongs to this address
        // alone.
        Testing::TestWorld t;
        LocalBrowserService browser;
        EXPECT_FALSE(browser.OpenUrl(url)) << url;
        EXPECT_EQ(t.ErrorCount(), 1u) << url;
        EXPECT_TRUE(t.Logged("refused")) << url;
        EXPECT_TRUE(browser.Opened().empty()) << url;
    }
    // The scheme is matched without regard to case. IsAllowed is static and only judges the
    // address, so nothing is opened here.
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
    // The first setting turns the opener on and the second names the program. When it cannot be
    // started the call still succeeds, and the log gets both the program's name and the address.
    LocalBrowserService browser({true, "velmora-no-such-opener"});
    EXPECT_TRUE(browser.OpenUrl("https://example.com/"));
    EXPECT_TRUE(t.Logged("velmora-no-such-opener"));
    EXPECT_TRUE(t.Logged("https://example.com/"));
}

TEST(Browser, TheOpenerGetsTheAddressAsOneArgumentWithNoShellBetween) {
    Testing::TestWorld t;
    Testing::ScratchDir dir;
    const auto opener = dir.Path() / "opener";
    const auto received = dir.Path() / "received";
    // The script writes its argument count and first argument to a temporary name and then renames
    // it. The wait below looks only for the final name, so it cannot read a half-written file.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << received.string() << ".tmp'\nmv '"
                          << received.string() << ".tmp' '" << received.string() << "'\n";
    // The script is started as a program, so it needs the execute permission.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // Characters a shell would act on, all of them legal in an address.
    const std::string url = "https://example.com/?q=$(touch%20pwned)&x=`id`;rm'\"";
    LocalBrowserService browser({true, opener.string()});
    ASSERT_TRUE(browser.OpenUrl(url));
    // Waits at most 500 × 10 ms, about 5 seconds, and goes on as soon as the file appears.
    for (int i = 0; i < 500 && !std::filesystem::exists(received); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The leading 1 is the argument count: an address split at some character would give a higher
    // number.
    EXPECT_EQ(dir.Read("received"), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

/// An opener that writes its process id beside itself, then runs `rest` (a line of shell) in its place.
std::filesystem::path WriteOpener(const Testing::ScratchDir& dir, const std::string& rest) {
    const auto opener = dir.Path() / "opener";
    const auto pid = dir.Path() / "pid";
    // `$$` is the shell's own process id. If `rest` begins with exec, the new program keeps that
    // id, so the file still names the process to watch.
    std::ofstream(opener) << "#!/bin/sh\necho $$ > '" << pid.string() << ".tmp'\nmv '" << pid.string() << ".tmp' '"
                          << pid.string() << "'\n"
                          << rest << "\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    return opener;
}

// Waits up to about 5 seconds for the file. Text that is not a number gives 0, so callers must
// check for a positive id before they use it.
pid_t WaitForPid(const Testing::ScratchDir& dir) {
    for (int i = 0; i < 500 && !std::filesystem::exists(dir.Path() / "pid"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return static_cast<pid_t>(std::atoi(dir.Read("pid").c_str()));
}

/// True once the process is gone altogether; a defunct child that nobody collected is still listed.
bool GoneWithin(pid_t pid, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // The /proc entry of a process remains after it exits until its parent has waited for it,
    // which is how a defunct child shows up here.
    const std::string stat = "/proc/" + std::to_string(pid);
    while (std::chrono::steady_clock::now() < until) {
        if (!std::filesystem::exists(stat)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(Browser, TheOpenerIsCollectedAsSoonAsItExits) {
    Testing::TestWorld t;
    Testing::ScratchDir dir;
    LocalBrowserService browser({true, WriteOpener(dir, "exit 0").string()});
    ASSERT_TRUE(browser.OpenUrl("https://example.com/en/privacy/index.html"));
    const pid_t opener = WaitForPid(dir);
    ASSERT_GT(opener, 0);
    // No second link is opened and the service lives on: nothing else would collect it.
    EXPECT_TRUE(GoneWithin(opener, std::chrono::seconds(5))) << "a defunct opener stays under the game";
}

TEST(Browser, AnOpenerThatWaitsForTheBrowserHoldsNothingUp) {
    Testing::TestWorld t;
    Testing::ScratchDir dir;
    pid_t opener = 0;
    {
        // The opener would run for 30 seconds, far beyond the 5 allowed below, so a call that
        // waited for it would fail the time check.
        LocalBrowserService browser({true, WriteOpener(dir, "exec sleep 30").string()});
        const auto before = std::chrono::steady_clock::now();
        ASSERT_TRUE(browser.OpenUrl("https://example.com/en/terms/index.html"));
        opener = WaitForPid(dir);
        // Has to stop the test on 0: the kill below would then signal the test's whole process
        // group.
        ASSERT_GT(opener, 0);
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    } // the service goes while its opener still runs
    // The process is still listed after the service is destroyed, so the destructor neither ends
    // it nor waits for it.
    EXPECT_FALSE(GoneWithin(opener, std::chrono::milliseconds(50)));
    // Ends the opener now instead of after its 30 seconds; it must still be collected although the
    // service is gone.
    kill(opener, SIGTERM);
    EXPECT_TRUE(GoneWithin(opener, std::chrono::seconds(5))) << "collected when it ends, after the service went";
}

} // namespace
