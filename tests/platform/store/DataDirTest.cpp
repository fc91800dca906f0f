/*
 * Checks which data folder is chosen from the environment: VELMORA_DATA_DIR first, then
 * XDG_DATA_HOME, then HOME. A guard saves the variables before a test changes them and restores
 * them when it goes out of scope. The environment belongs to the whole process, so these tests
 * must not run beside other threads that use it.
 */
#include "platform/store/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

const char* const VARIABLES[] = {"VELMORA_DATA_DIR", "XDG_DATA_HOME", "HOME"};

/// Sets the three variables for one case and puts the process environment back afterwards.
class EnvironmentGuard {
public:
    EnvironmentGuard() {
        for (const char* name : VARIABLES) {
            const char* value = std::getenv(name);
            // Copied, because a later setenv may invalidate the pointer. An unset variable is kept
            // apart from an empty one, so that it can be unset again.
            mSaved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~EnvironmentGuard() {
        for (std::size_t i = 0; i < std::size(VARIABLES); ++i) Set(VARIABLES[i], mSaved[i]);
    }

    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    std::vector<std::optional<std::string>> mSaved;
};

struct DataDirCase {
    const char* name;
    std::optional<std::string> velmora;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;
};

// The explicit folder is used as it stands, while the others get a suffix: "/xdg" becomes
// "/xdg/velmora".
const DataDirCase DATA_DIR_CASES[] = {
    {"ExplicitWinsOverXdg", "/games/velmora", "/xdg", "/home/p", "/games/velmora"},
    {"Xdg", std::nullopt, "/xdg", "/home/p", "/xdg/velmora"},
    {"EmptyExplicitIsUnset", "", "/xdg", "/home/p", "/xdg/velmora"},
    {"EmptyXdgIsUnset", std::nullopt, "", "/home/p", "/home/p/.local/share/velmora"},
    {"RelativeXdgIsIgnored", std::nullopt, "data", "/home/p", "/home/p/.local/share/velmora"},
    {"Home", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/velmora"},
};

TEST(DataDirTest, FollowsTheEnvironment) {
    for (const DataDirCase& c : DATA_DIR_CASES) {
        // Created inside the loop and before the first Set, so every case starts from and returns
        // to the real environment.
        EnvironmentGuard guard;
        EnvironmentGuard::Set("VELMORA_DATA_DIR", c.velmora);
        EnvironmentGuard::Set("XDG_DATA_HOME", c.xdg);
        EnvironmentGuard::Set("HOME", c.home);
        EXPECT_EQ(Platform::DefaultDataDir(), std::filesystem::path(c.expected)) << c.name;
    }
}

TEST(DataDirTest, WithoutHomeStillNamesAnAbsoluteFolder) {
    EnvironmentGuard guard;
    for (const char* name : VARIABLES) unsetenv(name);
    std::filesystem::path dir = Platform::DefaultDataDir();
    EXPECT_TRUE(dir.is_absolute()) << dir;
    EXPECT_EQ(dir.filename(), "velmora");
}

} // namespace
