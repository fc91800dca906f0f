/*
 * Builds the part-set pictograms from flat shapes. SetIcons::All walks a fixed table that pairs a
 * kind name with a draw function. For an entry it hands an empty VehicleArt to that function,
 * which adds coloured shapes in design-frame pixels, then fits the result into SET_AREA and
 * renders it to a canvas. The draw functions keep no state between calls and share nothing but the
 * colours and Tube. Shapes are added back to front, so moving an Add call changes what covers
 * what.
 */
#include "tools/icons/SetIcons.h"

#include <cmath>
#include <functional>

#include "tools/icons/VehicleArt.h"

namespace Icons {

namespace {

/// Where every pictogram is fitted: a little inside the item icons' area, as loose parts look bigger than cars.
const Box SET_AREA{{22, 22}, {234, 234}};

// Some of these shades serve more than one pictogram: POLICE_RED colours both a push bar lamp and
// the antenna tip, and PAINT_BLUE both the other lamp and the spats. Highlights and shadows are
// derived with Lighter and Darker, so a changed base colour carries its shades along.
const Color RUBBER = Hex(0x3A3F4F);
const Color RUBBER_LIGHT = Hex(0x5C6375);
const Color CHROME_SHADE = Hex(0x9AA2B1);
const Color PAINT_RED = Hex(0xD9443A);
const Color PAINT_BLUE = Hex(0x3A86EE);
const Color OLIVE = Hex(0x6E7C3B);
const Color LEATHER = Hex(0x8A5A3A);
const Color SMOKE = Hex(0xB8BEC9);
const Color POLICE_RED = Hex(0xE84840);

// Every part is drawn on a 256-pixel design frame (y down) and then fitted into the picture.

/// A tube with a lighter line along its upper edge, so chrome and rubber tubes read as round.
void Tube(VehicleArt& art, const std::vector<Vec2>& points, float width, const Color& colour) {
    art.Add(Shape::Polyline(points, width), colour);
    std::vector<Vec2> shine;
    for (const Vec2& p : points) shine.push_back(p - Vec2(0, width * 0.22f));
    // The shine is shifted straight up, not across the tube, so on an upright stretch it runs
    // along the middle. It reaches at most 0.22 + 0.11 = 0.33 of the width from the centre line,
    // less than the tube's half width of 0.5, and therefore stays inside in whatever direction the
    // tube runs.
    art.Add(Shape::Polyline(shine, width * 0.22f), Lighter(colour, 0.55f));
}

void DrawMirrors(VehicleArt& art) {
    art.Add(Shape::Rect({66, 196}, {146, 218}, 8), RUBBER);
    art.Add(Shape::Line({112, 164}, {100, 204}, 24), CHROME_SHADE, VehicleArt::LINE);
    const Shape housing = Rounded({{46, 76}, {206, 58}, {222, 150}, {66, 176}}, 28);
    art.Add(housing, Ink::CHROME);
    // Intersecting with a rectangle that ends at y = 84 tints just the upper part of the housing;
    // the rectangle may overshoot freely because the housing clips it. The same trick makes most
    // of the highlights and shadows below.
    art.Add(housing & Shape::Rect({0, 0}, {256, 84}), Lighter(Ink::CHROME, 0.5f));
    const Shape glass = Rounded({{66, 88}, {196, 74}, {208, 140}, {82, 160}}, 18);
    art.Add(glass, Ink::GLASS, VehicleArt::LINE);
    // The two slanted streaks run from y = 60 to 170, past the pane's own 74 to 160, so that their
    // ends are cut by the glass edge and not by their own outline.
    art.Add(glass & Shape::Polygon({{110, 60}, {136, 60}, {100, 170}, {74, 170}}), Ink::GLASS_SHINE);
    art.Add(glass & Shape::Polygon({{146, 60}, {156, 60}, {120, 170}, {110, 170}}), Ink::GLASS_SHINE);
}

void DrawFogLights(VehicleArt& art) {
    for (const float y : {88.0f, 128.0f, 168.0f}) {
        // The beams fan out from the middle one: y = 88 gives a spread of -22 and ends at 66, 128
        // stays level, and 168 ends at 190.
        const float spread = (y - 128.0f) * 0.55f;
        art.Add(Shape::Line({170, y}, {236, y + spread}, 13), Ink::HEADLIGHT);
    }
    art.Add(Shape::Rect({82, 186}, {130, 214}, 6), RUBBER);
    art.Add(Shape::Circle({106, 128}, 70), RUBBER);
    // Subtracting a slightly smaller disc moved 6 pixels right and down leaves a crescent on the
    // upper left. It is about 12.5 pixels thick there and vanishes at the lower right, where the
    // smaller disc reaches beyond the larger.
    art.Add(Shape::Circle({106, 128}, 70) - Shape::Circle({112, 134}, 66), RUBBER_LIGHT);
    const Shape lens = Shape::Circle({106, 128}, 50);
    art.Add(lens, Paint::Radial({96, 116}, 56, Hex(0xFFF8DC), Ink::HEADLIGHT), VehicleArt::LINE);
    art.Add(Shape::Circle({106, 128}, 30).Rim(4), Darker(Ink::HEADLIGHT, 0.12f));
    art.Add(Shape::Ellipse({86, 106}, {14, 9}).Rotated(-35, {86, 106}), Ink::WHITE);
}

void DrawSideSteps(VehicleArt& art) {
    for (const float x : {56.0f, 184.0f})
        art.Add(Rounded({{x, 70}, {x + 18, 70}, {x + 22, 134}, {x - 4, 134}}, 4), CHROME_SHADE, VehicleArt::LINE);
    const Shape board = Shape::Rect({16, 124}, {240, 170}, 12);
    art.Add(board, RUBBER);
    art.Add(board & Shape::Rect({0, 0}, {256, 138}), RUBBER_LIGHT);
    // Eight grip marks, starting at x = 34, 58 and so on up to 202; the last ends at 214, well
    // inside the board's right edge at 240.
    for (float x = 34; x < 226; x += 24) art.Add(Shape::Line({x, 150}, {x + 12, 150}, 5), Darker(RUBBER, 0.35f));
    art.Add(Shape::Rect({16, 160}, {240, 170}, 5), Ink::CHROME);
}

void DrawHubcaps(VehicleArt& art) {
    const Vec2 c{128, 128};
    art.Add(Shape::Circle(c, 104), CHROME_SHADE);
    art.Add(Shape::Circle(c, 92), Ink::CHROME, VehicleArt::LINE);
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * 36.0f;
        // The slot is laid out to the right of the hub and then turned about the hub, which keeps
        // its long side pointing outwards. It covers radii 44 to 80, clear of the centre disc at
        // 34 and the inner edge at 92.
        art.Add(Shape::Ellipse({c.x + 62, c.y}, {18, 8}).Rotated(a, c), CHROME_SHADE);
    }
    art.Add(Shape::Circle(c, 34), Lighter(Ink::CHROME, 0.45f), VehicleArt::LINE);
    art.Add(Shape::Circle(c, 18), Ink::ACCENT, 2);
    art.Add(Shape::Ellipse({92, 78}, {26, 12}).Rotated(-38, {92, 78}), Ink::WHITE);
}

void DrawMudflaps(VehicleArt& art) {
    const Shape flap = Rounded({{70, 70}, {186, 70}, {196, 226}, {60, 226}}, 12);
    art.Add(flap, RUBBER);
    // The lower end of a rib leans with its distance from x = 128, to follow the widening flap:
    // the rib at 86 ends at 81.48, the one at 174 at 174.76.
    for (float x = 86; x < 180; x += 22)
        art.Add(Shape::Line({x, 86}, {x - 2 + (x - 128) * 0.06f, 160}, 5), RUBBER_LIGHT);
    art.Add(Shape::Rect({88, 176}, {168, 206}, 6), Ink::CHROME, VehicleArt::LINE);
    art.Add(Rounded({{112, 200}, {128, 182}, {144, 200}}, 3), Ink::TRIM);
    // The rail comes after the flap because it has to hide the flap's upper edge at y = 70.
    art.Add(Shape::Rect({50, 50}, {206, 78}, 10), Ink::CHROME);
    art.Add(Shape::Rect({50, 50}, {206, 60}, 5), Lighter(Ink::CHROME, 0.5f));
    for (const float x : {76.0f, 180.0f}) art.Add(Shape::Circle({x, 64}, 6), CHROME_SHADE, 2);
}

void DrawExhausts(VehicleArt& art) {
    for (const float y : {98.0f, 160.0f}) {
        Tube(art, {{24, y}, {186, y}}, 36, Ink::CHROME);
        // The tube's round end reaches x = 186 + 18 = 204. The mouth, spanning 176 to 208 and
        // slightly taller than the tube, covers it and gives the pipe a cut-off look.
        art.Add(Shape::Ellipse({192, y}, {16, 21}), CHROME_SHADE, VehicleArt::LINE);
        art.Add(Shape::Ellipse({194, y}, {10, 14}), Ink::TRIM);
    }
    art.Overlay(Shape::Circle({222, 84}, 15), SMOKE, 0.85f);
    art.Overlay(Shape::Circle({242, 62}, 10), SMOKE, 0.7f);
    art.Overlay(Shape::Circle({222, 146}, 13), SMOKE, 0.85f);
}

void DrawBullBar(VehicleArt& art) {
    // With y pointing down, 180 to 360 degrees passes over the top: the path climbs from (50, 222)
    // to (50, 110), over (128, 40) and down the other side. Joining it into one list makes Tube
    // draw legs and arch without a seam.
    const std::vector<Vec2> hoop = Join(Join({{50, 222}}, Arc({128, 110}, {78, 70}, 180, 360, 24)), {{206, 222}});
    Tube(art, hoop, 24, RUBBER);
    Tube(art, {{50, 150}, {206, 150}}, 20, RUBBER);
    for (const float x : {104.0f, 152.0f}) art.Add(Shape::Line({x, 52}, {x, 150}, 14), RUBBER_LIGHT, 2);
    for (const float x : {50.0f, 206.0f}) art.Add(Shape::Rect({x - 24, 212}, {x + 24, 232}, 5), CHROME_SHADE);
}

void DrawSpareWheel(VehicleArt& art) {
    const Vec2 c{128, 128};
    art.Add(Shape::Circle(c, 106), Ink::TYRE);
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * 22.5f;
        // The blocks reach from radius 88 to 110, so 4 pixels stick out beyond the tyre's 106 and
        // give it a toothed outline.
        art.Add(Shape::Rect({c.x + 88, c.y - 8}, {c.x + 110, c.y + 8}, 3).Rotated(a, c), Lighter(Ink::TYRE, 0.18f));
    }
    art.Add(Shape::Circle(c, 62), Ink::RIM, VehicleArt::LINE);
    art.Add(Shape::Circle(c, 62) - Shape::Circle(c, 48), Lighter(Ink::HUB, 0.35f));
    art.Add(Shape::Circle(c, 26), Ink::HUB, 2);
    for (int i = 0; i < 5; ++i) {
        // The -90 puts the first bolt straight above the hub, at (128, 90), as angles grow
        // clockwise from the right when y points down.
        const float a = (static_cast<float>(i) * 72.0f - 90.0f) * 3.14159265f / 180.0f;
        art.Add(Shape::Circle(c + Vec2{std::cos(a), std::sin(a)} * 38.0f, 6), Ink::TRIM);
    }
    art.Shadow(40, 216, 236);
}

