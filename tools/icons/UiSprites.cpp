#include "tools/icons/UiSprites.h"

#include <cmath>
#include <numbers>

#include "tools/icons/Paint.h"
#include "tools/icons/Shape.h"

namespace Icons {

namespace {

const Color WHITE{1, 1, 1, 1};

/// A white rounded plate of `w` × `h` pixels; the margin keeps the anti-aliased edge inside the picture.
Canvas Plate(int w, int h, float radius) {
    Canvas c(w, h);
    c.Fill(Shape::Rect({2, 2}, {static_cast<float>(w) - 2, static_cast<float>(h) - 2}, radius), WHITE);
    return c;
}

Canvas Circle() {
    Canvas c;
    c.Fill(Shape::Circle({128, 128}, 124), WHITE);
    return c;
}

Canvas Ring() {
    Canvas c;
    c.Fill(Shape::Circle({128, 128}, 110).Rim(20), WHITE);
    return c;
}

std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = (-90.0f + 36.0f * static_cast<float>(i)) * std::numbers::pi_v<float> / 180.0f;
        points.push_back(centre + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return points;
}

Canvas Star() {
    Canvas c;
    c.Fill(Rounded(StarPoints({128, 136}, 122, 52), 10), WHITE);
    return c;
}

/// A star not earned: the star's outline round a faint well, so the three places read even when empty.
Canvas StarOutline() {
    Canvas c;
    const Shape star = Rounded(StarPoints({128, 136}, 122, 52), 10);
    c.Fill(star, WHITE, 0.22f);
    c.Fill(star.Rim(14), WHITE);
    return c;
}

Canvas Coin() {
    // In its own colours: a tinted white coin would not read as gold on every plate.
    Canvas c;
    const Color gold = Hex(0xF7C948), rim = Hex(0xC9931E), shine = Hex(0xFFE48A);
    c.Fill(Shape::Circle({128, 128}, 122), rim);
    c.Fill(Shape::Circle({128, 128}, 100), gold);
    c.Fill(Shape::Circle({128, 128}, 84).Rim(8), rim);
    // A plain bar stands in for the currency sign: no font goes into a picture.
    c.Fill(Shape::Rect({116, 74}, {140, 182}, 10), rim);
    c.Fill(Shape::Ellipse({96, 86}, {18, 10}).Rotated(-35, {96, 86}), shine, 0.9f);
    return c;
}

// The signs as shapes on a 256 picture, so that a badge can put the same sign on its disk.
Shape CheckSign() { return Shape::Polyline({{48, 134}, {104, 190}, {210, 72}}, 38); }

Shape CartSign() {
    return Shape::Union({Shape::Polyline({{18, 48}, {58, 48}, {86, 170}, {206, 170}}, 20),
                         Rounded({{66, 76}, {236, 76}, {214, 146}, {82, 146}}, 12), Shape::Circle({102, 210}, 22),
                         Shape::Circle({192, 210}, 22)});
}

Shape VideoSign() {
    const Shape body =
        Shape::Rect({22, 62}, {176, 194}, 28) | Rounded({{184, 108}, {238, 70}, {238, 186}, {184, 148}}, 10);
    return body - Rounded({{78, 96}, {78, 160}, {130, 128}}, 6);
}

Shape CrossSign() { return Shape::Line({62, 62}, {194, 194}, 40) | Shape::Line({194, 62}, {62, 194}, 40); }

Shape BangSign() { return Rounded({{104, 28}, {152, 28}, {142, 166}, {114, 166}}, 12) | Shape::Circle({128, 208}, 24); }

Canvas Sign(const Shape& sign) {
    Canvas c;
    c.Fill(sign, WHITE);
    return c;
}

/// A disk in `colour` with a white rim and `sign` shrunk into it: one picture, so a fade of the badge fades all.
Canvas Badge(const Color& colour, const Shape& sign) {
    Canvas c;
    c.Fill(Shape::Circle({128, 128}, 124), WHITE);
    c.Fill(Shape::Circle({128, 128}, 110), colour);
    c.Fill(sign.Scaled(0.58f, {128, 128}), WHITE);
    return c;
}

Canvas Lock() {
    Canvas c;
    c.Fill(Shape::Rect({46, 112}, {210, 236}, 26), WHITE);
    // The shackle: a thick arch over the body.
    c.Fill(Shape::Polyline(Arc({128, 112}, {52, 64}, 180, 360, 24), 26), WHITE);
    c.Fill(Shape::Circle({128, 164}, 18), Color{0, 0, 0, 0.55f});
    c.Fill(Shape::Rect({120, 166}, {136, 204}, 6), Color{0, 0, 0, 0.55f});
    return c;
}

Canvas Hand() {
    Canvas c;
    const Shape finger = Shape::Rect({100, 20}, {148, 150}, 24);
    const Shape palm = Shape::Rect({70, 118}, {210, 240}, 44);
    const Shape knuckles = Shape::Rect({148, 104}, {184, 160}, 18) | Shape::Rect({178, 114}, {212, 166}, 17);
    const Shape thumb = Shape::Line({84, 170}, {40, 128}, 40);
    const Shape hand = Shape::Union({finger, palm, knuckles, thumb});
    c.Fill(hand.Grown(8), Hex(0x1F2130));
    c.Fill(hand, WHITE);
    return c;
}

Canvas Arrow(bool right) {
    Canvas c;
    std::vector<Vec2> points{{24, 100}, {140, 100}, {140, 40}, {236, 128}, {140, 216}, {140, 156}, {24, 156}};
    if (!right)
        for (Vec2& p : points) p.x = 256 - p.x;
    c.Fill(Rounded(points, 10), WHITE);
    return c;
}

/// The spray meter's marks, small as the meter draws them: a grey disc with a dark well while the coverage is
/// short, a green disc with a white tick once it is reached.
Canvas SprayCheck(bool reached) {
    Canvas c(64, 64);
    const Shape disc = Shape::Circle({32, 32}, 30);
    if (reached) {
        c.Fill(disc, Hex(0x46BE5C));
        c.Fill(Shape::Polyline({{17.5f, 33.5f}, {27.75f, 45.25f}, {48.5f, 22.5f}}, 9), WHITE);
    } else {
        const Shape well = Shape::Circle({32, 32}, 25);
        c.Fill(disc - well, Hex(0x9698A0));
        c.Fill(well, Hex(0x3C3E48, 200.0f / 255.0f));
    }
    return c;
}

Canvas Retry() {
    Canvas c;
    c.Fill(Shape::Polyline(Arc({128, 136}, {84, 84}, -40, 250, 40), 32), WHITE);
    // The head at the open end, pointing along the arc.
    c.Fill(Rounded({{150, 14}, {224, 54}, {150, 106}}, 8).Rotated(8, {190, 60}), WHITE);
    return c;
}

/// A garage-rank emblem: a shield in the rank's own colours with one star per rank, so the rank reads by its
/// stars as well as its colour. Rank 0 is a plain grey shield with an empty star well: no rank yet.
struct RankLook {
    Color rim;
    Color field;
    Color shine;
    Color star;
};

Shape ShieldShape() { return Rounded({{128, 10}, {228, 40}, {220, 148}, {128, 246}, {36, 148}, {28, 40}}, 18); }

Canvas RankEmblem(int rank, const RankLook& look) {
    Canvas c;
    const Shape shield = ShieldShape();
    c.Fill(shield, look.rim);
    const Shape field = shield.Grown(-16);
    c.Fill(field, look.field);
    // The light catches the left half.
    c.Fill(field & Shape::Rect({0, 0}, {128, 256}), look.shine, 0.35f);
    if (rank == 0) {
        c.Fill(Rounded(StarPoints({128, 122}, 62, 27), 6).Rim(10), look.star);
        return c;
    }
    // One star per rank: one big, two side by side, or a row of three under an arch.
    static const std::vector<std::vector<Vec2>> places = {
        {{128, 118}}, {{96, 118}, {160, 118}}, {{80, 132}, {128, 96}, {176, 132}}};
    const float outer = rank == 1 ? 62.0f : (rank == 2 ? 40.0f : 34.0f);
    for (const Vec2& at : places[static_cast<std::size_t>(rank - 1)]) {
        const Shape star = Rounded(StarPoints(at, outer, outer * 0.43f), 4);
        c.Fill(star.Grown(5), look.rim);
        c.Fill(star, look.star);
    }
    return c;
}

} // namespace

std::vector<UiSprite> UiSprites::All() {
    std::vector<UiSprite> out;
    auto add = [&](const char* name, const char* what, Canvas picture) {
        out.push_back({std::string("Texture/UI/") + name, what, std::move(picture)});
    };
    add("plate_1x1", "square rounded plate", Plate(256, 256, 56));
    add("plate_2x1", "rounded plate, twice as wide as high", Plate(384, 192, 52));
    add("plate_3x1", "rounded plate, three times as wide as high", Plate(480, 160, 50));
    add("plate_4x1", "rounded plate, four times as wide as high", Plate(512, 128, 46));
    add("circle", "disc", Circle());
    add("ring", "ring", Ring());
    add("star", "five-pointed star", Star());
    add("star_outline", "outline of a five-pointed star round a faint well", StarOutline());
    add("coin", "gold coin", Coin());
    add("check", "check mark", Sign(CheckSign()));
    add("lock", "padlock", Lock());
    add("video", "video camera", Sign(VideoSign()));
    add("cart", "shopping cart", Sign(CartSign()));
    add("bang", "exclamation mark", Sign(BangSign()));
    add("badge_video", "video badge: blue disk, white camera", Badge(Hex(0x3A86EE), VideoSign()));
    add("badge_store", "store badge: orange disk, white cart", Badge(Hex(0xF99E29), CartSign()));
    add("badge_bang", "attention badge: red disk, white exclamation mark", Badge(Hex(0xE84840), BangSign()));
    add("badge_on", "switch badge on: green disk, white check mark", Badge(Hex(0x45BF5C), CheckSign()));
    add("badge_off", "switch badge off: grey disk, white cross", Badge(Hex(0x8C919E), CrossSign()));
    add("hand", "pointing hand", Hand());
    add("arrow_right", "arrow to the right", Arrow(true));
    add("arrow_left", "arrow to the left", Arrow(false));
    add("retry", "circular retry arrow", Retry());
    // The garage ranks, in their own colours: a tint would make every rank look alike.
    add("rank_None", "garage rank none: grey shield, empty star",
        RankEmblem(0, {Hex(0x5B606B), Hex(0x9CA1AB), WHITE, Hex(0x5B606B)}));
    add("rank_Gold", "garage rank gold: gold shield, one white star",
        RankEmblem(1, {Hex(0x9A6A0C), Hex(0xF5C542), WHITE, WHITE}));
    add("rank_Black", "garage rank black: black shield, gold rim, two gold stars",
        RankEmblem(2, {Hex(0xE8B93A), Hex(0x1B1C22), Hex(0x50535E), Hex(0xF5C542)}));
    add("rank_Titanium", "garage rank titanium: silver shield, three dark stars",
        RankEmblem(3, {Hex(0x59606C), Hex(0xD3D8E0), WHITE, Hex(0x2B3040)}));
    out.push_back({"Texture/Paint/check_off", "spray meter mark: coverage short", SprayCheck(false)});
    out.push_back({"Texture/Paint/check_on", "spray meter mark: coverage reached", SprayCheck(true)});
    return out;
}

} // namespace Icons
