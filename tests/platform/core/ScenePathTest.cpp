// Scene names come from data (the build list, scene loaders): each may name a file below content/scenes and
// nothing else, whatever the name holds or whatever link lies in the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

/// content/scenes with one scene of its own, and beside content/ a folder with a scene that must stay out
/// of reach. Every hostile name below would load that scene if it were followed.
struct SceneFolder : ::testing::Test {
    // Must stay declared before base, whose initialiser reads the path from it.
    Testing::ScratchDir scratch;
    fs::path base = scratch.Path();
    fs::path scenes;
    fs::path outside;
    std::unique_ptr<Testing::TestWorld> t;

    void SetUp() override {
        scenes = base / "content" / "scenes";
        outside = base / "outside";
        fs::create_directories(scenes);
        fs::create_directories(outside);
        Write(scenes / "Inside.json", R"({"objects": [{"name": "Inside"}]})");
        Write(outside / "Secret.json", R"({"objects": [{"name": "Secret"}]})");
        // Three links for the tests: a file link and a folder link that lead out of content/, and
        // a file link whose target stays in the scenes folder.
        fs::create_symlink(outside / "Secret.json", scenes / "LinkOut.json");
        fs::create_directory_symlink(outside, scenes / "Away");
        fs::create_symlink(scenes / "Inside.json", scenes / "LinkIn.json");
        WorldOptions options = Testing::QuietOptions();
        options.contentDir = base / "content";
        t = std::make_unique<Testing::TestWorld>(options);
    }
    void TearDown() override { t.reset(); }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything loads it.
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
};

// The label becomes the test's name, so it may hold only letters, digits and underscores. The name
// is a std::string because one case carries a NUL, and the reason is the text expected in the log.
struct HostileName {
    const char* label;
    std::string name;
    const char* reason;
};
// GoogleTest finds this by argument lookup and prints the label in place of the struct's contents.
void PrintTo(const HostileName& c, std::ostream* os) { *os << c.label; }

class HostileSceneNames : public SceneFolder, public ::testing::WithParamInterface<HostileName> {};

TEST_P(HostileSceneNames, AreRefusedAndTheRunningSceneStays) {
    std::string name = GetParam().name;
    // The scratch folder's path is not known when the parameters are built, so this marker is
    // swapped for the real absolute path here.
    if (name == "ABSOLUTE") name = (outside / "Secret").string();
    SceneManager& manager = t->world.Scenes();
    // The hostile name is put on the build list too, so its refusal cannot be explained by a
    // missing entry. Inside is loaded first to give the refused load a running scene that it must
    // leave in place.
    manager.SetBuildList({"Inside", name});
    ASSERT_TRUE(manager.LoadNow("Inside"));
    EXPECT_FALSE(manager.LoadNow(name));
    EXPECT_TRUE(t->Logged(GetParam().reason)) << "for the name " << name;
    EXPECT_EQ(t->ErrorCount(), 1u);
    EXPECT_EQ(t->Find("Secret"), nullptr);
    EXPECT_NE(t->Find("Inside"), nullptr);
    EXPECT_EQ(manager.ActiveName(), "Inside");
}

// The first five names are refused for their form. LinkOut has a harmless form and is refused only
// for where its link leads. The length 31 keeps the part after the NUL: 6 characters of Inside,
// the NUL, and 24 more; a C string would end after Inside.
INSTANTIATE_TEST_SUITE_P(
    Names, HostileSceneNames,
    ::testing::Values(HostileName{"UpAndOut", "../../outside/Secret", "not a plain name"},
                      HostileName{"Absolute", "ABSOLUTE", "not a plain name"},
                      HostileName{"Backslashes", "..\\..\\outside\\Secret", "not a plain name"},
                      HostileName{"EmbeddedNul", std::string("Inside\0/../../../outside/Secret", 31),
                                  "not a plain name"},
                      HostileName{"ThroughALinkedFolder", "Away/Secret", "not a plain name"},
                      HostileName{"PlainNameThatIsALinkOut", "LinkOut", "leads out of the content folder"}),
    [](const auto& info) { return info.param.label; });

// The object is called Inside although the scene is asked for as LinkIn, so finding it proves that
// the link's target was read.
TEST_F(SceneFolder, ALinkThatStaysInsideIsFollowed) {
    t->world.Scenes().SetBuildList({"LinkIn"});
    EXPECT_TRUE(t->world.Scenes().LoadNow("LinkIn"));
    EXPECT_NE(t->Find("Inside"), nullptr);
    EXPECT_EQ(t->ErrorCount(), 0u);
}

// One bad entry fails the load even though the entry before it is good, and it is reported as a
// single error.
TEST_F(SceneFolder, ABuildListWithAHostileNameIsRefusedWhole) {
    Write(scenes / "build.json", R"({"scenes": ["Inside", "../../outside/Secret"]})");
    t->world.Scenes().SetBuildList({"Inside"});
    EXPECT_FALSE(t->world.Scenes().LoadBuildList());
    EXPECT_EQ(t->world.Scenes().BuildList(), (std::vector<std::string>{"Inside"}));
    EXPECT_EQ(t->ErrorCount(), 1u);
}

} // namespace
