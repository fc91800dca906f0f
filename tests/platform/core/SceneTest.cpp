#include <gtest/gtest.h>

#include "platform/core/SceneFile.h"
#include "tests/harness/TestWorld.h"
#include "tests/platform/core/Recorder.h"

using namespace Platform;
using Testing::Hooks;
using Testing::Recorder;

namespace {

const char* kSceneA = R"({"objects": [
  {"name": "Root", "id": 1, "position": [1, 2, 3], "rotation": [0, 90, 0],
   "components": [{"type": "Recorder", "tag": "a", "other": 2}],
   "children": [
     {"name": "Child", "id": 2, "active": false, "layer": 5,
      "components": [{"type": "Recorder", "tag": "a-child", "peer": 1, "list": [1, 2, null]}]}
   ]}
]})";

const char* kSceneB = R"({"objects": [
  {"name": "Other", "components": [{"type": "Recorder", "tag": "b"}]}
]})";

struct Scenes : ::testing::Test {
    Testing::TestWorld t;
    void SetUp() override {
        Hooks().clear();
        t.world.Scenes().RegisterScene("A", kSceneA);
        t.world.Scenes().RegisterScene("B", kSceneB);
    }
};

TEST_F(Scenes, LoadsObjectsFieldsAndReferences) {
    ASSERT_TRUE(t.world.Scenes().LoadNow("A"));
    SceneObject* root = t.Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Place().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(root->Place().LocalEulerAngles().y, 90, 1e-3);
    SceneObject* child = t.Find("Root/Child");
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->ActiveSelf());
    EXPECT_EQ(child->Layer(), 5);
    auto* r = root->Get<Recorder>();
    auto* c = child->Get<Recorder>();
    EXPECT_EQ(r->other.Get(), child);
    EXPECT_EQ(c->peer.Get(), r) << "a component reference names an object and takes its component of that type";
    ASSERT_EQ(c->list.size(), 3u);
    EXPECT_EQ(c->list[0].Get(), root);
    EXPECT_FALSE(c->list[2]);
    EXPECT_EQ(t.world.Scenes().ActiveName(), "A");
    // Only the active object was created.
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"a:Create", "a:Enable"}));
}

TEST_F(Scenes, ReloadDestroysEveryOldComponentBeforeAnyNewOneIsCreated) {
    ASSERT_TRUE(t.world.Scenes().LoadNow("A"));
    SceneObject* kept = t.world.CreateObject("Kept");
    kept->SetKeepOnLoad(true);
    kept->Add<Recorder>()->tag = "kept";
    t.Step();
    Hooks().clear();

    t.world.Scenes().Load("B");
    EXPECT_NE(t.Find("Root"), nullptr) << "the load waits for the end of the frame";
    t.Step();
    std::vector<std::string> h = Hooks();
    const auto firstNew = std::find(h.begin(), h.end(), "b:Create");
    ASSERT_NE(firstNew, h.end());
    const auto lastOld = std::find(h.rbegin(), h.rend(), "a:Destroy");
    ASSERT_NE(lastOld, h.rend());
    EXPECT_LT((lastOld.base() - 1) - h.begin(), firstNew - h.begin());
    EXPECT_EQ(std::count(h.begin(), h.end(), "a:Disable"), 1);
    EXPECT_EQ(t.Find("Root"), nullptr);
    EXPECT_NE(t.Find("Kept"), nullptr) << "objects kept on load survive";
    EXPECT_NE(t.Find("Other"), nullptr);
    EXPECT_EQ(std::count(h.begin(), h.end(), "kept:Destroy"), 0);

    t.world.Scenes().ReloadActive();
    t.Step();
    EXPECT_EQ(t.world.Scenes().ActiveName(), "B");
    EXPECT_EQ(t.world.Scenes().LoadCount(), 3u);
}

TEST_F(Scenes, TheBuildListAnswersWhichNamesCanBeLoaded) {
    EXPECT_TRUE(t.world.Scenes().CanLoad("A"));
    EXPECT_FALSE(t.world.Scenes().CanLoad("Level_00099"));
    t.world.Scenes().Load(1);
    t.Step();
    EXPECT_EQ(t.world.Scenes().ActiveName(), "B");
    EXPECT_EQ(t.world.Scenes().ActiveIndex(), 1);
}

struct BrokenCase {
    const char* what;
    const char* json;
    const char* message;
};

class BrokenScenes : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenScenes, AreRefusedWithOneClearLineAndTheOldSceneStays) {
    Testing::TestWorld t;
    t.world.Scenes().RegisterScene("Good", kSceneB);
    ASSERT_TRUE(t.world.Scenes().LoadNow("Good"));
    t.world.Scenes().RegisterScene("Broken", GetParam().json);
    const std::size_t objects = t.world.ObjectCount();

