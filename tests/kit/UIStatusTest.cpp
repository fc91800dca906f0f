/*
 * Drives AutoUIStatus through a small HUD scene and reads the outcome from the panel, the image
 * and the animation player it changes. The scene gives every status step its own visible trace, so
 * the final tint or panel state tells which steps ran and in what order. The fixture loads the
 * scene without stepping it, and tests that need the first status active call Step first. The last
 * test looks at the defaults of a component made without a scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/AutoUIStatus.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/ui/Image.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::AutoUIStatus;

namespace {

// Two statuses over one panel and one image: "Open" shows the panel, tints the image red, swaps its picture
// and plays "Open"; its deactivation tints it blue. "Closed" hides the panel, tints it green, plays "Shut".
const char* kScene = R"({"objects": [
  {"name": "Assets", "components": [{"type": "ColorSo", "color": [1, 0, 0, 1]}], "children": [
    {"name": "Blue", "id": 11, "components": [{"type": "ColorSo", "color": [0, 0, 1, 1]}]},
    {"name": "Green", "id": 12, "components": [{"type": "ColorSo", "color": [0, 1, 0, 1]}]}], "id": 10},
  {"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "id": 1, "rect": {}, "active": false},
    {"name": "Icon", "id": 2, "rect": {}, "components": [{"type": "Image"},
      {"type": "AnimationPlayer", "playAutomatically": false, "states": [{"name": "Open"}, {"name": "Shut"}]}]}]},
  {"name": "Status", "components": [{"type": "AutoUIStatus", "activateAtStart": true, "statusList": [
    {"StatusName": "Open", "showOnActivate": [1], "colorChangeOnActivate": [{"graphic": 2, "color": 10}],
     "spriteChangeOnActivate": [{"image": 2, "sprite": "Texture/open"}],
     "animationChangeOnActivate": [{"animation": 2, "state": "Open"}],
     "colorChangeOnDeactivate": [{"graphic": 2, "color": 11}]},
    {"StatusName": "Closed", "hideOnActivate": [1], "colorChangeOnActivate": [{"graphic": 2, "color": 12}],
     "animationChangeOnActivate": [{"animation": 2, "state": "Shut"}],
     "showOnDeactivate": [1, null]}]}]}]})";

struct Statuses : ::testing::Test {
    Testing::TestWorld t;
    AutoUIStatus* status = nullptr;
    // Stops before the first frame, so that a test can still see the state in which no status is
    // active.
    void SetUp() override {
        ASSERT_TRUE(t.LoadScene("Hud", kScene));
        status = t.FindComponent<AutoUIStatus>("Status");
    }
    // Looks the image up anew on each call, so the value is the one of that moment.
    Color Tint() { return t.FindComponent<Image>("Hud/Icon")->color; }
    bool PanelShown() { return t.Find("Hud/Panel")->ActiveSelf(); }
    std::string State() { return t.FindComponent<AnimationPlayer>("Hud/Icon")->CurrentState(); }
};

TEST_F(Statuses, TheFirstStatusIsActivatedAtStart) {
    // Loading alone activates nothing: -1 stands for no current status until the first frame has
    // run.
    EXPECT_EQ(status->CurrentStatus(), -1);
    t.Step();
    EXPECT_EQ(status->CurrentStatus(), 0);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Tint(), Color::Red());
    EXPECT_EQ(t.FindComponent<Image>("Hud/Icon")->SpritePath(), "Texture/open");
    EXPECT_EQ(State(), "Open");
}

TEST_F(Statuses, ActivatingAnotherDeactivatesTheCurrentOneFirst) {
    t.Step();
    // No Step follows, because activation applies its changes before it returns.
    status->ActivateStatus(1);
    // Status 0's deactivation tints blue, status 1's activation green: green last means the order held.
    EXPECT_EQ(Tint(), Color::Green());
    // Status 0 had shown the panel at the start, so a hidden panel proves that status 1's
    // hideOnActivate ran.
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(State(), "Shut");
    EXPECT_EQ(status->CurrentStatus(), 1);

    status->ActivateStatus("Open"); // deactivating "Closed" shows the panel, and names one missing object
    EXPECT_EQ(status->CurrentStatus(), 0);
    EXPECT_EQ(Tint(), Color::Red());
    // The index in the message counts from zero: entry 0 is the panel, entry 1 is the null. The
    // null is skipped, and "Open" still becomes current.
    EXPECT_TRUE(t.Logged("UIStatus 'Closed': showOnDeactivate[1] has no object; skipped"));
}

TEST_F(Statuses, DeactivatingAppliesTheCurrentAndTheNamedDeactivation) {
    t.Step();
    // "Open" has already shown the panel. Hiding it by hand means that only the deactivation of
    // "Closed" can bring it back.
    t.Find("Hud/Panel")->SetActive(false);
    status->DeActivateStatus("Closed");
    // "Closed" has no tint of its own on deactivation, so the blue from "Open" remains.
    EXPECT_EQ(Tint(), Color::Blue()) << "the current status was deactivated";
    EXPECT_TRUE(PanelShown()) << "and then Closed's own deactivation shows the panel";
    EXPECT_EQ(status->CurrentStatus(), 0) << "still the current one";
}

TEST_F(Statuses, UnknownNamesAndIndicesChangeNothing) {
    t.Step();
    status->ActivateStatus("Nowhere");
    status->DeActivateStatus("Nowhere");
    // The values just outside the valid range of 0 to 1.
    for (int id : {-1, 2}) {
        status->ActivateStatus(id);
        status->DeActivateStatus(id);
    }
    EXPECT_EQ(status->CurrentStatus(), 0);
    // Red also shows that the current status wasn't deactivated on the way to the failed lookup,
    // which would have left blue.
    EXPECT_EQ(Tint(), Color::Red());
    EXPECT_TRUE(t.Logged("AutoUIStatus.ActivateStatus on 'Status': there is no status 2 (the list has 2)"));
}

TEST(AutoUIStatusDefaults, OneStatusNamedDefault) {
    // Built directly, without scene data, so the values are the type's own defaults.
    AutoUIStatus status;
    ASSERT_EQ(status.statusList.size(), 1u);
    EXPECT_EQ(status.statusList[0].StatusName, "Default");
    EXPECT_FALSE(status.activateAtStart);
}

} // namespace
