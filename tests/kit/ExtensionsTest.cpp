/*
 * Pins down the edge cases of the small helper functions: switching objects and layers, indexing
 * lists, arrays and maps, signs, placements, and rays onto planes. Each test is on its own and
 * calls the helpers directly. Those that need scene objects create them in a TestWorld instead of
 * loading a scene.
 */
#include <gtest/gtest.h>

#include <map>

#include "kit/EX_Array.h"
#include "kit/EX_Dictionary.h"
#include "kit/EX_List.h"
#include "kit/EX_Math.h"
#include "kit/EX_Placement.h"
#include "kit/EX_SceneObject.h"
#include "kit/EX_Struct.h"
#include "kit/EX_Vector.h"
#include "kit/EditorOnly.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using namespace Orin;

namespace {

// Counts the enable and disable notifications, so a test can see a redundant one that leaves no
// other trace.
class Counter : public Behaviour {
    VELMORA_COMPONENT(Counter, Behaviour)
public:
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};
VELMORA_REGISTER(Counter)

TEST(Extensions, SetActiveSelfSendsNoNotificationWhenUnchanged) {
    Testing::TestWorld t;
    SceneObject* o = t.world.CreateObject("o");
    auto* c = o->Add<Counter>();
    EX_SceneObject::SetActiveSelf(*c, true);
    // The one enable comes from adding the component to an active object; setting it active again
    // adds none.
    EXPECT_EQ(c->enables, 1);
    EX_SceneObject::SetActiveSelf(*o, false);
    EX_SceneObject::SetActiveSelf(*o, false);
    // Two calls with false, but only the first changes anything. The helper takes a component as
    // well as an object.
    EXPECT_EQ(c->disables, 1);
}

TEST(Extensions, SetLayerReachesChildrenOnlyWhenAsked) {
    Testing::TestWorld t;
    SceneObject* root = t.world.CreateObject("root");
    SceneObject* child = t.world.CreateObject("child", root);
    SceneObject* grandchild = t.world.CreateObject("grandchild", child);
    // Without the flag the child keeps layer 0; with it the change goes down past the direct
    // children to the grandchild.
    EX_SceneObject::SetLayer(*root, 3, false);
    EXPECT_EQ(child->Layer(), 0);
    EX_SceneObject::SetLayer(*root, 4, true);
    EXPECT_EQ(root->Layer(), 4);
    EXPECT_EQ(grandchild->Layer(), 4);
}

TEST(Extensions, ListEdges) {
    std::vector<int> list{4, 5, 6};
    EXPECT_EQ(EX_List::ElementAtOrDefault(list, -1), 0);
    // Index 3 is one past the end of three elements. Like −1 it yields a default-constructed
    // value, not an access out of range.
    EXPECT_EQ(EX_List::ElementAtOrDefault(list, 3), 0);
    EXPECT_EQ(EX_List::ElementAtOrDefault(list, 2), 6);
    // The result is signed, so an empty list gives −1 and no wrapped-around large number.
    EXPECT_EQ(EX_List::LastIndex(std::vector<int>{}), -1);
    EXPECT_EQ(EX_List::RemoveHead(list), 4);
    EXPECT_EQ(EX_List::RemoveTail(list), 6);
    EXPECT_EQ(list, std::vector<int>{5});
    std::vector<std::string> names;
    names.push_back("a");
    // The size is cast to a signed type because negative indices are valid input here.
    EXPECT_EQ(EX_List::ElementAtOrDefault(names, static_cast<long long>(names.size())), "");

    Random random(3);
    std::vector<int> empty, one{9};
    EX_List::Shuffle_Fisher_Yates(empty, random);
    EX_List::Shuffle_Fisher_Yates(one, random);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{9});
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    EX_List::Shuffle_Fisher_Yates(many, random);
    // The shuffled order itself is not checked, only that no element is lost or doubled.
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    std::array<float, 2> array{1.5f, 2.5f};
    EXPECT_EQ(EX_Array::ElementAtOrDefault(array, 2), 0.0f);
    EXPECT_FALSE(EX_Array::ContainsIndex(array, -1));

