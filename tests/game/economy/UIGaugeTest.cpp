/*
 * Runs the progress gauge through two fills and checks it at the start, partway and at the end.
 * StartGauge shows the view, picks the pictures for the type and sets text and fill to the old
 * progress; stepping the world then counts up to the new one, after which the button appears. The
 * effect is expected when the gauge reaches 100 and not when it stops at 50.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/economy/GaugeType.h"
#include "game/economy/UIGauge.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/harness/TestWorld.h"

using namespace Orin::Velmora;

namespace {

// The view starts inactive, so seeing it active later proves that StartGauge opened it. The two
// picture lists run in parallel, one entry per type in the same order.
const char* kGauge = R"({"objects": [{"name": "Hud", "rect": {}, "components": [{"type": "UIGauge", "view": 1,
    "baseImage": 2, "gaugeImage": 3, "frameImage": 4, "text": 5, "effect": 6, "button": 7,
    "gaugeImageList": ["Gauge/Plane", "Gauge/Tank", "Gauge/Bike"],
    "frameImageList": ["Frame/Plane", "Frame/Tank", "Frame/Bike"]}], "children": [
  {"name": "View", "id": 1, "rect": {}, "active": false, "children": [
    {"name": "Base", "id": 2, "rect": {}, "components": [{"type": "Image"}]},
    {"name": "Fill", "id": 3, "rect": {}, "components": [{"type": "Image", "fillType": "Horizontal"}]},
    {"name": "Frame", "id": 4, "rect": {}, "components": [{"type": "Image"}]},
    {"name": "Percent", "id": 5, "rect": {}, "components": [{"type": "Text"}]},
    {"name": "Effect", "id": 6},
    {"name": "Button", "id": 7, "rect": {}, "components": [{"type": "Image"}, {"type": "OrinButton"}]}]}]}]})";

TEST(UIGauge, FillsFromTheOldToTheNewProgressThenOffersTheButton) {
    struct Case {
        std::int32_t start, end;
        GaugeType type;
        const char* picture;
        const char* frame;
        bool effect;
    };
    // The Tank and Airplane cases land on different list entries, which catches a wrong index as
    // well as a fixed picture.
    for (const Case c : {Case{50, 100, GaugeType::Tank, "Gauge/Tank", "Frame/Tank", true},
                         Case{0, 50, GaugeType::Airplane, "Gauge/Plane", "Frame/Plane", false}}) {
        Testing::TestWorld t;
        ASSERT_TRUE(t.LoadScene("Gauge", kGauge));
        t.Step();
        auto text = [&] { return t.FindComponent<Platform::Text>("Hud/View/Percent")->text; };
        auto fill = [&] { return t.FindComponent<Platform::Image>("Hud/View/Fill")->fillAmount; };
        auto shown = [&](const char* path) { return t.Find(path)->ActiveSelf(); };

        UIGauge::Inst()->StartGauge(c.start, c.end, c.type);
        EXPECT_TRUE(shown("Hud/View"));
        EXPECT_EQ(t.FindComponent<Platform::Image>("Hud/View/Base")->SpritePath(), c.picture);
        EXPECT_EQ(t.FindComponent<Platform::Image>("Hud/View/Fill")->SpritePath(), c.picture);
        EXPECT_EQ(t.FindComponent<Platform::Image>("Hud/View/Frame")->SpritePath(), c.frame);
        EXPECT_EQ(text(), std::to_string(c.start) + "%");
        // Text and fill show the same progress on two scales: 50 reads "50%" and fills 0.5.
        EXPECT_FLOAT_EQ(fill(), c.start * 0.01f);
        // Checked before any step, so a button or effect shown too early can't slip by.
        EXPECT_FALSE(shown("Hud/View/Button"));
        EXPECT_FALSE(shown("Hud/View/Effect"));

        // The count runs over 2 s, whole percents only, never backwards.
        int last = c.start;
        // Enough frames to outlast the 2 s count, so the checks after the loop see the settled
        // gauge.
        for (int frame = 0; frame < 75; ++frame) {
            t.Step();
            const std::string s = text();
            ASSERT_EQ(s.back(), '%');
            // stoi stops at the percent sign, so "57%" gives 57.
            const int v = std::stoi(s);
            EXPECT_GE(v, last);
            last = v;
            // A point well inside the count: a gauge that jumped straight to the end, or had not
            // moved yet, fails here.
            if (frame == 30) {
                EXPECT_GT(v, c.start);
                EXPECT_LT(v, c.end);
                EXPECT_FALSE(shown("Hud/View/Button")) << "only after the animation";
            }
        }
        EXPECT_EQ(text(), std::to_string(c.end) + "%");
        EXPECT_FLOAT_EQ(fill(), c.end * 0.01f);
        EXPECT_TRUE(shown("Hud/View/Button"));
        EXPECT_EQ(shown("Hud/View/Effect"), c.effect);
    }
}

} // namespace