void DrawSpoiler(VehicleArt& art) {
    const Shape boot = Rounded({{14, 206}, {20, 178}, {236, 170}, {244, 206}}, 10);
    art.Add(boot, Hex(0xE6E9EE));
    for (const float x : {74.0f, 170.0f})
        art.Add(Rounded({{x, 96}, {x + 16, 96}, {x + 22, 176}, {x - 4, 176}}, 4), RUBBER);
    const Shape wing = Rounded({{20, 80}, {226, 62}, {238, 88}, {30, 110}}, 14);
    art.Add(wing, PAINT_RED);
    // The lower edge of this cutter slopes much like the wing's upper edge, which keeps the
    // highlight an even band of some 10 to 12 pixels from end to end.
    art.Add(wing & Shape::Polygon({{0, 0}, {256, 0}, {256, 72}, {0, 92}}), Lighter(PAINT_RED, 0.3f));
    for (const float x : {22.0f, 226.0f})
        art.Add(Shape::Rect({x - 8, 54}, {x + 8, 122}, 5), Darker(PAINT_RED, 0.25f), 2);
}

void DrawPushBar(VehicleArt& art) {
    for (const float x : {72.0f, 184.0f}) {
        Tube(art, {{x, 34}, {x, 226}}, 28, RUBBER);
        art.Add(Shape::Rect({x - 10, 44}, {x + 10, 96}, 6), Darker(RUBBER, 0.35f));
    }
    // The crossbars follow the uprights so that they pass in front of them; the lamps come last
    // and overlap the upper bar, which spans y = 107 to 129, on both sides.
    for (const float y : {118.0f, 178.0f}) Tube(art, {{34, y}, {222, y}}, 22, RUBBER);
    art.Add(Shape::Rect({96, 100}, {126, 136}, 6), POLICE_RED, 2);
    art.Add(Shape::Rect({130, 100}, {160, 136}, 6), PAINT_BLUE, 2);
}

