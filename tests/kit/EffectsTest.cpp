// The small decoration components: a pop that always settles at the object's own size, however often it is
// asked for, and that waits its turn when shown.
#include <gtest/gtest.h>

#include "kit/OrinButton.h"
#include "kit/PopScale.h"
#include "platform/core/SceneObject.h"
#include "tests/harness/TestWorld.h"

namespace {

using namespace Platform;

const char* kPop = R"({"objects": [{"name": "Hud", "rect": {}, "children": [
  {"name": "Card", "id": 1, "rect": {"sizeDelta": [200, 200]}, "components": [{"type": "PopScale", "target": 2},
     {"type": "OrinButton", "onClick": {"calls": [{"target": 1, "component": "PopScale", "operation": "Pop", "argument": "None"}]}}],
   "children": [{"name": "Icon", "id": 2, "rect": {}, "scale": [2, 2, 1]}]},
  {"name": "Star", "id": 3, "active": false, "rect": {},
   "components": [{"type": "PopScale", "popOnEnable": true, "delay": 0.5, "scale": 1.3}]}]}]})";

struct Pop : ::testing::Test {
    Testing::TestWorld t;
    void SetUp() override { ASSERT_TRUE(t.LoadScene("Pop", kPop)); }
    float IconScale() { return t.Find("Hud/Card/Icon")->Place().LocalScale().x; }
};

TEST_F(Pop, SwellsThenSettlesAtTheOwnSizeEvenWhenPoppedDuringAPop) {
    auto* pop = t.FindComponent<Orin::PopScale>("Hud/Card");
    ASSERT_NE(pop, nullptr);
    t.FindComponent<Orin::OrinButton>("Hud/Card")->onClick.Invoke();
    t.StepSeconds(pop->rise);
    EXPECT_GT(IconScale(), 2 * 1.1f);
    for (int i = 0; i < 5; ++i) {
        pop->Pop();
        t.StepSeconds(0.05f);
    }
    t.StepSeconds(1);
    EXPECT_NEAR(IconScale(), 2.0f, 1e-4f);
    EXPECT_EQ(t.ErrorCount(), 0u);
}

TEST_F(Pop, AShownObjectWaitsItsDelayThenPopsIn) {
    SceneObject* star = t.Find("Hud/Star");
    star->SetActive(true);
    t.StepSeconds(0.3f);
    EXPECT_NEAR(star->Place().LocalScale().x, 0.0f, 1e-4f) << "not there before its turn";
    t.StepSeconds(0.35f);
    EXPECT_GT(star->Place().LocalScale().x, 0.5f);
    t.StepSeconds(1);
    EXPECT_NEAR(star->Place().LocalScale().x, 1.0f, 1e-4f);
    // Hidden in the middle of a pop, it comes back at its own size.
    star->SetActive(false);
    star->SetActive(true);
    t.StepSeconds(0.55f);
    star->SetActive(false);
    EXPECT_NEAR(star->Place().LocalScale().x, 1.0f, 1e-4f);
}

} // namespace
