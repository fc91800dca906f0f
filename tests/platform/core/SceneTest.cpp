/*
 * Feeds scenes and settings written as JSON to the loader, and checks what they build, what gets
 * refused and that written scenes load again. Scene texts are registered under a name, then loaded
 * at once by LoadNow or at the end of a frame by Load. Numeric ids in the text become handles
 * between the built objects. A broken scene has to leave one error line, the former scene in place
 * and no objects of its own. The shared hook list shows the order of teardown and creation across
 * a load.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneFile.h"
#include "tests/harness/TestWorld.h"
#include "tests/platform/core/Recorder.h"

using namespace Platform;
using Testing::Hooks;
using Testing::Recorder;

namespace {

// Root refers to id 2 before that object appears in the text, and Child refers back to id 1, so a
// reference can be resolved only once its target has been built. Though peer is a handle to a
// component, the text gives an object id for it too. The null in the list becomes an empty handle
// and still takes its place.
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
        // The order of registration gives the build index, A being 0 and B being 1, which the test
        // that loads by index relies on.
        t.world.Scenes().RegisterScene("A", kSceneA);
        t.world.Scenes().RegisterScene("B", kSceneB);
    }
};

TEST_F(Scenes, LoadsObjectsFieldsAndReferences) {
    // LoadNow finishes within the call, so the objects can be looked up without a step.
    ASSERT_TRUE(t.world.Scenes().LoadNow("A"));
    SceneObject* root = t.Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Place().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(root->Place().LocalEulerAngles().y, 90, 1e-3);
    // The look-up by path finds Child although it is inactive.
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
    // Marks the object to survive the load; unlike Root it was made at run time and comes from no
    // scene text.
    kept->SetKeepOnLoad(true);
    kept->Add<Recorder>()->tag = "kept";
    t.Step();
    Hooks().clear();

    t.world.Scenes().Load("B");
    EXPECT_NE(t.Find("Root"), nullptr) << "the load waits for the end of the frame";
    // The end of this frame carries out the load: the objects of A are torn down, then those of B
    // are built.
    t.Step();
    std::vector<std::string> h = Hooks();
    const auto firstNew = std::find(h.begin(), h.end(), "b:Create");
    ASSERT_NE(firstNew, h.end());
    // Searching in reverse finds the last a:Destroy. The base() of a reverse iterator lies one
    // past its element, hence the - 1 below, which gives that element's index from the front. It
    // has to be smaller than the index of b:Create.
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
    // The three loads are A by LoadNow, B by Load and B once more by ReloadActive.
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

// The member what turns into the test's name, and message is a part of the expected error line.
// The struct holds bare pointers, so their text has to live as long as the tests do, as string
// literals do.
struct BrokenCase {
    const char* what;
    const char* json;
    const char* message;
};

/// `depth` objects, each the only child of the one before.
std::string NestedScene(int depth) {
    // The first loop opens an object and its list of children per level, and the second closes
    // them from the inside out. A depth of 2 thus ends in "]}]}", followed by the "]}" of the
    // whole text.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}
// The case below takes only a pointer into this string, so it must be a lasting object and not a
// temporary. With 101 levels it is one beyond the limit.
const std::string kTooDeep = NestedScene(101);

class BrokenScenes : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenScenes, AreRefusedWithOneClearLineAndTheOldSceneStays) {
    Testing::TestWorld t;
    t.world.Scenes().RegisterScene("Good", kSceneB);
    ASSERT_TRUE(t.world.Scenes().LoadNow("Good"));
    t.world.Scenes().RegisterScene("Broken", GetParam().json);
    // Counted with the good scene loaded, so an object left over from the refused one shows up as
    // a difference.
    const std::size_t objects = t.world.ObjectCount();

    EXPECT_FALSE(t.world.Scenes().LoadNow("Broken"));
    // This stops the test on failure, because back() below needs a log that has at least one line.
    ASSERT_EQ(t.ErrorCount(), 1u);
    const std::string& line = t.Logs().Lines().back().text;
    EXPECT_NE(line.find("scene 'Broken'"), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().message), std::string::npos) << line;
    EXPECT_NE(t.Find("Other"), nullptr);
    EXPECT_EQ(t.world.ObjectCount(), objects) << "nothing of the refused scene is left behind";
    EXPECT_EQ(t.world.Scenes().ActiveName(), "Good");
}

// Messages name the place by its path of object names, such as X/Y/Z, then the component and
// field. Control characters in names come out as visible escapes. 1e999 is too large for a double,
// so the parser already refuses it; 3.5e38 fits a double but exceeds the largest float, about
// 3.4028e38. 18446744073709551615 is 2^64 - 1 and would wrap to -1 as a signed 64-bit number. That
// is why the last case has an object with id -1, which a wrapped reference would find.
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
                   "the id 1 is used twice"},
        // A refused child used to stop the game on a failed check instead of refusing the scene.
        BrokenCase{"broken child",
                   R"({"objects": [{"name": "X", "children": [{"name": "Y", "components": [{"type": "Nope"}]}]}]})",
                   "object 'X/Y' components[0]: unknown component type 'Nope'"},
        BrokenCase{"broken grandchild", R"({"objects": [{"name": "X", "children": [{"name": "Y", "children": [
                     {"name": "Z", "components": [{"type": "Recorder", "tag": 1}]}]}]}]})",
                   "object 'X/Y/Z' component 'Recorder' field 'tag'"},
        // Names come from the data: a line break in one must not split the refusal into two lines.
        BrokenCase{"name with a line break", R"({"objects": [{"name": "a\nb", "components": [{"type": "Nope"}]}]})",
                   "object 'a\\nb' components[0]: unknown component type 'Nope'"},
        BrokenCase{"unknown field with control characters",
                   R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "t\r\u0001g": 1}]}]})",
                   "field 't\\r\\x01g': unknown field"},
        // Building recurses per level: an unbounded hierarchy overflowed the stack.
        BrokenCase{"nesting too deep", kTooDeep.c_str(), "objects nest more than 100 levels deep"},
        // JSON numbers that fit no field: they used to throw past the loader, wrap or turn into infinity.
        BrokenCase{"number beyond a double", R"({"objects": [{"position": [1e999, 0, 0]}]})", "not valid JSON"},
        BrokenCase{"number beyond a float", R"({"objects": [{"name": "X", "scale": [1, 3.5e38, 1]}]})",
                   "object 'X' field 'scale': expected a list of 3 numbers within the range of a float"},
        BrokenCase{"angle beyond a float", R"({"objects": [{"name": "X", "rotation": [0, -1e39, 0]}]})",
                   "field 'rotation': expected three angles"},
        BrokenCase{"integer beyond 64 bits", R"({"objects": [{"name": "X", "layer": 18446744073709551615}]})",
                   "object 'X' field 'layer': expected a 32-bit integer"},
        BrokenCase{"id beyond 64 bits", R"({"objects": [{"name": "X", "id": 18446744073709551615}]})",
                   "object 'X' field 'id': expected a 64-bit integer"},
        BrokenCase{"reference beyond 64 bits",
                   R"({"objects": [{"name": "X", "id": -1},
                                   {"name": "Y", "components": [{"type": "Recorder", "other": 18446744073709551615}]}]})",
                   "object 'Y' component 'Recorder' field 'other': expected an object id or null"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "bad json" becomes
        // bad_json; two cases must not end up with the same name. The cast matters because isalnum
        // is undefined for negative values, which a plain char can have.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(SceneFiles, ObjectsNestUpToOneHundredLevels) {
    Testing::TestWorld t;
    // The deepest scene still accepted, one level less than the refused one above.
    ASSERT_TRUE(t.LoadScene("Deep", NestedScene(100)));
    std::string path = "n";
    // The path holds one name per level: the first "n" plus 99 more make 100.
    for (int i = 1; i < 100; ++i) path += "/n";
    EXPECT_NE(t.Find(path), nullptr);
    EXPECT_EQ(t.ErrorCount(), 0u);
}

TEST(SceneFiles, JsonFieldsRefuseNumbersThatFitNoField) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"count": 1e999})", "not valid JSON"},
        {R"({"count": 18446744073709551615})", "field 'count': expected a 32-bit integer"},
        {R"({"speed": 1e39})", "field 'speed': expected a number within the range of a float"},
        {R"({"where": [0, -1e300]})", "field 'where': expected a list of 2 numbers within the range of a float"},
    };
    for (const Case& c : cases) {
        std::int32_t count = 7;
        float speed = 2;
        Vec2 where{1, 1};
        std::string error;
        // The visitor offers three fields while each text holds one, so a field absent from the
        // text is no error and the message has to concern the one that is present.
        const bool ok = ReadJsonFields(
            c.json, "settings.json",
            [&](FieldVisitor& v) {
                v("count", count);
                v("speed", speed);
                v("where", where);
            },
            &error);
        EXPECT_FALSE(ok) << c.json;
        EXPECT_NE(error.find("settings.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // The largest values that fit are still read.
    std::int32_t count = 0;
    float speed = 0;
    std::string error;
    // -2147483648 is the lowest 32-bit integer, and 3.4e38 lies just below the largest float.
    ASSERT_TRUE(ReadJsonFields(R"({"count": -2147483648, "speed": 3.4e38})", "settings.json",
                               [&](FieldVisitor& v) {
                                   v("count", count);
                                   v("speed", speed);
                               },
                               &error))
        << error;
    EXPECT_EQ(count, INT32_MIN);
    EXPECT_FLOAT_EQ(speed, 3.4e38f);
}

TEST(SceneFiles, AMissingFileOrHostileNameIsRefused) {
    Testing::TestWorld t;
    // Both names are on the build list, so the first load fails for want of a file and the second
    // for the form of its name.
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
    // Passing Root alone is enough: Child is written as part of its tree, as the look-ups in the
    // second world show.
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
        // The references must lead to objects of the second world, so they have to pass through
        // the ids in the written text and not through the old handles.
        EXPECT_EQ(root->Get<Recorder>()->other.Get(), child);
        EXPECT_EQ(child->Get<Recorder>()->peer.Get(), root->Get<Recorder>());
        EXPECT_EQ(child->Get<Recorder>()->list.size(), 3u);
    }

    // A reference out of the written objects cannot be written.
    SceneObject* outside = t.world.CreateObject("Outside");
    // Up to here the field pointed at Child. Outside does not lie below Root, so the written text
    // would have no object for the reference to name.
    t.Find("Root")->Get<Recorder>()->other = outside;
    EXPECT_FALSE(WriteSceneJson({t.Find("Root")}, text, &error));
    EXPECT_NE(error.find("'Outside', which is not being written"), std::string::npos) << error;
}

TEST(SceneFiles, DescribePrintsFieldsAndReferences) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("A", kSceneA));
    // The description takes in the whole tree: "a-child" is the tag on Root's child. References
    // are printed as text that begins with "#".
    const std::string text = Describe(*t.Find("Root"));
    EXPECT_NE(text.find("\"tag\": \"a-child\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"type\": \"Recorder\""), std::string::npos);
    EXPECT_NE(text.find("\"other\": \"#"), std::string::npos);
}

} // namespace