void DrawSidePipes(VehicleArt& art) {
    Tube(art, {{52, 70}, {52, 116}, {80, 132}}, 22, Ink::CHROME);
    Tube(art, {{84, 70}, {84, 104}, {108, 124}}, 22, Ink::CHROME);
    // The long pipe must follow the two bent ones, since its body from y = 120 to 160 hides their
    // rounded lower ends.
    Tube(art, {{56, 140}, {214, 140}}, 40, Ink::CHROME);
    art.Add(Shape::Ellipse({222, 140}, {12, 22}), CHROME_SHADE, VehicleArt::LINE);
    art.Add(Shape::Ellipse({224, 140}, {7, 14}), Ink::TRIM);
    const Shape shield = Shape::Rect({100, 116}, {196, 164}, 10);
    art.Add(shield, CHROME_SHADE, VehicleArt::LINE);
    // Five columns, x = 114 to 178, by two rows make ten holes.
    for (float x = 114; x < 190; x += 16)
        for (const float y : {130.0f, 150.0f}) art.Add(Shape::Circle({x, y}, 4.5f), Ink::TRIM);
}

void DrawSpats(VehicleArt& art) {
    art.Add(Shape::Line({118, 30}, {104, 110}, 14), RUBBER);
    art.Wheel({110, 176}, 44);
    // Body and pointed tail are merged first and then cut flat at y = 186; without the brackets
    // the cut would apply to the tail alone. What lies below the cut leaves the lower wheel in
    // view.
    const Shape fairing = (Shape::Ellipse({108, 150}, {86, 56}) | Shape::Polygon({{108, 94}, {238, 142}, {108, 206}})) -
                          Shape::Rect({0, 186}, {256, 256});
    art.Add(fairing, PAINT_BLUE);
    art.Add(fairing & Shape::Rect({0, 0}, {256, 122}), Lighter(PAINT_BLUE, 0.3f));
    art.Add(Shape::Line({40, 160}, {216, 160}, 5), Ink::WHITE);
}

