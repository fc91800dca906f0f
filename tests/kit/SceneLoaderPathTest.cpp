// A scene loader's name comes from scene data: it reaches only scene files below content/scenes, and a
// refused name leaves the running scene as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/SceneLoaderSO.h"
#include "platform/core/SceneManager.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// One refused name and the reason expected in the log. The reason tells which check stopped it:
// the build list, the plain-name rule or the resolved path.
struct Loader {
    const char* label;
    // Pasted into JSON as it stands, so a backslash is escaped once for C++ and once for JSON:
    // four in the source are one in the name.
    const char* sceneName;
    /// Whether the build list names it (a hostile build list), so that only the file check stands between.
    bool inBuild;
    const char* reason;
};
// GoogleTest finds this by overload and prints the label instead of the raw bytes of the struct.
void PrintTo(const Loader& c, std::ostream* os) { *os << c.label; }

class HostileLoaderNames : public ::testing::TestWithParam<Loader> {
protected:
    void SetUp() override {
        fs::create_directories(base / "content" / "scenes");
        fs::create_directories(base / "outside");
        // The target is a valid scene, so it would really load if a name got through.
        std::ofstream(base / "outside" / "Secret.json") << R"({"objects": [{"name": "Secret"}]})";
        fs::create_symlink(base / "outside" / "Secret.json", base / "content" / "scenes" / "LinkOut.json");
    }
    // Must stay declared before base, which is initialised from it.
    Testing::ScratchDir scratch;
    fs::path base = scratch.Path();
};

TEST_P(HostileLoaderNames, LeaveTheRunningScene) {
    WorldOptions options = Testing::QuietOptions();
    options.contentDir = base / "content";
    Testing::TestWorld t(options);
    const Loader& c = GetParam();
    ASSERT_TRUE(t.LoadScene("Running", std::string(R"({"objects": [{"name": "Loader", "components": [)") +
                                           R"({"type": "SceneLoaderSO", "SceneName": ")" + c.sceneName + R"("}]}]})"));
    Orin::SceneLoaderSO& loader = *t.FindComponent<Orin::SceneLoaderSO>("Loader");
    if (c.inBuild) {
        std::vector<std::string> names = t.world.Scenes().BuildList();
        // Adds the name as the loader decoded it, since the escaped text of the case would not
        // match.
        names.push_back(loader.SceneName);
        t.world.Scenes().SetBuildList(names);
    }
    loader.LoadScene();
    // A load takes effect during a step, so a wrongly accepted one would show by now.
    t.Step(2);
    EXPECT_EQ(t.world.Scenes().ActiveName(), "Running");
    EXPECT_NE(t.Find("Loader"), nullptr);
    EXPECT_EQ(t.Find("Secret"), nullptr);
    EXPECT_EQ(t.ErrorCount(), 1u);
    EXPECT_TRUE(t.Logged(c.reason));
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostileLoaderNames,
    ::testing::Values(Loader{"NotInTheBuild", "../../outside/Secret", false, "cannot be loaded"},
                      Loader{"UpAndOut", "../../outside/Secret", true, "not a plain name"},
                      Loader{"Backslashes", "..\\\\..\\\\outside\\\\Secret", true, "not a plain name"},
                      Loader{"PlainNameThatIsALinkOut", "LinkOut", true, "leads out of the content folder"}),
    [](const auto& info) { return info.param.label; });

} // namespace