    EXPECT_FALSE(t.world.Scenes().LoadNow("Broken"));
    ASSERT_EQ(t.ErrorCount(), 1u);
    const std::string& line = t.Logs().Lines().back().text;
    EXPECT_NE(line.find("scene 'Broken'"), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().message), std::string::npos) << line;
    EXPECT_NE(t.Find("Other"), nullptr);
    EXPECT_EQ(t.world.ObjectCount(), objects) << "nothing of the refused scene is left behind";
    EXPECT_EQ(t.world.Scenes().ActiveName(), "Good");
}

INSTANTIATE_TEST_SUITE_P(
    Core, BrokenScenes,
    ::testing::Values(
        BrokenCase{"bad json", R"({"objects": [ {"name": "x", } ]})", "not valid JSON"},
        BrokenCase{"no object list", R"({"things": []})", "\"objects\" list"},
        BrokenCase{"unknown type", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})",
                   "object 'X' components[0]: unknown component type 'Nope'"},
        BrokenCase{"unknown field", R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "tga": "a"}]}]})",
                   "object 'X' component 'Recorder' field 'tga': unknown field"},
        BrokenCase{"wrong type", R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "tag": 3}]}]})",
                   "field 'tag': expected a text"},
        BrokenCase{
            "missing reference",
            R"({"objects": [{"name": "X", "children": [{"name": "Y", "components": [{"type": "Recorder", "peer": 42}]}]}]})",
            "object 'X/Y' component 'Recorder' field 'peer': reference to a missing object (id 42)"},
        BrokenCase{
            "reference to the wrong kind",
            R"({"objects": [{"name": "X", "id": 1}, {"name": "Y", "components": [{"type": "Recorder", "peer": 1}]}]})",
            "has no Testing::Recorder"},
        BrokenCase{"bad list element",
                   R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "list": [true]}]}]})",
                   "field 'list[0]': expected an object id"},
        BrokenCase{"unknown object field", R"({"objects": [{"name": "X", "colour": 1}]})",
                   "object 'X' field 'colour': unknown field"},
        BrokenCase{"duplicate id", R"({"objects": [{"name": "X", "id": 1}, {"name": "Y", "id": 1}]})",
                   "the id 1 is used twice"}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(SceneFiles, AMissingFileOrHostileNameIsRefused) {
    Testing::TestWorld t;
    t.world.Scenes().SetBuildList({"Missing_00001", "../etc/passwd"});
    EXPECT_FALSE(t.world.Scenes().LoadNow("Missing_00001"));
    EXPECT_TRUE(t.Logged("cannot read the scene file"));
    EXPECT_FALSE(t.world.Scenes().LoadNow("../etc/passwd"));
    EXPECT_TRUE(t.Logged("not a plain name"));
}

TEST(SceneFiles, WrittenScenesReadBackWithTheirReferences) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("A", kSceneA));
    std::string text, error;
    ASSERT_TRUE(WriteSceneJson({t.Find("Root")}, text, &error)) << error;
    EXPECT_EQ(text.find("\"enabled\""), std::string::npos) << "values equal to a new component's are left out";

    {
        // Handles resolve in the current world: the second world is current only inside this block.
        Testing::TestWorld u;
        ASSERT_TRUE(u.LoadScene("Copy", text)) << text;
        SceneObject* root = u.Find("Root");
        SceneObject* child = u.Find("Root/Child");
        ASSERT_TRUE(root && child);
        EXPECT_FALSE(child->ActiveSelf());
        EXPECT_EQ(child->Layer(), 5);
        EXPECT_NEAR(root->Place().LocalEulerAngles().y, 90, 1e-3);
        EXPECT_EQ(root->Get<Recorder>()->other.Get(), child);
        EXPECT_EQ(child->Get<Recorder>()->peer.Get(), root->Get<Recorder>());
        EXPECT_EQ(child->Get<Recorder>()->list.size(), 3u);
    }

    // A reference out of the written objects cannot be written.
    SceneObject* outside = t.world.CreateObject("Outside");
    t.Find("Root")->Get<Recorder>()->other = outside;
    EXPECT_FALSE(WriteSceneJson({t.Find("Root")}, text, &error));
    EXPECT_NE(error.find("'Outside', which is not being written"), std::string::npos) << error;
}

TEST(SceneFiles, DescribePrintsFieldsAndReferences) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("A", kSceneA));
    const std::string text = Describe(*t.Find("Root"));
    EXPECT_NE(text.find("\"tag\": \"a-child\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"type\": \"Recorder\""), std::string::npos);
    EXPECT_NE(text.find("\"other\": \"#"), std::string::npos);
}

} // namespace