void DrawSteps(VehicleArt& art) {
    art.Add(Shape::Line({78, 34}, {64, 230}, 16), RUBBER);
    art.Add(Shape::Line({178, 34}, {192, 230}, 16), RUBBER);
    for (const float y : {88.0f, 160.0f}) {
        // The rails spread towards the bottom, so the lower tread is 7.2 pixels wider on both
        // sides: (160 - 88) * 0.1. The grip marks start and stop with the same offset, giving six
        // on the upper tread and seven on the lower.
        const float grow = (y - 88.0f) * 0.1f;
        const Shape tread = Shape::Rect({58 - grow, y}, {198 + grow, y + 28}, 6);
        art.Add(tread, Ink::CHROME);
        for (float x = 76 - grow; x < 184 + grow; x += 18)
            art.Add(Shape::Line({x, y + 14}, {x + 8, y + 14}, 4), CHROME_SHADE);
    }
}

void DrawAntenna(VehicleArt& art) {
    art.Add(Rounded({{90, 226}, {166, 226}, {150, 196}, {106, 196}}, 6), RUBBER);
    art.Add(Shape::Line({128, 200}, {128, 70}, 9), RUBBER);
    art.Add(Shape::Circle({128, 62}, 14), POLICE_RED, 2);
    // Arcs around 0 and 180 degrees send the waves right and left of the tip and leave the mast
    // below clear.
    for (const float r : {44.0f, 76.0f}) {
        art.Add(Shape::Polyline(Arc({128, 62}, {r, r}, -40, 40, 12), 9), Ink::ACCENT);
        art.Add(Shape::Polyline(Arc({128, 62}, {r, r}, 140, 220, 12), 9), Ink::ACCENT);
    }
}