    std::map<std::string, int> map{{"a", 1}};
    // A missing key gives the value type's default, or the fallback if one is passed; for a key
    // that exists the fallback is ignored.
    EXPECT_EQ(EX_Dictionary::GetOrDefault(map, "b"), 0);
    EXPECT_EQ(EX_Dictionary::GetOrDefault(map, "b", 9), 9);
    EXPECT_EQ(EX_Dictionary::GetOrDefault(map, "a", 9), 1);
}

TEST(Extensions, SignsAndSameSign) {
    EXPECT_EQ(EX_Math::AsP1M1(true), 1);
    EXPECT_EQ(EX_Math::AsP1M1(false), -1);
    // A float zero stays 0, while the bool overload has only 1 and −1 to give.
    EXPECT_EQ(EX_Math::AsP1M1(0.0f), 0.0f);
    EXPECT_EQ(EX_Math::AsP1M1(-3), -1);
    EXPECT_TRUE(EX_Math::IsSameSign(0, 0));
    // Zero counts as a sign of its own: it matches another zero but not 5.
    EXPECT_FALSE(EX_Math::IsSameSign(0, 5));
    EXPECT_TRUE(EX_Math::IsSameSign(-2, -7));
    EXPECT_FALSE(EX_Math::IsSameSign(-2, 7));
}

TEST(Extensions, PlacementAndStructSetters) {
    Testing::TestWorld t;
    SceneObject* parent = t.world.CreateObject("p");
    parent->Place().SetLocalPosition({10, 0, 0});
    SceneObject* o = t.world.CreateObject("o", parent);
    // The x given is a world position: with the parent at 10, world 12 becomes local 2.
    EX_Placement::SetPositionX(o->Place(), 12);
    EXPECT_NEAR(o->Place().LocalPosition().x, 2, 1e-5);
    EX_Placement::AddPositionY(o->Place(), 3);
    EXPECT_EQ(o->Place().LocalPosition(), Vec3(2, 3, 0)) << "Add works on the local position";
    EX_Placement::SetLocalScaleZ(o->Place(), 4);
    EXPECT_EQ(o->Place().LocalScale(), Vec3(1, 1, 4));
    EXPECT_EQ(EX_Struct::SetZ(Vec3(1, 2, 3), 9), Vec3(1, 2, 9));
}

TEST(Extensions, RaysOntoFixedPlanes) {
    Vec3 point;
    // The ray starts at z −10 and moves by 1 per unit, so it meets z = 0 after 10 units with x and
    // y unchanged.
    EXPECT_TRUE(EX_Vector::ConvertAsWorldZ0({{1, 2, -10}, {0, 0, 1}}, point));
    EXPECT_EQ(point, Vec3(1, 2, 0));
    EXPECT_FALSE(EX_Vector::ConvertAsWorld_ZFixed({{1, 2, -10}, {1, 0, 0}}, point, 5));
    EXPECT_EQ(point, Vec3(0, 0, 5)) << "a parallel ray gives the failure value";
    EXPECT_FALSE(EX_Vector::ConvertAsWorld_YFixed({{1, 2, 3}, {0, 0, 1}}, point, 2));
    // Even on failure `point` is overwritten: the fixed coordinate is set to the plane's value and
    // the other two are 0. Callers must check the result before using it.
    EXPECT_EQ(point, Vec3(0, 2, 0));
    EXPECT_TRUE(EX_Vector::ConvertAsWorldY0({{0, 10, 0}, {0, -1, 0}}, point));
    EXPECT_EQ(point, Vec3(0, 0, 0));

    Vec3 v{2, 4, 0.5f};
    // Takes the reciprocal of each component in place: 2 → 0.5, 4 → 0.25, 0.5 → 2. It does not
    // flip the sign.
    EX_Vector::Inverse(v);
    EXPECT_EQ(v, Vec3(0.5f, 0.25f, 2));
    Testing::TestWorld t;
    // The upper bound is exclusive, so 3..5 yields 3 or 4. The range is drawn 200 times to make a
    // stray 5 likely to show.
    for (int i = 0; i < 200; ++i) {
        const int r = EX_Vector::MMRange(Vec2Int{3, 5});
        EXPECT_TRUE(r == 3 || r == 4);
    }
    EXPECT_TRUE(EditorOnly::Dialog::Confirm("q", "ok", "cancel"));
}

} // namespace
