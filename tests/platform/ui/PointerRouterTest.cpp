#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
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
    std::vector<std::string> events;
    void OnPointerEntered(const PointerEvent&) override { events.push_back("entered"); }
    void OnPointerLeft(const PointerEvent&) override { events.push_back("left"); }
    void OnPointerPressed(const PointerEvent&) override { events.push_back("pressed"); }
    void OnPointerReleased(const PointerEvent&) override { events.push_back("released"); }
    void OnPointerClicked(const PointerEvent&) override { events.push_back("clicked"); }
    void OnDragBegan(const PointerEvent&) override { events.push_back("dragBegan"); }
    void OnDragging(const PointerEvent&) override {
        if (events.empty() || events.back() != "dragging") events.push_back("dragging");
    }
    void OnDragEnded(const PointerEvent&) override { events.push_back("dragEnded"); }
};
VELMORA_REGISTER(PointerLog)

/// Takes presses but no drags.
class PressLog : public Behaviour, public IPointerPressed, public IPointerReleased, public IPointerClicked {
    VELMORA_COMPONENT(PressLog, Behaviour)
public:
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
    ]}
  ]}
]})";

struct Routing : ::testing::Test {
    Testing::TestWorld t;
    Input& input = t.world.Ensure<Input>();

    void SetUp() override { ASSERT_TRUE(t.LoadScene("Hud", kScene)); }
    PointerRouter& Router() { return t.world.Ensure<PointerRouter>(); }
    std::vector<std::string>& Log(const char* path) { return t.FindComponent<PointerLog>(path)->events; }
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

    t.Find("Hud/Button/Icon")->SetActive(false);
    EXPECT_EQ(HitName({540, 960}), "Button");
    t.FindComponent<Image>("Hud/Cover")->receivesPointer = true;
    EXPECT_EQ(HitName({540, 960}), "Cover");
}

TEST_F(Routing, APointerOverTheHudIsReported) {
    EXPECT_FALSE(Router().IsPointerOverUi()) << "no pointer yet";
    input.QueuePointerMove({540, 1450});
    t.Step();
    EXPECT_FALSE(Router().IsPointerOverUi());
    input.QueuePointerMove({540, 960});
    t.Step();
    EXPECT_TRUE(Router().IsPointerOverUi());
}

TEST_F(Routing, ATapOnAChildGraphicReachesTheHandlerAbove) {
    t.Tap({540, 960});
    EXPECT_EQ(Log("Hud/Button"), (std::vector<std::string>{"entered", "pressed", "released", "clicked"}));
    EXPECT_TRUE(Log("Hud/Back").empty());
}

TEST_F(Routing, LeavingWhilePressedDragsAndDoesNotClick) {
    t.Drag({540, 960}, {540, 500}, 4);
    EXPECT_EQ(Log("Hud/Button"), (std::vector<std::string>{"entered", "pressed", "left", "dragBegan", "dragging",
                                                           "released", "dragEnded"}));
    EXPECT_EQ(Log("Hud/Back"), (std::vector<std::string>{"entered"})) << "the drag stays with the button";
}

TEST_F(Routing, AMoveWithinTheThresholdIsStillAClick) {
    input.QueuePointerDown({540, 960});
    t.Step();
    input.QueuePointerMove({540 + PointerRouter::DRAG_THRESHOLD_REFERENCE_PX - 2, 960});
    t.Step();
    input.QueuePointerUp({540 + PointerRouter::DRAG_THRESHOLD_REFERENCE_PX - 2, 960});
    t.Step();
    EXPECT_EQ(Log("Hud/Button"), (std::vector<std::string>{"entered", "pressed", "released", "clicked"}));
}

TEST_F(Routing, ADragTakenByAParentEndsTheChildsPress) {
    t.Drag({810, 550}, {890, 550}, 5);
    EXPECT_EQ(t.FindComponent<PressLog>("Hud/Drag/Press")->events, (std::vector<std::string>{"pressed", "released"}));
    EXPECT_EQ(Log("Hud/Drag"), (std::vector<std::string>{"entered", "dragBegan", "dragging", "dragEnded"}));
}

TEST_F(Routing, EventsForADeactivatedOrDestroyedTargetAreDropped) {
    input.QueuePointerDown({540, 960});
    t.Step();
    t.Find("Hud/Button")->SetActive(false);
    input.QueuePointerUp({540, 960});
    t.Step();
    EXPECT_EQ(Log("Hud/Button"), (std::vector<std::string>{"entered", "pressed"}));

    t.Find("Hud/Button")->SetActive(true);
    input.QueuePointerDown({540, 960});
    t.Step();
    t.world.Destroy(t.Find("Hud/Button"));
    t.Step();
    input.QueuePointerMove({540, 600});
    t.Step();
    input.QueuePointerUp({540, 600});
    t.Step();
    // Back had the pointer while the button was away, lost it to the button, and has it again.
    EXPECT_EQ(Log("Hud/Back"), (std::vector<std::string>{"entered", "left", "entered"}));
    EXPECT_EQ(Router().Hovered(), t.Find("Hud/Back"));
}

TEST_F(Routing, ADisabledHandlerPassesTheEventToItsParents) {
    t.FindComponent<PressLog>("Hud/Drag/Press")->SetEnabled(false);
    t.Tap({850, 550});
    EXPECT_TRUE(t.FindComponent<PressLog>("Hud/Drag/Press")->events.empty());
    EXPECT_EQ(Log("Hud/Drag"), (std::vector<std::string>{"entered", "pressed", "released", "clicked"}));
}

} // namespace