void DrawCrashbars(VehicleArt& art) {
    // A hint of the engine the bars guard, inside the loop.
    art.Add(Shape::Rect({86, 92}, {158, 180}, 10), CHROME_SHADE);
    for (float y = 102; y < 176; y += 12) art.Add(Shape::Rect({86, y}, {158, y + 4}), Ink::HUB);
    // The loop is open on the left: at -100 and 100 degrees it ends near (101, 45) and (101, 227).
    // The mounting tabs are centred close to those points and are added afterwards to cover the
    // ends.
    Tube(art, Arc({118, 136}, {96, 92}, -100, 100, 28), 22, Ink::CHROME);
    for (const Vec2 tab : {Vec2{100, 44}, Vec2{100, 228}})
        art.Add(Shape::Rect(tab - Vec2(24, 10), tab + Vec2(8, 10), 4), RUBBER);
}

void DrawSaddlebags(VehicleArt& art) {
    const Shape bag = Shape::Rect({38, 78}, {218, 214}, 32);
    art.Add(bag, LEATHER);
    art.Add(bag & Shape::Rect({0, 180}, {256, 256}), Darker(LEATHER, 0.18f));
    const Shape flap = Rounded({{32, 64}, {224, 64}, {224, 132}, {128, 146}, {32, 132}}, 22);
    art.Add(flap, Darker(LEATHER, 0.25f), VehicleArt::LINE);
    for (const float x : {84.0f, 172.0f}) {
        art.Add(Shape::Rect({x - 11, 64}, {x + 11, 198}, 4), Lighter(LEATHER, 0.25f), 2);
        // Rim turns the rectangle into a 6-pixel frame, 3 pixels either side of its edge, so the
        // strap shows through the buckle.
        art.Add(Shape::Rect({x - 16, 130}, {x + 16, 154}, 4).Rim(6), Ink::CHROME);
    }
}

