#include "tools/icons/ItemIcons.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/icons/Glyphs.h"
#include "tools/icons/VehicleArt.h"

namespace Icons {

namespace {

/// Where the vehicle pictograms are fitted: the whole picture less a margin, the same for every vehicle.
const Box VEHICLE_AREA{{10, 30}, {246, 226}};
/// Far enough to stand for "the whole picture" in clip boxes.
constexpr float FAR = 4096;

/// The part of `s` between two heights.
Shape Band(const Shape& s, float top, float bottom) { return s & Shape::Rect({-FAR, top}, {FAR, bottom}); }

/// A painted body: its colour, a lighter band where the light catches the shoulder and a darker one low down.
void Body(VehicleArt& art, const Shape& body, const Color& colour, float shineTop, float shineBottom, float shadeFrom) {
    // Both bands are cut from the body itself, so they follow its outline and stop at the wheel
    // arches. Heights are design pixels with y running down: the limousine passes 128, 140 and
    // 166, which lightens 128 to 140 and darkens everything below 166. Windows, seams and lamps
    // have to be added after this call, or the paint hides them.
    art.Add(body, colour);
    art.Add(Band(body, shineTop, shineBottom), Lighter(colour, 0.22f));
    art.Add(Band(body, shadeFrom, FAR), Darker(colour, 0.18f));
}

/// A window with a slanted gleam.
void Window(VehicleArt& art, const std::vector<Vec2>& points, const Color& glass = Ink::GLASS,
            const Color& shine = Ink::GLASS_SHINE) {
    const Shape pane = Rounded(points, 5);
    art.Add(pane, glass, VehicleArt::LINE);
    const Box b = pane.Bounds();
    // The gleam is a slanted strip 10 pixels wide that starts 35% along the top edge and moves
    // left by half the pane's height on its way down. With bounds 40 wide and 20 high starting at
    // x = 0, it covers 14 to 24 at the top and 4 to 14 at the bottom. Intersecting it with the
    // pane trims whatever leaves the glass.
    const float x = b.min.x + (b.max.x - b.min.x) * 0.35f;
    const float h = b.max.y - b.min.y;
    art.Add(
        pane & Shape::Polygon({{x, b.min.y}, {x + 10, b.min.y}, {x + 10 - h * 0.5f, b.max.y}, {x - h * 0.5f, b.max.y}}),
        shine);
}

void Seam(VehicleArt& art, Vec2 from, Vec2 to) { art.Add(Shape::Line(from, to, 2.5f), Ink::OUTLINE); }

// A bar 14 pixels wide and 4 high with `at` in its middle.
void Handle(VehicleArt& art, Vec2 at) { art.Add(Shape::Rect(at - Vec2(7, 2), at + Vec2(7, 2), 2), Ink::OUTLINE); }

// Cuts the round wheel arches out of a body. The radius should exceed that of the wheel drawn
// later: the saloons cut 31 for wheels of 25, which leaves a gap of 6 pixels around the tyre.
// Bands taken from the result keep the same openings.
Shape Cut(Shape body, const std::vector<Vec2>& wheels, float radius) {
    for (const Vec2& w : wheels) body = body - Shape::Circle(w, radius);
    return body;
}

// Takes the same centres as Cut, so that each wheel sits in the middle of its arch. With the
// centre at y = 181 and a radius of 25, the tyre touches the ground at 206.
void Wheels(VehicleArt& art, const std::vector<Vec2>& wheels, float radius) {
    for (const Vec2& w : wheels) art.Wheel(w, radius);
}

// Every vehicle is drawn facing right on a 256-pixel design frame, wheels on the ground at y = 206, and then fitted
// into the picture, so the numbers below are design pixels.

// ---- Saloons and the limousine --------------------------------------------------------------------------------------

/// The limousine: a three-box saloon cut at its middle pillar. Everything behind the cut stays put, everything in
/// front moves on by the stretch, and the gap gets more windows.
constexpr float LIMOUSINE_CUT = 131;
/// Pixels of stretch per per cent of length, before the limousine is scaled to fit.
constexpr float LIMOUSINE_STRETCH = 1.2f;
/// The longest length a vehicle offers, in per cent: every length icon shows a real length (50, 75 or 100).
constexpr int LONGEST_LENGTH = 100;
const Color LIMOUSINE_PAINT = Hex(0xF2F3F7);

void DrawLimousine(VehicleArt& art, float stretch) {
    const float k = stretch;
    // Maps an unstretched x to its stretched place: 64 stays 64, while 194 becomes 194 + k. Parts
    // in front of the cut have to go through it, or they stay behind when the body grows.
    const auto f = [&](float x) { return x > LIMOUSINE_CUT ? x + k : x; };
    const std::vector<Vec2> wheels = {{64, 181}, {f(194), 181}};
    // The second list gives one corner radius for each point, in the same order, here and in the
    // other bodies built this way. A point added to or removed from the outline needs the same
    // change in the radii.
    const Shape body = Cut(Rounded({{14, 184},
                                    {12, 152},
                                    {22, 136},
                                    {72, 128},
                                    {100, 99},
                                    {f(156), 97},
                                    {f(188), 124},
                                    {f(234), 131},
                                    {f(245), 146},
                                    {f(245), 184}},
                                   {6, 10, 10, 12, 20, 16, 12, 16, 8, 6}),
                           wheels, 31);
    Body(art, body, LIMOUSINE_PAINT, 128, 140, 166);
    Window(art, {{82, 126}, {104, 106}, {126, 105}, {126, 126}});
    // The stretch: one more window per forty pixels or so.
    const int panes = static_cast<int>(std::round(k / 42));
    // The stretch is shared out evenly, so the panes fill it whatever its length. At 60% k is 72,
    // which rounds to 2 panes with a pitch of 36; at 135% k is 162, giving 4 panes with a pitch of
    // 40.5. A stretch below 21 rounds to no pane, and the test then avoids a division by zero.
    const float pitch = panes > 0 ? k / static_cast<float>(panes) : 0;
    for (int i = 0; i < panes; ++i) {
        const float x0 = 132 + pitch * static_cast<float>(i);
        // Each pane is 6 pixels narrower than the pitch, which leaves a pillar before the next
        // one. The seam 3 pixels to the left of a pane runs down the middle of that pillar; for
        // the first pane the pillar is the gap after the fixed window, which ends at 126.
        Window(art, {{x0, 126}, {x0, 105}, {x0 + pitch - 6, 105}, {x0 + pitch - 6, 126}});
        Seam(art, {x0 - 3, 130}, {x0 - 3, 176});
    }
    Window(art, {{f(136), 126}, {f(136), 105}, {f(154), 105}, {f(178), 126}});
    Seam(art, {f(131), 130}, {f(131), 176});
    Seam(art, {f(180), 130}, {f(180), 168});
    Seam(art, {84, 130}, {84, 168});
    Handle(art, {112, 138});
    Handle(art, {f(158), 138});
    art.Add(Shape::Rect({f(232), 137}, {f(246), 148}, 4), Ink::HEADLIGHT, 2);
    art.Add(Shape::Rect({10, 139}, {20, 150}, 3), Ink::TAIL_LIGHT, 2);
    art.Add(Shape::Rect({f(238), 166}, {f(247), 180}, 3), Ink::TRIM);
    art.Add(Shape::Rect({10, 168}, {18, 180}, 3), Ink::TRIM);
    Wheels(art, wheels, 25);
    // The front end of the shadow moves with the stretch, so it keeps reaching just past the
    // bumper.
    art.Shadow(8, f(250), 206);
}

/// The stately saloon: upright pillars, a tall grille and a long bonnet.
void DrawStatelySaloon(VehicleArt& art, const Color& paint) {
    const std::vector<Vec2> wheels = {{62, 181}, {198, 181}};
    const Shape body = Cut(Rounded({{12, 186},
                                    {10, 150},
                                    {18, 132},
                                    {64, 127},
                                    {88, 95},
                                    {160, 93},
                                    {190, 123},
                                    {240, 127},
                                    {246, 137},
                                    {246, 186}},
                                   {6, 8, 10, 10, 14, 12, 10, 8, 4, 6}),
                           wheels, 31);
    Body(art, body, paint, 127, 138, 168);
    // The chrome strip is added before the seams, so the door gaps run across it.
    art.Add(Shape::Rect({14, 143}, {240, 147}), Ink::CHROME);
    Window(art, {{94, 123}, {98, 101}, {126, 100}, {126, 123}});
    Window(art, {{132, 123}, {132, 100}, {158, 100}, {180, 123}});
    Seam(art, {129, 127}, {129, 178});
    Seam(art, {184, 127}, {184, 170});
    Seam(art, {86, 127}, {86, 170});
    Handle(art, {112, 135});
    Handle(art, {164, 135});
    art.Add(Shape::Rect({237, 131}, {249, 170}, 3), Ink::CHROME, 2);
    // Five dark bars at 137, 144, 151, 158 and 165, each 2 pixels high. They are a pixel narrower
    // than the chrome plate on either side, so the plate has to be added first and remains visible
    // as a frame.
    for (float y = 137; y < 168; y += 7) art.Add(Shape::Rect({238, y}, {248, y + 2}), Ink::TRIM);
    art.Add(Shape::Rect({228, 131}, {238, 142}, 3), Ink::HEADLIGHT, 2);
    art.Add(Shape::Rect({8, 136}, {18, 148}, 3), Ink::TAIL_LIGHT, 2);
    Wheels(art, wheels, 25);
    art.Shadow(6, 252, 206);
}

/// The sporty saloon: a roof that falls away to a short tail, slim lamps.
void DrawSportSaloon(VehicleArt& art, const Color& paint) {
    const std::vector<Vec2> wheels = {{66, 181}, {196, 181}};
    const Shape body = Cut(Rounded({{14, 184},
                                    {12, 156},
                                    {22, 140},
                                    {68, 132},
                                    {108, 100},
                                    {152, 98},
                                    {190, 126},
                                    {236, 134},
                                    {246, 152},
                                    {246, 184}},
                                   {6, 8, 10, 14, 24, 18, 10, 18, 8, 6}),
                           wheels, 31);
    // The light band starts at 132, the height at which the tail deck meets the roof line and just
    // under the glass, whose lower edge is at 129. The roof and pillars therefore keep the plain
    // paint colour. The other saloons place their band in the same way.
    Body(art, body, paint, 132, 143, 168);
    Window(art, {{80, 129}, {108, 106}, {130, 104}, {130, 129}});
    Window(art, {{136, 129}, {136, 104}, {152, 104}, {180, 129}});
    Seam(art, {133, 133}, {133, 178});
    Seam(art, {184, 133}, {184, 170});
    Seam(art, {88, 133}, {88, 170});
    Handle(art, {116, 142});
    Handle(art, {164, 142});
    art.Add(Shape::Rect({224, 140}, {246, 146}, 3), Ink::HEADLIGHT, 2);
    art.Add(Shape::Rect({232, 158}, {247, 176}, 4), Ink::TRIM);
    art.Add(Shape::Rect({10, 144}, {26, 150}, 3), Ink::TAIL_LIGHT, 2);
    Wheels(art, wheels, 25);
    art.Shadow(8, 250, 206);
}

// Same build as the other saloons, in a fixed dark colour, with the white doors, the light bar on
// the roof and the badge added. The doors have to come after Body and before the windows and
// seams, which are drawn over them.
void DrawPolice(VehicleArt& art) {
    const Color dark = Hex(0x27324F);
    const std::vector<Vec2> wheels = {{64, 181}, {196, 181}};
    const Shape body = Cut(Rounded({{12, 184},
                                    {10, 152},
                                    {20, 136},
                                    {70, 129},
                                    {98, 100},
                                    {158, 98},
                                    {190, 125},
                                    {236, 131},
                                    {246, 144},
                                    {246, 184}},
                                   {6, 10, 10, 12, 16, 14, 10, 14, 6, 6}),
                           wheels, 31);
    Body(art, body, dark, 129, 139, 168);
    // White front and rear doors, the classic patrol livery.
    const Shape doors = body & Shape::Rect({84, 129}, {184, 176});
    // Because the doors are cut from the body, their lower corners follow the arches: at x = 84
    // the rear arch takes away everything below about y = 157. They also cover the body's own dark
    // band, so they get a grey one of their own from 164 down.
    art.Add(doors, Ink::WHITE);
    art.Add(Band(doors, 164, FAR), Hex(0xDDE2EA));
    art.Add(Shape::Rect({88, 86}, {156, 94}, 3), Ink::TRIM, 2);
    // The red and blue halves meet at x = 122, and both stand on the dark base, which was added
    // before them. The two small light bars that follow are the gleams on the lenses.
    art.Add(Shape::Rect({94, 74}, {122, 88}, 5), Hex(0xF0413A), 2);
    art.Add(Shape::Rect({122, 74}, {150, 88}, 5), Hex(0x3C7BF0), 2);
    art.Add(Shape::Rect({97, 77}, {108, 81}, 2), Lighter(Hex(0xF0413A), 0.55f));
    art.Add(Shape::Rect({125, 77}, {136, 81}, 2), Lighter(Hex(0x3C7BF0), 0.55f));
    Window(art, {{82, 125}, {104, 106}, {128, 105}, {128, 125}});
    Window(art, {{136, 125}, {136, 105}, {156, 105}, {180, 125}});
    Seam(art, {132, 129}, {132, 176});
    Seam(art, {84, 129}, {84, 170});
    Seam(art, {184, 129}, {184, 170});
    // A star badge on the front door.
    std::vector<Vec2> star;
    // Ten points at steps of 36 degrees (0.6283 radians), alternating between the tips at radius
    // 13 and the notches at 5.5. The first angle is -90 degrees, which points up because y runs
    // down, so the first tip lies at (158, 139). The number of points must stay even, or two
    // points of the same kind end up side by side.
    for (int i = 0; i < 10; ++i) {
        const float a = -1.5708f + static_cast<float>(i) * 0.6283f;
        const float r = i % 2 == 0 ? 13.0f : 5.5f;
        star.push_back(Vec2(158, 152) + Vec2(std::cos(a), std::sin(a)) * r);
    }
    art.Add(Shape::Polygon(star).Grown(0.5f), Ink::ACCENT, 2);
    art.Add(Shape::Rect({230, 136}, {246, 146}, 4), Ink::HEADLIGHT, 2);
    art.Add(Shape::Rect({240, 152}, {252, 180}, 4), Ink::TRIM);
    art.Add(Shape::Rect({8, 138}, {18, 150}, 3), Ink::TAIL_LIGHT, 2);
    Wheels(art, wheels, 25);
    art.Shadow(6, 252, 206);
}

// ---- Tall vehicles --------------------------------------------------------------------------------------------------

/// The big square SUV: upright tail, flat roof with rails, tall chrome grille.
void DrawBigSuv(VehicleArt& art) {
    const Color paint = Hex(0x363C50);
    const std::vector<Vec2> wheels = {{62, 177}, {196, 177}};
    // The rail and its two posts are added before the body. The posts end at y = 86, a few pixels
    // below the roof edge at 82 to 84, so the body hides their feet.
    art.Add(Shape::Rect({30, 72}, {150, 80}, 3), Ink::TRIM);
    for (float x : {40.0f, 140.0f}) art.Add(Shape::Rect({x - 4, 76}, {x + 4, 86}), Ink::TRIM);
    const Shape body =
        Cut(Rounded({{12, 186}, {10, 96}, {18, 84}, {160, 82}, {186, 117}, {238, 121}, {246, 133}, {246, 186}},
                    {6, 10, 10, 12, 8, 10, 5, 6}),
            wheels, 34);
    Body(art, body, paint, 121, 134, 166);
    Window(art, {{20, 117}, {20, 93}, {58, 92}, {58, 117}});
    Window(art, {{64, 117}, {64, 92}, {114, 92}, {114, 117}});
    Window(art, {{120, 117}, {120, 92}, {160, 92}, {178, 117}});
    Seam(art, {117, 121}, {117, 182});
    Seam(art, {61, 121}, {61, 138});
    Seam(art, {172, 121}, {172, 166});
    Handle(art, {100, 130});
    Handle(art, {156, 130});
    art.Add(Shape::Rect({237, 124}, {250, 166}, 3), Ink::CHROME, 2);
    // Four bars, at 130, 138, 146 and 154; the next would start at 162, which the strict
    // comparison leaves out.
    for (float y = 130; y < 162; y += 8) art.Add(Shape::Rect({239, y}, {248, y + 3}), Ink::TRIM);
    art.Add(Shape::Rect({226, 124}, {236, 146}, 3), Ink::HEADLIGHT, 2);
    art.Add(Shape::Rect({8, 100}, {16, 140}, 3), Ink::TAIL_LIGHT, 2);
    // The side step spans 92 to 166 and fits between the wheels, whose inner edges are at 90 and
    // 168. A larger wheel radius would make the tyres cover its ends, since they are drawn later.
    art.Add(Shape::Rect({92, 184}, {166, 191}, 3), Ink::CHROME, 2);
    Wheels(art, wheels, 28);
    art.Shadow(6, 252, 206);
}

/// The rounded crossover wagon: roof sloping down to the tail, wide lamps.
void DrawWagonSuv(VehicleArt& art) {
    const Color paint = Hex(0x5A6E94);
    const std::vector<Vec2> wheels = {{62, 179}, {194, 179}};
    const Shape body = Cut(
        Rounded({{14, 186}, {12, 140}, {22, 116}, {64, 91}, {152, 88}, {186, 119}, {236, 128}, {247, 146}, {247, 186}},
                {6, 10, 14, 26, 18, 10, 16, 8, 6}),
        wheels, 33);
    Body(art, body, paint, 124, 136, 166);
    Window(art, {{30, 120}, {60, 100}, {78, 98}, {78, 120}});
    Window(art, {{84, 120}, {84, 97}, {126, 96}, {126, 120}});
    Window(art, {{132, 120}, {132, 96}, {150, 96}, {176, 120}});
    // A chrome line between the glass, which ends at 120, and the door seams, which start at 127.
    // It is added after the paint because it lies on the light band.
    art.Add(Shape::Rect({28, 123}, {180, 126}), Ink::CHROME);
    Seam(art, {129, 127}, {129, 180});
    Seam(art, {81, 127}, {81, 150});
    Seam(art, {180, 127}, {180, 166});
    Handle(art, {112, 136});
    Handle(art, {162, 136});
    art.Add(Shape::Rect({222, 133}, {246, 142}, 4), Ink::HEADLIGHT, 2);
    art.Add(Shape::Rect({232, 152}, {248, 174}, 4), Ink::CHROME, 2);
    art.Add(Shape::Rect({10, 126}, {22, 138}, 3), Ink::TAIL_LIGHT, 2);
    Wheels(art, wheels, 26);
    art.Shadow(6, 252, 206);
}

/// The compact crossover: short, raised, dark cladding round the arches.
struct Crossover {
    // DrawColour fills these fields by position, so their order matters: moving one would silently
    // give its colour to another part. An empty initialiser gives the compact crossover of the
    // vehicle icon, dark cladding included.
    Color paint = Hex(0x19A7A8);
    Color glass = Ink::GLASS;
    Color shine = Ink::GLASS_SHINE;
    Color headlight = Ink::HEADLIGHT;
    Color tailLight = Ink::TAIL_LIGHT;
    bool cladding = true;
};

void DrawCrossover(VehicleArt& art, const Crossover& look) {
    const std::vector<Vec2> wheels = {{70, 180}, {188, 180}};
    const Shape shell =
        Rounded({{26, 186}, {24, 144}, {34, 114}, {78, 94}, {144, 92}, {180, 120}, {226, 130}, {238, 150}, {238, 186}},
                {6, 10, 16, 26, 18, 10, 16, 8, 6});
    // The uncut shell is kept next to the body because the cladding below is clipped against it.
    const Shape body = Cut(shell, wheels, 32);
    Body(art, body, look.paint, 124, 136, 166);
    if (look.cladding) {
        Shape cladding;
        for (const Vec2& w : wheels) cladding = cladding | (Shape::Circle(w, 38) - Shape::Circle(w, 32));
        // Each ring is 6 pixels wide, from the arch edge at 32 out to 38. Around a centre at y =
        // 180 it would hang down to 218, so the shell trims it at the sill and the ends. The strip
        // below 174 joins the rings along the sill and covers the lower part of the body's dark
        // band.
        art.Add((cladding & shell) | Band(body, 174, FAR), Ink::TRIM);
    }
    Window(art, {{42, 120}, {72, 100}, {104, 98}, {104, 120}}, look.glass, look.shine);
    Window(art, {{110, 120}, {110, 98}, {142, 98}, {170, 120}}, look.glass, look.shine);
    Seam(art, {107, 124}, {107, 174});
    Seam(art, {172, 124}, {172, 160});
    Handle(art, {90, 134});
    Handle(art, {150, 134});
    art.Add(Shape::Rect({216, 134}, {236, 142}, 4), look.headlight, 2);
    art.Add(Shape::Rect({22, 126}, {34, 136}, 3), look.tailLight, 2);
    Wheels(art, wheels, 25);
    art.Shadow(20, 244, 206);
}

/// The boxy off-roader: slit windows, flat bonnet, square arches, knobbly tyres and a roof rack.
void DrawOffRoader(VehicleArt& art) {
    const Color paint = Hex(0xE2B33D);
    const std::vector<Vec2> wheels = {{74, 175}, {198, 175}};
    art.Add(Shape::Rect({40, 76}, {150, 82}, 2), Ink::TRIM);
    for (float x : {48.0f, 96.0f, 142.0f}) art.Add(Shape::Rect({x - 4, 78}, {x + 4, 90}), Ink::TRIM);
    Shape body = Rounded({{26, 184}, {24, 98}, {30, 88}, {152, 86}, {166, 116}, {236, 119}, {244, 127}, {244, 184}},
                         {4, 6, 6, 6, 4, 6, 4, 4});
    // The cut reaches from 40 above the wheel centre to 60 below it, that is from y = 135 to 235,
    // far past the sill at 184. The rounded lower corners of the cutting shape thus fall outside
    // the body, and the arch keeps straight sides down to its open end.
    for (const Vec2& w : wheels) body = body - Shape::Rect(w - Vec2(38, 40), w + Vec2(38, 60), 14);
    Body(art, body, paint, 119, 130, 164);
    // The flares are what is left of a larger rounded box once the arch opening is removed: a rim
    // 6 pixels wide at the top and sides. The larger box ends at y = 205, and its lower corners
    // start to curve at 187, so clipping at 184 gives the rims straight feet level with the sill.
    // The inner box must match the one cut from the body above, or a gap or an overlap appears.
    Shape flares;
    for (const Vec2& w : wheels)
        flares = flares | (Shape::Rect(w - Vec2(44, 46), w + Vec2(44, 30), 18) -
                           Shape::Rect(w - Vec2(38, 40), w + Vec2(38, 60), 14));
    art.Add(flares & Shape::Rect({20, 120}, {246, 184}), Ink::TRIM);
    Window(art, {{32, 114}, {32, 96}, {70, 96}, {70, 114}});
    Window(art, {{76, 114}, {76, 96}, {112, 96}, {112, 114}});
    Window(art, {{118, 114}, {118, 96}, {150, 96}, {158, 114}});
    Seam(art, {115, 118}, {115, 172});
    Seam(art, {160, 118}, {160, 160});
    Handle(art, {100, 126});
    Handle(art, {146, 126});
    art.Add(Shape::Rect({234, 123}, {248, 156}, 3), Ink::TRIM, 2);
    for (float y = 128; y < 152; y += 6) art.Add(Shape::Rect({236, y}, {246, y + 2}), Ink::CHROME);
    art.Add(Shape::Circle({228, 132}, 6), Ink::HEADLIGHT, 2);
    art.Add(Shape::Rect({20, 100}, {28, 118}, 2), Ink::TAIL_LIGHT, 2);
    // The knobs are added before the wheel, which covers their inner halves. Fourteen circles of
    // radius 4 sit 29 pixels from the centre and so reach 33, standing 3 pixels proud of the tyre
    // at 30. Their centres are about 13 pixels apart, which leaves clear notches between them.
    for (const Vec2& w : wheels) {
        for (int i = 0; i < 14; ++i) {
            const float a = static_cast<float>(i) * 6.2832f / 14.0f;
            const Vec2 at = w + Vec2(std::cos(a), std::sin(a)) * 29.0f;
            art.Add(Shape::Circle(at, 4), Ink::TYRE);
        }
        art.Wheel(w, 30);
    }
    art.Shadow(8, 250, 206);
}

// ---- Roadster, aeroplane, motorbike and tank ------------------------------------------------------------------------

void DrawRoadster(VehicleArt& art) {
    const Color paint = Hex(0x2159C4);
    const std::vector<Vec2> wheels = {{66, 179}, {196, 179}};
    Shape shell = Rounded({{14, 182}, {12, 152}, {30, 136}, {110, 137}, {214, 139}, {240, 148}, {249, 166}, {247, 182}},
                          {6, 10, 16, 6, 16, 14, 8, 6});
    // The wings are circles of radius 42 centred 4 pixels above the wheels, so they rise to y =
    // 133, slightly over the deck. The clip at 182 stops them at the sill. They have to join the
    // shell before the arches are cut, or they would fill the openings again.
    for (const Vec2& w : wheels) shell = shell | (Shape::Circle(w - Vec2(0, 4), 42) & Shape::Rect({0, 0}, {256, 182}));
    const Shape body = Cut(shell, wheels, 31);
    // The headrest and the low screen, drawn first so the body overlaps their feet.
    art.Add(Rounded({{74, 140}, {80, 114}, {96, 112}, {102, 140}}, 6), Darker(paint, 0.25f));
    art.Add(Rounded({{118, 140}, {128, 110}, {134, 110}, {136, 140}}, 3), Ink::GLASS, 2);
    Body(art, body, paint, 136, 146, 168);
    // Twin racing stripes along the flank.
    art.Add(Band(body, 150, 156), Ink::WHITE);
    // Both stripes are cut from the finished body, so they break off at the wheel arches and
    // follow the nose and tail.
    art.Add(Band(body, 160, 166), Ink::WHITE);
    art.Add(Shape::Rect({104, 132}, {124, 138}, 3), Ink::OUTLINE);
    art.Add(Shape::Rect({96, 182}, {164, 190}, 4), Ink::CHROME, 2);
    art.Add(Shape::Circle({242, 150}, 6), Ink::HEADLIGHT, 2);
    art.Add(Shape::Rect({10, 144}, {18, 152}, 3), Ink::TAIL_LIGHT, 2);
    Wheels(art, wheels, 26);
    art.Shadow(8, 252, 206);
}

void DrawPlane(VehicleArt& art) {
    const Color paint = Hex(0xF3F5F8);
    const Color stripe = Hex(0xD93A34);
    // Landing gear first: the legs disappear into the body.
    art.Add(Shape::Line({140, 160}, {148, 190}, 6), Ink::TRIM);
    // Each leg ends near the centre of its wheel, and the wheel drawn afterwards covers that end.
    // The two wheels differ in size but stand on the same ground: 191 + 15 and 195 + 11 both give
    // 206.
    art.Add(Shape::Line({212, 158}, {214, 194}, 6), Ink::TRIM);
    art.Wheel({148, 191}, 15);
    art.Wheel({214, 195}, 11);
    art.Add(Rounded({{16, 72}, {36, 72}, {70, 120}, {26, 126}}, {6, 6, 4, 4}), paint);
    art.Add(Rounded({{16, 72}, {36, 72}, {48, 90}, {22, 92}}, {6, 6, 2, 2}), stripe);
    art.Add(Shape::Ellipse({44, 128}, {28, 5}), Darker(paint, 0.12f), 2);
    const Shape fuselage = Rounded({{18, 122},
                                    {106, 110},
                                    {122, 96},
                                    {168, 98},
                                    {196, 118},
                                    {222, 124},
                                    {232, 140},
                                    {222, 160},
                                    {134, 166},
                                    {20, 136}},
                                   {4, 8, 8, 10, 8, 10, 8, 12, 16, 4});
    Body(art, fuselage, paint, 104, 114, 150);
    // The stripe is drawn across the full width of the frame, sloping down towards the nose, and
    // only the intersection with the fuselage makes it follow the outline.
    art.Add(fuselage & Shape::Polygon({{0, 126}, {256, 138}, {256, 146}, {0, 133}}), stripe);
    Window(art, {{124, 106}, {146, 104}, {146, 126}, {122, 127}});
    Window(art, {{152, 104}, {168, 104}, {186, 120}, {152, 126}});
    Seam(art, {118, 128}, {118, 156});
    // The high wing over the cabin and its strut.
    art.Add(Shape::Line({120, 156}, {166, 98}, 5), Ink::CHROME, 2);
    // The wing comes after the windows and the strut, so it covers the top of the cabin and the
    // strut's upper end.
    art.Add(Rounded({{94, 96}, {104, 86}, {184, 86}, {192, 92}, {186, 98}, {98, 100}}, 4), Lighter(paint, 0.2f), 3);
    art.Add(Rounded({{104, 86}, {184, 86}, {192, 92}, {104, 91}}, 2), stripe);
    // The nose: spinner and a spinning propeller, a blur with two blades in it.
    art.Add(Rounded({{226, 124}, {248, 136}, {226, 150}}, 5), stripe, 2);
    // The faint ellipse is the blur of the whole propeller disc, from y = 75 to 199. The two
    // stronger ones are the blades: they stay within that height and nearly meet at the hub, at
    // 136 and 138. They come after the spinner and use Overlay because they are partly
    // transparent.
    art.Overlay(Shape::Ellipse({247, 137}, {6, 62}), Ink::TRIM, 0.25f);
    art.Overlay(Shape::Ellipse({247, 108}, {3.5f, 28}), Ink::TRIM, 0.85f);
    art.Overlay(Shape::Ellipse({247, 166}, {3.5f, 28}), Ink::TRIM, 0.85f);
    art.Shadow(30, 236, 206);
}

void DrawChopper(VehicleArt& art) {
    const Color paint = Hex(0xE0552B);
    // The hubs are named because the frame, the fork, the wheels and the fender all refer to them;
    // moving a wheel here takes those parts along. The pipes, engine and seat have fixed
    // coordinates and stay where they are. Both axles are set for their wheel size, 36 at the rear
    // and 26 at the front.
    const Vec2 rear{62, 168};
    const Vec2 front{214, 180};
    // Frame and fork.
    art.Add(Shape::Polyline({rear, {104, 140}, {176, 102}}, 8), Ink::TRIM);
    art.Add(Shape::Polyline({{172, 108}, {136, 178}, rear}, 8), Ink::TRIM);
    art.Add(Shape::Line({176, 96}, front, 8), Ink::CHROME, 2);
    // Ape-hanger bars.
    art.Add(Shape::Polyline({{176, 98}, {170, 60}, {148, 56}}, 6), Ink::CHROME, 2);
    art.Add(Shape::Rect({140, 51}, {154, 61}, 4), Ink::TRIM);
    // Sissy bar behind the seat.
    art.Add(Shape::Line({76, 138}, {62, 88}, 6), Ink::CHROME, 2);
    art.Add(Shape::Rect({54, 80}, {70, 104}, 5), Hex(0x3A2A24));
    art.Wheel(rear, 36);
    art.Wheel(front, 26);
    // Rear fender over the top of the big wheel.
    art.Add((Shape::Circle(rear, 46) - Shape::Circle(rear, 39)) & Shape::Rect({10, 100}, {110, 160}), paint, 2);
    // The V-twin and its pipes.
    art.Add(Shape::Polyline({{138, 166}, {116, 188}, {46, 186}}, 8), Ink::CHROME, 2);
    art.Add(Shape::Polyline({{148, 170}, {130, 196}, {52, 196}}, 8), Ink::CHROME, 2);
    // The two cylinders are upright boxes tilted by the same angle in opposite directions, each
    // about a point near its foot. The cooling fins below repeat the angle and the pivot of their
    // cylinder, which keeps them square to it; a change to one has to be made in both places.
    art.Add(Shape::Rect({120, 128}, {136, 162}, 4).Rotated(-24, {128, 160}), Ink::CHROME, 2);
    art.Add(Shape::Rect({138, 128}, {154, 162}, 4).Rotated(24, {146, 160}), Ink::CHROME, 2);
    for (float y = 134; y < 158; y += 6) {
        art.Add(Shape::Rect({120, y}, {136, y + 2}).Rotated(-24, {128, 160}), Ink::HUB);
        art.Add(Shape::Rect({138, y}, {154, y + 2}).Rotated(24, {146, 160}), Ink::HUB);
    }
    // The crankcase comes last because both pivots lie within its radius of 13, so it hides the
    // place where the cylinders meet.
    art.Add(Shape::Circle({138, 168}, 13), Ink::HUB, 2);
    // Seat and tank.
    art.Add(Rounded({{72, 130}, {120, 122}, {124, 132}, {96, 144}, {74, 142}}, 7), Hex(0x3A2A24), 2);
    const Shape tank = Shape::Ellipse({146, 114}, {32, 15}).Rotated(-16, {146, 114});
    // The ellipse is already rotated here, but the bands inside Body are cut at fixed heights, so
    // the light and the shade stay level while the tank slopes.
    Body(art, tank, paint, 98, 108, 122);
    art.Add(tank & Shape::Polygon({{120, 122}, {160, 104}, {172, 104}, {128, 126}}), Ink::ACCENT);
    art.Add(Shape::Circle({192, 110}, 10), Ink::CHROME, 2);
    art.Add(Shape::Circle({194, 110}, 6), Ink::HEADLIGHT);
    art.Shadow(20, 246, 206);
}

void DrawTank(VehicleArt& art) {
    const Color paint = Hex(0x6E7C3B);
    // The long gun first, so the mantlet covers its root.
    art.Add(Shape::Rect({160, 110}, {256, 118}, 3), Darker(paint, 0.12f), 2);
    art.Add(Shape::Rect({202, 107}, {218, 121}, 4), Darker(paint, 0.12f), 2);
    art.Add(Shape::Line({88, 86}, {118, 80}, 3), Ink::TRIM);
    art.Add(Shape::Rect({80, 86}, {104, 100}, 4), Darker(paint, 0.08f), 2);
    const Shape turret = Rounded({{46, 136}, {50, 110}, {64, 98}, {134, 96}, {164, 110}, {166, 136}}, 6);
    Body(art, turret, paint, 96, 104, 126);
    art.Add(Shape::Rect({158, 104}, {172, 126}, 4), Darker(paint, 0.1f), 2);
    art.Add(Shape::Rect({24, 114}, {48, 132}, 4), Darker(paint, 0.25f), 2);
    // Track, wheels and side skirt.
    art.Add(Shape::Rect({16, 164}, {196, 206}, 20), Ink::TYRE);
    // Six road wheels at 42, 66, 90, 114, 138 and 162, inside the dark track shape added just
    // before. The two wheels after them sit higher, near the ends, where the track curves upwards.
    for (float x = 42; x <= 162; x += 24) art.Wheel({x, 191}, 10.5f);
    art.Wheel({28, 186}, 11);
    art.Wheel({184, 184}, 10);
    const Shape hull = Rounded({{16, 168}, {14, 150}, {22, 134}, {184, 134}, {210, 152}, {198, 168}}, 6);
    // The hull and then the skirt are added after the running gear, so they cover the upper edge
    // of the track. The lower parts of the wheels stay in view.
    Body(art, hull, paint, 134, 141, 160);
    const Shape skirt = Rounded({{18, 150}, {198, 150}, {206, 164}, {22, 174}}, 4);
    art.Add(skirt, Darker(paint, 0.18f), 2);
    // Four seams divide the skirt into plates, at 56, 92, 128 and 164.
    for (float x = 56; x < 200; x += 36) Seam(art, {x, 153}, {x, 171});
    art.Shadow(10, 214, 206);
}

// ---- Paint colours and stretch lengths ------------------------------------------------------------------------------

/// The paint drop, its tip up: a circle with a cone on top.
Shape Drop(Vec2 centre, float radius, float height) {
    // The cone's sides touch the circle as tangents, so the outline has no kink where they meet.
    // The angle is measured at the centre between the tip and the touching point: for radius 38
    // and height 84 it is about 63 degrees, which puts those points about 34 pixels to either side
    // and 17 above the centre. The height must be greater than the radius, since acos has no
    // result for a ratio above 1.
    const float angle = std::acos(radius / height);
    const Vec2 tip = centre - Vec2(0, height);
    const Vec2 left = centre + Vec2(-std::sin(angle), -std::cos(angle)) * radius;
    const Vec2 right = centre + Vec2(std::sin(angle), -std::cos(angle)) * radius;
    return Shape::Circle(centre, radius) | Shape::Polygon({tip, right, centre, left});
}

/// A small car in the colour with a drop of the same paint over it. Glass and lamps are grey, so that the white
/// icon, which the colour buttons tint, still looks right in any colour.
Canvas DrawColour(const Color& colour) {
    Canvas canvas;
    VehicleArt painted;
    // The last value switches the cladding off, so the paint colour runs down to the sill.
    DrawCrossover(painted, {colour, Hex(0xC9CFD6), Hex(0xF1F3F5), Hex(0xF4F4F4), Hex(0x9A9A9A), false});
    // The car is reduced to 0.82. The design point is the middle of its shadow, which spans 20 to
    // 244, at ground height; it is set left of the picture's centre and low down, which leaves the
    // upper right for the drop.
    painted.Place(0.82f, {132, 206}, {114, 230});
    painted.Draw(canvas);

    const Shape drop = Drop({188, 98}, 38, 84);
    // The grown drop goes down first, and only its rim remains visible as an outline once the
    // coloured drop is painted over it.
    canvas.Fill(drop.Grown(VehicleArt::OUTLINE), Ink::OUTLINE);
    canvas.Fill(drop, colour);
    // Removing a copy moved up and to the left leaves a crescent along the lower right edge, which
    // becomes the shaded side. The two light spots go on the opposite side.
    canvas.Fill(drop - drop.Moved({-9, -9}), Darker(colour, 0.2f));
    canvas.Fill(Shape::Ellipse({172, 88}, {8, 14}).Rotated(20, {172, 88}), Lighter(colour, 0.75f), 0.9f);
    canvas.Fill(Shape::Circle({168, 110}, 4.5f), Lighter(colour, 0.75f), 0.9f);
    return canvas;
}

/// The stretched limousine over its length in per cent. The body grows with the percentage, on one scale for
/// every length icon, so the icons side by side show which is longer. The number sits in the lower part of the
/// picture: the selector's lock and video badges take the top corners of a card, and must never hide it.
Canvas DrawLength(int percent) {
    Canvas canvas;
    VehicleArt art;
    const float stretch = LIMOUSINE_STRETCH * static_cast<float>(percent);
    DrawLimousine(art, stretch);
    // The saloon spans 8 … 250 before stretching; the longest limousine just fits across the picture.
    constexpr float SCALE = 240.0f / (242.0f + LIMOUSINE_STRETCH * static_cast<float>(LONGEST_LENGTH));
    art.Place(SCALE, {(8.0f + 250.0f + stretch) * 0.5f, 206}, {128, 146});
    art.Draw(canvas);

    const std::string text = std::to_string(percent) + "%";
    const Shape digits = Glyphs::Text(text, {128, 196}, 54, 14);
    canvas.Fill(digits.Grown(7).Moved({0, 4}), Ink::OUTLINE, 0.3f);
    canvas.Fill(digits.Grown(6), Ink::OUTLINE);
    canvas.Fill(digits, Ink::ACCENT);
    return canvas;
}

// Shared frame for the vehicle icons: `draw` only adds shapes in design pixels, and the art is
// fitted once it is complete, then painted. Functions that need more than the art, such as a paint
// colour, are wrapped in a lambda by the table.
Canvas DrawVehicle(const std::function<void(VehicleArt&)>& draw) {
    Canvas canvas;
    VehicleArt art;
    draw(art);
    art.Fit(VEHICLE_AREA);
    art.Draw(canvas);
    return canvas;
}

// One row of the icon table. Its position is the icon number, so the row itself does not store
// one.
struct Entry {
    /// The icon's name in the game's numbering.
    const char* name;
    /// What the picture shows.
    const char* look;
    // Called anew for each request; the picture is not kept.
    std::function<Canvas()> draw;
};

Canvas Colour(std::uint32_t rgb) { return DrawColour(Hex(rgb)); }

/// By icon number. The three sets of length icons (the vehicles' selectors use one set each) show the lengths
/// the player gets, 50, 75 and 100 %, whatever their names in the numbering say. The paint swatches use the game's
/// palette values where it has them (black, white, gray, and dark blue as its blue paint).
const std::vector<Entry>& Table() {
    static const std::vector<Entry> table = {
        {"Color_Black", "black paint", [] { return Colour(0x0D0D0D); }},
        {"Color_White", "white paint", [] { return Colour(0xFFFFFF); }},
        {"Color_Red", "red paint", [] { return Colour(0xDB1A1F); }},
        {"Color_Blue", "blue paint", [] { return Colour(0x1F61DB); }},
        {"Length_60", "limousine, 50%", [] { return DrawLength(50); }},
        {"Length_90", "limousine, 75%", [] { return DrawLength(75); }},
        {"Length_120", "limousine, 100%", [] { return DrawLength(100); }},
        {"Car_Lincoln_MKT", "rounded crossover wagon", [] { return DrawVehicle(DrawWagonSuv); }},
        {"Car_Cadillac_Escalade", "big square SUV", [] { return DrawVehicle(DrawBigSuv); }},
        {"Car_Aurus", "stately saloon",
         [] { return DrawVehicle([](VehicleArt& a) { DrawStatelySaloon(a, Hex(0x7B1E2E)); }); }},
        {"Color_Gray", "gray paint", [] { return Colour(0x737373); }},
        {"Color_Dark_Red", "dark red paint", [] { return Colour(0x80080F); }},
        {"Color_Dark_Blue", "dark blue paint", [] { return Colour(0x001A4D); }},
        {"Car_Mercedes_GLA", "compact crossover",
         [] { return DrawVehicle([](VehicleArt& a) { DrawCrossover(a, {}); }); }},
        {"Car_Hummer_H3", "boxy off-roader", [] { return DrawVehicle(DrawOffRoader); }},
        {"Car_Audi", "sporty saloon",
         [] { return DrawVehicle([](VehicleArt& a) { DrawSportSaloon(a, Hex(0xC3CAD5)); }); }},
        {"Length_50", "limousine, 50%", [] { return DrawLength(50); }},
        {"Length_75", "limousine, 75%", [] { return DrawLength(75); }},
        {"Length_100", "limousine, 100%", [] { return DrawLength(100); }},
        {"Length_70", "limousine, 50%", [] { return DrawLength(50); }},
        {"Length_105", "limousine, 75%", [] { return DrawLength(75); }},
        {"Length_135", "limousine, 100%", [] { return DrawLength(100); }},
        {"Car_Shelby_Cobra", "striped roadster", [] { return DrawVehicle(DrawRoadster); }},
        {"Car_Plane_Cessna", "high-wing aeroplane", [] { return DrawVehicle(DrawPlane); }},
        {"Car_Bike_Choper", "chopper motorbike", [] { return DrawVehicle(DrawChopper); }},
        {"Car_Abrams_M1", "tank", [] { return DrawVehicle(DrawTank); }},
        {"Car_Police_Buick", "police car", [] { return DrawVehicle(DrawPolice); }},
    };
    return table;
}

} // namespace

Canvas ItemIcons::Draw(int number) {
    // An unknown number gives a blank canvas of the default size. The test has to come before the
    // lookup, because the vector's index operator does not check its range; for the same reason
    // the table must hold at least COUNT rows.
    if (number < 0 || number >= COUNT) return Canvas();
    return Table()[static_cast<std::size_t>(number)].draw();
}

std::string ItemIcons::Describe(int number) {
    // Same range as Draw, with an empty string for an unknown number. Number 4 gives "Length_60:
    // limousine, 60%".
    if (number < 0 || number >= COUNT) return {};
    const Entry& e = Table()[static_cast<std::size_t>(number)];
    return std::string(e.name) + ": " + e.look;
}

} // namespace Icons
