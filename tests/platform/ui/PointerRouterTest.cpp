/*
 * Checks which graphic lies under a point and which component receives the pointer events that
 * follow. A scene is loaded from the text below, pointer input is queued and the world stepped,
 * and logging components collect event names in order for comparison. The Routing tests share that
 * set-up through a fixture. The RoutingKeptLayout tests build their own worlds and ask for hits
 * before and after a change without a frame in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutFitter.h"
#include "platform/ui/PointerRouter.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

/// Writes every pointer event it receives into its own list.
class PointerLog : public Behaviour,
                   public IPointerEntered,
                   public IPointerLeft,
                   public IPointerPressed,
                   public IPointerReleased,
                   public IPointerClicked,
                   public IDragBegan,
                   public IDragging,
                   public IDragEnded {
    VELMORA_COMPONENT(PointerLog, Behaviour)
public:
    // In order of arrival and never cleared, so a test that goes through several presses sees them
    // in one list.
    std::vector<std::string> events;
    void OnPointerEntered(const PointerEvent&) override { events.push_back("entered"); }
    void OnPointerLeft(const PointerEvent&) override { events.push_back("left"); }
    void OnPointerPressed(const PointerEvent&) override { events.push_back("pressed"); }
    void OnPointerReleased(const PointerEvent&) override { events.push_back("released"); }
    void OnPointerClicked(const PointerEvent&) override { events.push_back("clicked"); }
    void OnDragBegan(const PointerEvent&) override { events.push_back("dragBegan"); }
    void OnDragging(const PointerEvent&) override {
        // A run of drag events is written once, so the expected lists do not depend on how many
        // moves a drag is cut into.
        if (events.empty() || events.back() != "dragging") events.push_back("dragging");
    }
    void OnDragEnded(const PointerEvent&) override { events.push_back("dragEnded"); }
};
// The scene text names this component by its type.
VELMORA_REGISTER(PointerLog)

/// Takes presses but no drags.
class PressLog : public Behaviour, public IPointerPressed, public IPointerReleased, public IPointerClicked {
    VELMORA_COMPONENT(PressLog, Behaviour)
public:
    // There is no handler for entering or leaving either, so those events go to the PointerLog on
    // the parent.
    std::vector<std::string> events;
    void OnPointerPressed(const PointerEvent&) override { events.push_back("pressed"); }
    void OnPointerReleased(const PointerEvent&) override { events.push_back("released"); }
    void OnPointerClicked(const PointerEvent&) override { events.push_back("clicked"); }
};
VELMORA_REGISTER(PressLog)

// Back covers the lower 1400 px. Button (440..640, 910..1010) holds the handlers; its Icon (490..590,
// 935..985) is hit over it. Cover, Hidden and Off lie over the button but must not catch the pointer.
// The Popup canvas (drawn on top by its sort order, though listed first) covers y 1500..1920, over TopBar.
// The strip's viewport (100..500, 0..300) clips its content: Item1 at x 600..700 lies outside it.
// Row (0..300, 1400..1500) lays out its active children left to right: A starts hidden, so B is at 0..100.
const char* kScene = R"({"objects": [
  {"name": "Popups", "rect": {}, "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
    {"name": "Popup", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                               "anchoredPosition": [0, 1500], "sizeDelta": [0, 420]},
     "components": [{"type": "Image"}, {"type": "PointerLog"}]}
  ]},
  {"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 1400]},
     "components": [{"type": "Image"}, {"type": "PointerLog"}]},
    {"name": "TopBar", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 300]},
     "components": [{"type": "Image"}]},
    {"name": "Button", "rect": {"sizeDelta": [200, 100]}, "components": [{"type": "Image"}, {"type": "PointerLog"}],
     "children": [{"name": "Icon", "rect": {"sizeDelta": [100, 50]}, "components": [{"type": "Image"}]}]},
    {"name": "Cover", "rect": {"sizeDelta": [200, 100]}, "components": [{"type": "Image", "receivesPointer": false}]},
    {"name": "Hidden", "active": false, "rect": {"sizeDelta": [200, 100]}, "components": [{"type": "Image"}]},
    {"name": "Off", "rect": {"sizeDelta": [200, 100]}, "components": [{"type": "Image", "enabled": false}]},
    {"name": "Drag", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                              "anchoredPosition": [700, 400], "sizeDelta": [300, 300]},
     "components": [{"type": "PointerLog"}], "children": [
       {"name": "Press", "rect": {"sizeDelta": [100, 100]}, "components": [{"type": "Image"}, {"type": "PressLog"}]}
    ]},
    {"name": "Strip", "id": 10, "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                         "anchoredPosition": [100, 0], "sizeDelta": [400, 300]},
     "components": [{"type": "ScrollView", "content": 11}], "children": [
       {"name": "Content", "id": 11, "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                              "sizeDelta": [1000, 0]}, "children": [
         {"name": "Item0", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [150, 0]},
          "components": [{"type": "Image"}]},
         {"name": "Item1", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [550, 0]},
          "components": [{"type": "Image"}]}
       ]}
    ]},
    {"name": "Row", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                             "anchoredPosition": [0, 1400], "sizeDelta": [300, 100]},
     "components": [{"type": "LayoutFitter", "fitSize": false}], "children": [
       {"name": "A", "active": false, "rect": {"sizeDelta": [100, 100]}, "components": [{"type": "Image"}]},
       {"name": "B", "rect": {"sizeDelta": [100, 100]}, "components": [{"type": "Image"}]}
    ]}
  ]}
]})";

// Loads the scene into a new world for each test. The screen is 1080 by 1920 with y upwards, which
// puts the centred button at (540, 960).
struct Routing : ::testing::Test {
    Testing::TestWorld t;
    // Initialised from `t`, so it has to stay declared after it.
    Input& input = t.world.Ensure<Input>();

    // A scene that fails to load stops the test here, before the lookups by path can run into
    // missing objects.
    void SetUp() override { ASSERT_TRUE(t.LoadScene("Hud", kScene)); }
    PointerRouter& Router() { return t.world.Ensure<PointerRouter>(); }
    // Refers to the list inside the component, so it can be used only while that component exists.
    // The path must lead to an object with a PointerLog, as the result is not checked.
    std::vector<std::string>& Log(const char* path) { return t.FindComponent<PointerLog>(path)->events; }
    // The name of the object that is hit, or an empty string where nothing is.
    std::string HitName(Vec2 p) {
        Graphic* g = Router().HitTest(p);
        return g ? g->Owner().Name() : "";
    }
};

TEST_F(Routing, HitsTheTopMostGraphicThatTakesThePointer) {
    const struct {
        Vec2 point;
        const char* hit;
    } cases[] = {
        {{540, 960}, "Icon"},   // over Cover (ignores the pointer), Hidden (inactive) and Off (disabled)
        {{450, 960}, "Button"}, // beside the icon
        {{540, 1700}, "Popup"}, // the later-drawn canvas wins over TopBar
        {{540, 1450}, ""},      // nothing there
        {{300, 150}, "Item0"},  // inside the strip's viewport
        {{650, 150}, "Back"},   // Item1 is clipped away by the viewport
    };
    for (const auto& c : cases) EXPECT_EQ(HitName(c.point), c.hit) << c.point.x << ", " << c.point.y;

    // Takes the layers away and adds them back: without the icon the button itself is hit, and
    // once Cover accepts the pointer it wins, because it comes after the button in the list and is
    // drawn over it.
    t.Find("Hud/Button/Icon")->SetActive(false);
    EXPECT_EQ(HitName({540, 960}), "Button");
    t.FindComponent<Image>("Hud/Cover")->receivesPointer = true;
    EXPECT_EQ(HitName({540, 960}), "Cover");
}

TEST_F(Routing, APointerOverTheHudIsReported) {
    EXPECT_FALSE(Router().IsPointerOverUi()) << "no pointer yet";
    // A gap in the scene: Back ends at y 1400, Row reaches only to x 300, and Popup starts at y
    // 1500.
    input.QueuePointerMove({540, 1450});
    t.Step();
    EXPECT_FALSE(Router().IsPointerOverUi());
    input.QueuePointerMove({540, 960});
    t.Step();
    EXPECT_TRUE(Router().IsPointerOverUi());
}

TEST_F(Routing, ATapOnAChildGraphicReachesTheHandlerAbove) {
    // The point is on the icon, which has no handler of its own, so the events climb to the
    // button. Back also lies under the point but is a sibling, not a parent, and gets nothing.
    t.Tap({540, 960});
    EXPECT_EQ(Log("Hud/Button"), (std::vector<std::string>{"entered", "pressed", "released", "clicked"}));
    EXPECT_TRUE(Log("Hud/Back").empty());
}

TEST_F(Routing, LeavingWhilePressedDragsAndDoesNotClick) {
    // The end point is below the button's lower edge at 910 and over Back. The button still
    // receives the drag and the release, because it took the press; Back merely sees the pointer
    // come in.
    t.Drag({540, 960}, {540, 500}, 4);
    EXPECT_EQ(Log("Hud/Button"), (std::vector<std::string>{"entered", "pressed", "left", "dragBegan", "dragging",
                                                           "released", "dragEnded"}));
    EXPECT_EQ(Log("Hud/Back"), (std::vector<std::string>{"entered"})) << "the drag stays with the button";
}

TEST_F(Routing, AMoveWithinTheThresholdIsStillAClick) {
    input.QueuePointerDown({540, 960});
    t.Step();
    // Two pixels short of the distance that starts a drag, so the release still counts as a click.
    input.QueuePointerMove({540 + PointerRouter::DRAG_THRESHOLD_REFERENCE_PX - 2, 960});
    t.Step();
    input.QueuePointerUp({540 + PointerRouter::DRAG_THRESHOLD_REFERENCE_PX - 2, 960});
    t.Step();
    EXPECT_EQ(Log("Hud/Button"), (std::vector<std::string>{"entered", "pressed", "released", "clicked"}));
}

TEST_F(Routing, ADragTakenByAParentEndsTheChildsPress) {
    // Both ends lie inside Press (800..900, 500..600), so the pointer never leaves it. Press takes
    // the press, but the drag goes to the parent, which handles drags. Press then gets its release
    // without a click, even though the pointer is still over it.
    t.Drag({810, 550}, {890, 550}, 5);
    EXPECT_EQ(t.FindComponent<PressLog>("Hud/Drag/Press")->events, (std::vector<std::string>{"pressed", "released"}));
    // No "pressed" here: the child handled that event, so it did not climb further.
    EXPECT_EQ(Log("Hud/Drag"), (std::vector<std::string>{"entered", "dragBegan", "dragging", "dragEnded"}));
}

TEST_F(Routing, EventsForADeactivatedOrDestroyedTargetAreDropped) {
    input.QueuePointerDown({540, 960});
    t.Step();
    // The button goes away between press and release. Neither "released" nor "clicked" may reach
    // it, so its list stays as the press left it.
    t.Find("Hud/Button")->SetActive(false);
    input.QueuePointerUp({540, 960});
    t.Step();
    EXPECT_EQ(Log("Hud/Button"), (std::vector<std::string>{"entered", "pressed"}));

    t.Find("Hud/Button")->SetActive(true);
    input.QueuePointerDown({540, 960});
    t.Step();
    // Now the target is destroyed while pressed. Its log goes with it, so from here on the test
    // looks at Back.
    t.world.Destroy(t.Find("Hud/Button"));
    t.Step();
    // Moves far enough to be a drag, but the press belonged to the destroyed button. Back gets no
    // drag, release or click from it, just the hover.
    input.QueuePointerMove({540, 600});
    t.Step();
    input.QueuePointerUp({540, 600});
    t.Step();
    // Back had the pointer while the button was away, lost it to the button, and has it again.
    EXPECT_EQ(Log("Hud/Back"), (std::vector<std::string>{"entered", "left", "entered"}));
    EXPECT_EQ(Router().Hovered(), t.Find("Hud/Back"));
}

TEST_F(Routing, ADisabledHandlerPassesTheEventToItsParents) {
    // Only the handler is switched off. The Image on the same object still catches the pointer, so
    // Press is hit and the events go on to the parent, which this time gets the press as well.
    t.FindComponent<PressLog>("Hud/Drag/Press")->SetEnabled(false);
    t.Tap({850, 550});
    EXPECT_TRUE(t.FindComponent<PressLog>("Hud/Drag/Press")->events.empty());
    EXPECT_EQ(Log("Hud/Drag"), (std::vector<std::string>{"entered", "pressed", "released", "clicked"}));
}

// The draw list is kept between hit tests; a change made since, in the same frame, must show in the next one.
TEST(RoutingKeptLayout, AChangeBeforeATapInTheSameFrameIsSeen) {
    // One change to the scene, with the name hit at a point before and after it. The changes cover
    // position, visibility, clipping, layout and drawing order. In the two Row cases B starts at
    // 0..100 and misses x 150. Showing A pushes it to 100..200, and a left padding of 120 moves it
    // to 120..220.
    const struct {
        const char* change;
        Vec2 point;
        const char* before;
        const char* after;
        void (*apply)(Testing::TestWorld&);
    } cases[] = {
        {"moved",
         {540, 960},
         "Icon",
         "Back",
         [](Testing::TestWorld& t) {
             // Shifts the button from 440..640 to 740..940, off the point.
             t.Find("Hud/Button")->PlaceAs<RectPlacement>()->SetAnchoredPosition({300, 0});
         }},
        {"shown", {540, 960}, "Icon", "Hidden", [](Testing::TestWorld& t) { t.Find("Hud/Hidden")->SetActive(true); }},
        {"hidden", {540, 960}, "Icon", "Back", [](Testing::TestWorld& t) { t.Find("Hud/Button")->SetActive(false); }},
        {"disabled",
         {540, 960},
         "Icon",
         "Button",
         [](Testing::TestWorld& t) { t.FindComponent<Image>("Hud/Button/Icon")->SetEnabled(false); }},
        {"destroyed",
         {540, 1700},
         "Popup",
         "TopBar",
         [](Testing::TestWorld& t) { t.world.Destroy(t.FindComponent<Image>("Popups/Popup")); }},
        {"reparented out of the strip",
         {650, 150},
         "Back",
         "Item1",
         [](Testing::TestWorld& t) { t.Find("Hud/Strip/Content/Item1")->SetParent(t.Find("Hud")); }},
        {"scrolled",
         {250, 150},
         "Item0",
         "Item1",
         [](Testing::TestWorld& t) {
             // Scrolls the content 400 to the left: Item1's centre goes from x 650 to 250, inside
             // the viewport, and Item0 leaves it.
             t.Find("Hud/Strip/Content")->PlaceAs<RectPlacement>()->SetAnchoredPosition({-400, 0});
         }},
        {"resized",
         {540, 1450},
         "",
         "Back",
         [](Testing::TestWorld& t) {
             // Back grows upwards from the bottom edge, from 1400 to 1600, and so covers y 1450.
             t.Find("Hud/Back")->PlaceAs<RectPlacement>()->SetSizeDelta({0, 1600});
         }},
        {"canvas reordered",
         {540, 1700},
         "Popup",
         "TopBar",
         [](Testing::TestWorld& t) { t.FindComponent<Canvas>("Hud")->sortOrder = 2; }},
        {"shown in a strip", {150, 1450}, "", "B", [](Testing::TestWorld& t) { t.Find("Hud/Row/A")->SetActive(true); }},
        {"strip spacing",
         {150, 1450},
         "",
         "B",
         [](Testing::TestWorld& t) { t.FindComponent<LayoutFitter>("Hud/Row")->paddingLeft = 120; }},
        {"screen resized",
         {540, 960},
         "Icon",
         "Back",
         [](Testing::TestWorld& t) {
             // The screen's centre moves from (540, 960) to (1080, 1920) and the centred button
             // with it, which leaves Back under the old point.
             t.world.Screen() = {2160, 3840};
         }},
    };
    for (const auto& c : cases) {
        // A new world for each case, so that one change does not carry over into the next.
        Testing::TestWorld t;
        ASSERT_TRUE(t.LoadScene("Hud", kScene));
        PointerRouter& router = t.world.Ensure<PointerRouter>();
        auto hitName = [&](Vec2 p) {
            Graphic* g = router.HitTest(p);
            return std::string(g ? g->Owner().Name() : "");
        };
        // This first test is needed for more than its result: it builds the draw list that the
        // change must then outdate. Without it the second test would start from nothing and prove
        // nothing about a kept list.
        EXPECT_EQ(hitName(c.point), c.before) << c.change;
        // No step follows, so the next hit test has to notice the change without the help of a new
        // frame.
        c.apply(t);
        EXPECT_EQ(hitName(c.point), c.after) << c.change;
    }
}

TEST(RoutingKeptLayout, ATapAfterAHitTestInTheSameFrameReachesWhatIsThereNow) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("Hud", kScene));
    // Fills the kept draw list while the icon is still on top.
    ASSERT_EQ(t.world.Ensure<PointerRouter>().HitTest({540, 960})->Owner().Name(), "Icon");
    t.Find("Hud/Button")->SetActive(false);
    // The same check through queued input in place of a direct hit test: Back has to receive the
    // whole tap, from entering to the click.
    t.Tap({540, 960});
    EXPECT_EQ(t.FindComponent<PointerLog>("Hud/Back")->events,
              (std::vector<std::string>{"entered", "pressed", "released", "clicked"}));
}

} // namespace