void DrawMudguards(VehicleArt& art) {
    const Vec2 c{128, 176};
    art.Wheel(c, 64);
    // A ring from radius 78 to 96, cut 10 pixels below the wheel's centre so that the guard
    // reaches a little past the half circle.
    const Shape arch = (Shape::Circle(c, 96) - Shape::Circle(c, 78)) & Shape::Rect({0, 0}, {256, c.y + 10});
    art.Add(arch, RUBBER);
    art.Add((Shape::Circle(c, 96) - Shape::Circle(c, 90)) & Shape::Rect({0, 0}, {256, c.y}), RUBBER_LIGHT);
    art.Add(Shape::Rect({c.x + 78, c.y - 6}, {c.x + 114, c.y + 10}, 4), RUBBER);
    for (const float a : {-150.0f, -90.0f, -30.0f}) {
        const float r = a * 3.14159265f / 180.0f;
        // Radius 87 is the middle of the guard's 78 to 96, and the negative angles lie above the
        // centre.
        art.Add(Shape::Circle(c + Vec2{std::cos(r), std::sin(r)} * 87.0f, 4), Ink::CHROME);
    }
}

void DrawDrums(VehicleArt& art) {
    const Shape drum = Shape::Rect({64, 52}, {192, 222}, 14);
    // The gradient runs exactly across the drum's width, light to dark, which makes the flat
    // rectangle read as a cylinder.
    art.Add(drum, Paint::Linear({64, 0}, Lighter(OLIVE, 0.25f), {192, 0}, Darker(OLIVE, 0.3f)));
    for (const float y : {104.0f, 170.0f}) art.Add(Shape::Rect({60, y - 6}, {196, y + 6}, 5), Darker(OLIVE, 0.3f), 2);
    // The lid's half width of 64 equals the drum's, so both meet at the sides; changing one needs
    // the other.
    art.Add(Shape::Ellipse({128, 54}, {64, 16}), Lighter(OLIVE, 0.35f), VehicleArt::LINE);
    art.Add(Shape::Circle({154, 52}, 7), Ink::CHROME, 2);
    art.Add(Shape::Rect({86, 70}, {96, 210}, 4), Lighter(OLIVE, 0.45f));
    art.Shadow(50, 206, 224);
}

struct Entry {
    const char* kind;
    const char* what;
    std::function<void(VehicleArt&)> draw;
};

} // namespace

std::vector<SetIcon> SetIcons::All() {
    // The order here is the order of the returned list. A new pictogram needs a draw function and
    // a row; the kind has to match the part folder's name.
    const Entry entries[] = {
        {"Mirrors", "wing mirror", DrawMirrors},
        {"FogLights", "round fog lamp with beams", DrawFogLights},
        {"SideSteps", "running board on two brackets", DrawSideSteps},
        {"Hubcaps", "chrome wheel cover", DrawHubcaps},
        {"Mudflaps", "rubber mud flap with a chrome plate", DrawMudflaps},
        {"Exhausts", "twin chrome tailpipes", DrawExhausts},
        {"BullBar", "black hoop guard", DrawBullBar},
        {"SpareWheel", "tyre with treads and rim", DrawSpareWheel},
        {"Spoiler", "red rear wing on two struts", DrawSpoiler},
        {"PushBar", "police push bar with red and blue lamps", DrawPushBar},
        {"SidePipes", "side exhaust with a perforated shield", DrawSidePipes},
        {"Spats", "blue wheel fairing", DrawSpats},
        {"Steps", "two-tread boarding ladder", DrawSteps},
        {"Antenna", "whip antenna with radio waves", DrawAntenna},
        {"Crashbars", "chrome engine guard loop", DrawCrashbars},
        {"Saddlebags", "leather saddlebag with two straps", DrawSaddlebags},
        {"Mudguards", "black fender over a wheel", DrawMudguards},
        {"Drums", "olive fuel drum", DrawDrums},
    };
    std::vector<SetIcon> out;
    for (const Entry& e : entries) {
        // A fresh VehicleArt per entry keeps one pictogram's parts out of the next. Fitting has to
        // wait until the parts are added and must come before rendering.
        VehicleArt art;
        e.draw(art);
        art.Fit(SET_AREA);
        Canvas canvas;
        art.Draw(canvas);
        // The canvas is local to this pass and not used again, so it is moved into the result to
        // spare a copy of the picture.
        out.push_back({e.kind, e.what, std::move(canvas)});
    }
    return out;
}

} // namespace Icons
