/*
 * Checks the button's state machine and the components built on it: toggle, radio button and radio
 * group. Scenes are put together from JSON fragments, with a recorder on most buttons that logs
 * the events in the order they arrive. The helpers queue a pointer event and then step the world,
 * because input takes effect in a frame and not when it is queued. Tests compare three things: the
 * button's current state, the recorded events, and the counts of clicks and drags.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/OrinButton.h"
#include "kit/OrinButtonRadio.h"
#include "kit/OrinButtonRadioGroup.h"
#include "kit/OrinButtonToggle.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::ButtonAnimationEvent;
using Orin::OrinButton;

namespace {

/// A look that writes what its button reports.
class ButtonLookRecorder : public Behaviour, public Orin::IOrinButtonEventHandler {
    VELMORA_COMPONENT(ButtonLookRecorder, Behaviour)
public:
    std::vector<std::string> events;
    OrinButton* Provider() const override { return mProvider.Get(); }
    void SetProvider(OrinButton* b) override { mProvider = b; }
    void OnStartEnterAnim(ButtonAnimationEvent s) override { events.push_back("enter:" + Name(s)); }
    void OnEventSend(ButtonAnimationEvent ev) override { events.push_back(Name(ev)); }
    void OnEventSend_ON_OFF(ButtonAnimationEvent ev) override { events.push_back(Name(ev)); }

private:
    static std::string Name(ButtonAnimationEvent ev) { return std::string(EnumName(ev)); }
    // No test sets this; the tap test checks that it refers to the button on the same object.
    Handle<OrinButton> mProvider;
};
// Registration lets the scene JSON create the component by its type name.
VELMORA_REGISTER(ButtonLookRecorder)

class ClickCounter : public Behaviour {
    VELMORA_COMPONENT(ClickCounter, Behaviour)
public:
    int count = 0;
    void Count() { ++count; }
};
// Count is registered under its name as well, so that an onClick call stored in a scene can find
// it.
VELMORA_REGISTER_WITH(ClickCounter, [](auto& t) { t.Operation("Count", &ClickCounter::Count); })

std::string HudWith(const std::string& children) {
    // `children` is pasted into a JSON array, so it must be a comma-separated list of objects.
    // Counter has id 100 as the target for click handlers bound in the scene.
    return R"({"objects": [{"name": "Counter", "id": 100, "components": [{"type": "ClickCounter"}]},
      {"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}], "children": [)" +
           children + "]}]}";
}

// 200 × 100 in the middle of the 1080 × 1920 screen: x 440..640, y 910..1010.
std::string ButtonJson(const std::string& name, const std::string& buttonFields, const std::string& extra = "",
                       const std::string& position = "[0, 0]") {
    // `buttonFields` and `extra` are appended behind existing JSON, so a non-empty value has to
    // begin with a comma. The recorder comes before whatever `extra` adds.
    return R"({"name": ")" + name + R"(", "rect": {"sizeDelta": [200, 100], "anchoredPosition": )" + position +
           R"(}, "components": [{"type": "Image"}, {"type": "OrinButton")" + buttonFields +
           R"(}, {"type": "ButtonLookRecorder"})" + extra + "]}";
}

const Vec2 kCentre{540, 960};
// Far above the button, whose top edge is at y 1010.
const Vec2 kAway{540, 1500};

// `input` is initialised from `t`, so `t` has to stay declared before it.
struct Button : ::testing::Test {
    Testing::TestWorld t;
    Input& input = t.world.Ensure<Input>();
    OrinButton* button = nullptr;
    ButtonLookRecorder* look = nullptr;
    int clicks = 0;
    int drags = 0;

    // The listeners are added after loading, but the recorder is part of the scene and so also
    // hears the entrance; its list starts with that event. `buttonFields` may add settings to the
    // OrinButton component.
    void Load(const std::string& buttonFields = "") {
        ASSERT_TRUE(t.LoadScene("Hud", HudWith(ButtonJson("B", buttonFields))));
        button = t.FindComponent<OrinButton>("Hud/B");
        look = t.FindComponent<ButtonLookRecorder>("Hud/B");
        button->onClick.AddListener([this] { ++clicks; });
        button->onBeginDragEvent.AddListener([this] { ++drags; });
    }
    void Move(Vec2 p) {
        input.QueuePointerMove(p);
        t.Step();
    }
    void Down(Vec2 p) {
        input.QueuePointerDown(p);
        t.Step();
    }
    void Up(Vec2 p) {
        input.QueuePointerUp(p);
        t.Step();
    }
};

// The tap brings Hover before Down although no separate move is queued here. Click comes last and
// stays as the state, since the default keep level does not end it while the pointer rests.
TEST_F(Button, ATapClicksAndTheLooksHearEveryState) {
    Load();
    EXPECT_EQ(button->state, ButtonAnimationEvent::Idle);
    t.Tap(kCentre);
    EXPECT_EQ(button->state, ButtonAnimationEvent::Click);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(look->events, (std::vector<std::string>{"enter:Idle", "Hover", "Down", "Click"}));
    EXPECT_EQ(look->Provider(), button);
}

// The button's right edge is at x 640, so the press is 5 units inside and the move ends 5 outside.
// These 10 units do not start a drag, which is why the state goes to Idle and not to Cancel.
TEST_F(Button, PressLeaveReleaseDoesNotClick) {
    Load();
    Down({635, 960});
    EXPECT_EQ(button->state, ButtonAnimationEvent::Down);
    Move({645, 960}); // off the button, but not far enough for a drag
    EXPECT_EQ(button->state, ButtonAnimationEvent::Idle);
    Up({645, 960});
    EXPECT_EQ(button->state, ButtonAnimationEvent::Idle);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(drags, 0);
}

// `level` is the enumerator's name as written in the scene.
struct KeepCase {
    const char* level;
    ButtonAnimationEvent afterLeaving;
    ButtonAnimationEvent afterEnteringAgain;
};

// Button already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ButtonClickKeep : public Button, public ::testing::WithParamInterface<KeepCase> {};

// After a click the pointer leaves, returns and presses again. Lv0 drops Click on leaving (Idle,
// then Hover), Lv1 keeps it until the pointer returns (Click, then Hover), and Lv2 keeps it
// through both. The press at the end gives Down in all three cases.
TEST_P(ButtonClickKeep, DecidesHowLongTheClickLookStays) {
    const KeepCase& c = GetParam();
    Load(std::string(R"(, "ClickKeep": ")") + c.level + "\"");
    t.Tap(kCentre);
    ASSERT_EQ(button->state, ButtonAnimationEvent::Click);
    Move(kAway);
    EXPECT_EQ(button->state, c.afterLeaving);
    Move(kCentre);
    EXPECT_EQ(button->state, c.afterEnteringAgain);
    Down(kCentre);
    EXPECT_EQ(button->state, ButtonAnimationEvent::Down) << "every level ends at the next press";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ButtonClickKeep,
    ::testing::Values(KeepCase{"Lv0_マウスExitで解除", ButtonAnimationEvent::Idle, ButtonAnimationEvent::Hover},
                      KeepCase{"Lv1_再Hoverで解除", ButtonAnimationEvent::Click, ButtonAnimationEvent::Hover},
                      KeepCase{"Lv2_再Downで解除", ButtonAnimationEvent::Click, ButtonAnimationEvent::Click}));

// The scene sets no ClickKeep, so the component's own default is what is read.
TEST_F(Button, TheDefaultKeepLevelIsLv1) {
    Load();
    EXPECT_EQ(button->ClickKeep, OrinButton::EnClickKeep::Lv1_再Hoverで解除);
}

TEST_F(Button, ADragCancelsTheClickAndEndsIdle) {
    Load();
    Down(kCentre);
    // 160 units down from the centre, which leaves the button and is far enough to count as a
    // drag.
    Move({540, 800});
    EXPECT_EQ(button->state, ButtonAnimationEvent::Cancel);
    EXPECT_EQ(drags, 1);
    Move(kCentre); // back over the button: a drag in progress keeps Cancel
    EXPECT_EQ(button->state, ButtonAnimationEvent::Cancel);
    // The release happens over the button, yet it gives neither Click nor Hover: once a drag has
    // begun, the press can only end in Idle.
    Up(kCentre);
    EXPECT_EQ(button->state, ButtonAnimationEvent::Idle);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(drags, 1);
}

// Enabling and disabling report through OnStartEnterAnim, and the tap in between adds nothing to
// the list. The two SetEnabled calls change the state at once, without a frame.
TEST_F(Button, ADisabledButtonShowsDisableAndIgnoresThePointer) {
    Load();
    button->SetEnabled(false);
    EXPECT_EQ(button->state, ButtonAnimationEvent::Disable);
    t.Tap(kCentre);
    EXPECT_EQ(button->state, ButtonAnimationEvent::Disable);
    EXPECT_EQ(clicks, 0);
    button->SetEnabled(true);
    EXPECT_EQ(button->state, ButtonAnimationEvent::Idle);
    EXPECT_EQ(look->events, (std::vector<std::string>{"enter:Idle", "enter:Disable", "enter:Idle"}));

    t.Find("Hud/B")->SetActive(false);
    EXPECT_EQ(button->state, ButtonAnimationEvent::Idle) << "a hidden button is reset for its next showing";
}

// The button enters Disable directly; no Idle is reported before it.
TEST_F(Button, ACreatedDisabledButtonEntersDisabled) {
    Load(R"(, "enabled": false)");
    EXPECT_EQ(button->state, ButtonAnimationEvent::Disable);
    EXPECT_EQ(look->events, (std::vector<std::string>{"enter:Disable"}));
}

// Calls stored in the scene and listeners added by code are held apart: RemoveAllListeners drops
// the second kind only. One tap therefore raises the counter to 1 and leaves `runtime` at 0.
TEST(ButtonEvents, ASceneBoundClickHandlerSurvivesRemoveAllListeners) {
    Testing::TestWorld t;
    // No look components: the button still changes state and fires.
    ASSERT_TRUE(t.LoadScene("Hud", HudWith(R"({"name": "B", "rect": {"sizeDelta": [200, 100]}, "components": [
        {"type": "Image"}, {"type": "OrinButton", "onClick": {"calls": [
          {"target": 100, "component": "ClickCounter", "operation": "Count"}]}}]})")));
    auto* button = t.FindComponent<OrinButton>("Hud/B");
    int runtime = 0;
    button->onClick.AddListener([&] { ++runtime; });
    button->onClick.RemoveAllListeners();
    t.Tap(kCentre);
    EXPECT_EQ(t.FindComponent<ClickCounter>("Counter")->count, 1);
    EXPECT_EQ(runtime, 0);
    EXPECT_EQ(button->state, ButtonAnimationEvent::Click);
}

// The marks are created the wrong way round, OnMark active and OffMark inactive. Finding them
// swapped after the first step shows that the toggle applies its starting state, OFF, instead of
// relying on the scene.
TEST(ButtonToggle, EachClickFlipsAndShowsTheObjectsOfTheState) {
    Testing::TestWorld t;
    ASSERT_TRUE(
        t.LoadScene("Hud", HudWith(ButtonJson("T", "", R"(, {"type": "OrinButtonToggle", "activesIf_ON_": [7],
                                                 "activesIf_OFF_": [8]})") +
                                   R"(, {"name": "OnMark", "id": 7}, {"name": "OffMark", "id": 8, "active": false})")));
    t.Step();
    auto* look = t.FindComponent<ButtonLookRecorder>("Hud/T");
    EXPECT_FALSE(t.Find("Hud/OnMark")->ActiveSelf());
    EXPECT_TRUE(t.Find("Hud/OffMark")->ActiveSelf());
    EXPECT_EQ(look->events.back(), "OFF");
    t.Tap(kCentre);
    EXPECT_TRUE(t.FindComponent<Orin::OrinButtonToggle>("Hud/T")->currentState);
    EXPECT_TRUE(t.Find("Hud/OnMark")->ActiveSelf());
    EXPECT_FALSE(t.Find("Hud/OffMark")->ActiveSelf());
    EXPECT_EQ(look->events.back(), "ON");
}

std::string RadioButton(int i) {
    // Buttons sit at x −300, 0 and 300 from the middle, so R1 is the one under the screen's
    // centre. Each button's mark is its sibling and has id 20 + i, which activesOnSelect refers
    // to; button 2 shows the mark with id 22.
    const std::string n = std::to_string(i);
    return ButtonJson("R" + n, "",
                      R"(, {"type": "OrinButtonRadio", "activesOnSelect": [)" + std::to_string(20 + i) + "]}",
                      "[" + std::to_string(-300 + 300 * i) + ", 0]") +
           R"(, {"name": "Mark)" + n + R"(", "id": )" + std::to_string(20 + i) + "}";
}

// Three radio buttons in one group, each with a mark that is active while its button is selected.
struct Radio : ::testing::Test {
    Testing::TestWorld t;
    std::vector<std::string>& Events(int i) {
        return t.FindComponent<ButtonLookRecorder>("Hud/Group/R" + std::to_string(i))->events;
    }
    bool Marked(int i) { return t.Find("Hud/Group/Mark" + std::to_string(i))->ActiveSelf(); }
    void Load(int defaultIndex) {
        // The group is stretched over the whole canvas, so the buttons' offsets count from the
        // centre of the screen.
        ASSERT_TRUE(t.LoadScene(
            "Hud", HudWith(R"({"name": "Group", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
              "components": [{"type": "OrinButtonGroup"}, {"type": "OrinButtonRadioGroup", "defaultSelectIndex": )" +
                           std::to_string(defaultIndex) + "}], \"children\": [" + RadioButton(0) + ", " +
                           RadioButton(1) + ", " + RadioButton(2) + "]}")));
        t.Step();
        // The default selection may already have sent events; clearing them leaves each test only
        // what its own taps cause.
        for (int i = 0; i < 3; ++i) Events(i).clear();
    }
};

TEST_F(Radio, SelectingMovesTheSelectionAndReselectingSendsOffThenOn) {
    Load(0);
    EXPECT_TRUE(Marked(0));
    EXPECT_FALSE(Marked(1));
    EXPECT_FALSE(Marked(2));

    // The old selection hears OFF, the new one ON after its own Click.
    t.Tap({540, 960}); // R1
    EXPECT_EQ(Events(0), (std::vector<std::string>{"OFF"}));
    EXPECT_EQ(Events(1), (std::vector<std::string>{"Hover", "Down", "Click", "ON"}));
    EXPECT_FALSE(Marked(0));
    EXPECT_TRUE(Marked(1));

    Events(1).clear();
    t.Tap({540, 960});
    // There is no Hover this time because the pointer has not left the button. Selecting the
    // selected button again sends OFF and then ON to it, so its mark ends active.
    EXPECT_EQ(Events(1), (std::vector<std::string>{"Down", "Click", "OFF", "ON"}));
    EXPECT_TRUE(Marked(1));
    EXPECT_EQ(t.FindComponent<Orin::OrinButtonRadioGroup>("Hud/Group")->selectingButton.Get(),
              t.FindComponent<Orin::OrinButtonRadio>("Hud/Group/R1"));
    EXPECT_FALSE(t.FindComponent<Orin::OrinButtonRadio>("Hud/Group/R1")->HasNoParent());
}

// With three buttons the valid indices are 0 to 2. Both −1 and 3 leave the marks inactive although
// the scene creates them active, but 3 is logged as well.
TEST_F(Radio, ANegativeDefaultSelectsNothingAndABadOneIsLogged) {
    Load(-1);
    EXPECT_FALSE(Marked(0) || Marked(1) || Marked(2));
    Load(3);
    EXPECT_FALSE(Marked(0) || Marked(1) || Marked(2));
    EXPECT_TRUE(t.Logged("defaultSelectIndex 3"));
}

} // namespace
