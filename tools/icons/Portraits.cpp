/*
 * Invents a fixed cast of buyers from a seeded random source and paints each one as a layered
 * cartoon portrait. Buyers deals skin tones, hair styles and hats from shuffled decks, then
 * redraws the remaining features until the newcomer differs enough from those before. Draw turns
 * one Buyer into face measurements and calls the part painters from back to front, all through a
 * Painter that clips to the card. That order is what hides the joins, so a part moved in Draw
 * shows edges that others now cover.
 */
#include "tools/icons/Portraits.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/icons/SeededRandom.h"

namespace Icons {

namespace {

// The whole cast follows from this number and from the order of the random draws. Changing it, or
// adding, removing or reordering a draw in the code below, gives other people in the pictures.
constexpr std::uint64_t SEED = 0x5E11CA25u;
// Stands in for infinity in half-planes and strips; it only has to lie well beyond the card, which
// ends at 252.
constexpr float FAR = 4096;

// Runs from the lightest tone to the darkest, and code below relies on that order: hair colours,
// freckles, blush and the tone bands in Differences compare the index.
const std::array<Color, 8> SKIN = {Hex(0xFFE1CD), Hex(0xF7CBA8), Hex(0xECB48B), Hex(0xD79A6B),
                                   Hex(0xBC7E51), Hex(0x9A6240), Hex(0x78492E), Hex(0x56341F)};
// Natural colours first; the last three are dyed.
const std::array<Color, 12> HAIR = {Hex(0x231F20), Hex(0x3D2619), Hex(0x6B4226), Hex(0x933A1F),
                                    Hex(0xD2732E), Hex(0xE7C15F), Hex(0xF2E4BC), Hex(0x9EA1A8),
                                    Hex(0xE6E7EC), Hex(0x3E72D8), Hex(0xE2699E), Hex(0x7D4FC9)};
// The values index HAIR, so the two lists must stay in step. BLUE has to remain the first of the
// dyed colours, because Beards and Buyers recognise dye by `>= BLUE`.
enum HairColour { BLACK, DARK_BROWN, BROWN, AUBURN, GINGER, BLONDE, PLATINUM, GREY, WHITE, BLUE, PINK, PURPLE };
// Shared by shirts and hats; ties and the bands on ponytails and braids take their colour from
// here too, through `hatColour`.
const std::array<Color, 12> CLOTH = {Hex(0xE8473C), Hex(0xF28C28), Hex(0xF5C431), Hex(0x4CB861),
                                     Hex(0x2A9D8F), Hex(0x3C7BF0), Hex(0x27406B), Hex(0x8256D0),
                                     Hex(0xE26AA0), Hex(0xF2F2F2), Hex(0x5B5F6B), Hex(0xA0522D)};
const std::array<Color, 8> CARD = {Hex(0xFDE2D6), Hex(0xDCEFFD), Hex(0xE3F5DF), Hex(0xFFF1C4),
                                   Hex(0xEADFFC), Hex(0xFCDDE8), Hex(0xD6F2EF), Hex(0xEFE5D8)};
const Color LINE = Hex(0x2B2230);
const Color MOUTH = Hex(0x6B2230);
const Color BLUSH = Hex(0xFF6F82);
const Color WHITE_INK = Hex(0xFFFFFF);
constexpr float LINE_WIDTH = 4;

// Besides the hair itself, this decides other features in DrawFeatures: these styles rule out a
// beard, allow lashes and raise the chance of earrings from 8% to 50%.
bool LongHaired(HairStyle s) {
    return s == HairStyle::Long || s == HairStyle::Bob || s == HairStyle::Bun || s == HairStyle::Ponytail ||
           s == HairStyle::Braids;
}

/// Hats would hide these styles' best part.
bool TakesHat(HairStyle s) {
    return s != HairStyle::Afro && s != HairStyle::Bun && s != HairStyle::Quiff && s != HairStyle::Spiky &&
           s != HairStyle::Braids;
}

bool Grey(int colour) { return colour == GREY || colour == WHITE; }

template <class Deck>
void Shuffle(Deck& deck, SeededRandom& random) {
    // A Fisher-Yates shuffle from the back: position i - 1 swaps with one at or before it,
    // possibly itself. Decks of one or no entry are left alone and use up no random number.
    for (std::size_t i = deck.size(); i > 1; --i)
        std::swap(deck[i - 1], deck[static_cast<std::size_t>(random.Below(static_cast<int>(i)))]);
}

// Picks a value with a chance proportional to its weight. With weights 3, 2, 2 a roll of 4 passes
// the first entry, leaving 1, which is below 2, so the second wins. An entry of weight 0 is never
// chosen by the roll, and at least one weight must be positive.
template <class T>
T Pick(SeededRandom& random, std::initializer_list<std::pair<T, int>> weighted) {
    int total = 0;
    for (const auto& w : weighted) total += w.second;
    int roll = random.Below(total);
    for (const auto& w : weighted) {
        if (roll < w.second) return w.first;
        roll -= w.second;
    }
    // Reached only if the roll was not below the total; it gives the function a result on every
    // path.
    return weighted.begin()->first;
}

int HairColourFor(int skin, HairStyle style, SeededRandom& random) {
    const bool enoughToDye = style != HairStyle::Bald && style != HairStyle::Buzz;
    // Bald and buzz-cut heads skip this draw altogether, as && stops before asking for the chance.
    if (enoughToDye && random.Chance(0.1f)) return Pick<int>(random, {{BLUE, 1}, {PINK, 1}, {PURPLE, 1}});
    // The weights add up to 12 here and in the next case, so black comes up in 6 of 12 draws for
    // the darkest tones and in 4 of 12 for the middle ones.
    if (skin >= 5) return Pick<int>(random, {{BLACK, 6}, {DARK_BROWN, 3}, {BROWN, 1}, {GREY, 1}, {WHITE, 1}});
    if (skin >= 3) return Pick<int>(random, {{BLACK, 4}, {DARK_BROWN, 4}, {BROWN, 2}, {GREY, 1}, {WHITE, 1}});
    return Pick<int>(random, {{DARK_BROWN, 3},
                              {BROWN, 3},
                              {AUBURN, 2},
                              {GINGER, 2},
                              {BLONDE, 3},
                              {PLATINUM, 1},
                              {BLACK, 2},
                              {GREY, 1},
                              {WHITE, 1}});
}

/// Everything about a buyer but the skin tone and hair style, which come from balanced decks.
void DrawFeatures(Buyer& b, SeededRandom& random) {
    // Hair colour has to come first: grey or white makes the buyer count as older, and that shifts
    // the odds for glasses, beards and necklines below.
    b.hairColour = HairColourFor(b.skin, b.hair, random);
    const bool older = Grey(b.hairColour);
    b.glasses = random.Chance(older ? 0.5f : 0.2f)
                    ? Pick<Glasses>(random, {{Glasses::Round, 3}, {Glasses::Square, 3}, {Glasses::Sun, 1}})
                    : Glasses::None;
    // Bald or older buyers without long hair have a beard more often than not. Long hair is tested
    // first, so a grey bob still gets 0.
    const float beardChance = LongHaired(b.hair) ? 0.0f : (b.hair == HairStyle::Bald || older ? 0.65f : 0.4f);
    b.beard =
        random.Chance(beardChance)
            ? Pick<Beard>(random, {{Beard::Stubble, 2}, {Beard::Moustache, 2}, {Beard::Goatee, 2}, {Beard::Full, 3}})
            : Beard::None;
    // Dark glasses over a full beard leave too little face.
    if (b.beard == Beard::Full && b.glasses == Glasses::Sun) b.glasses = Glasses::Square;
    // Age works through the weights: a tie rises from 1 to 3 for older buyers, and a hoodie drops
    // to 0, which takes it out of the draw.
    b.neckline = Pick<Neckline>(random, {{Neckline::Round, 3},
                                         {Neckline::Vee, 2},
                                         {Neckline::Collar, 2},
                                         {Neckline::Tie, older ? 3 : 1},
                                         {Neckline::Hoodie, older ? 0 : 2}});
    b.mouth = Pick<Mouth>(random, {{Mouth::Smile, 5}, {Mouth::Grin, 4}, {Mouth::Small, 2}});
    b.shirt = random.Below(static_cast<int>(CLOTH.size()));
    // Draws again until the colour differs from the shirt's. Buyers without a hat need this too,
    // since a tie of this colour lies on the shirt and hair bands hang next to it.
    do b.hatColour = random.Below(static_cast<int>(CLOTH.size()));
    while (b.hatColour == b.shirt);
    // Closed, laughing eyes would vanish behind lenses.
    b.happyEyes = b.glasses == Glasses::None && random.Chance(0.25f);
    // The chance is asked for only when the hair is long, so the count of random numbers used
    // varies from buyer to buyer. Reordering these lines therefore changes the later buyers as
    // well.
    b.lashes = LongHaired(b.hair) && random.Chance(0.75f);
    b.earrings = LongHaired(b.hair) ? random.Chance(0.5f) : random.Chance(0.08f);
    b.freckles = b.skin <= 2 && random.Chance(0.3f);
    // Width and height are half sizes in pixels, used as the radii of the head; `eyeSpread` is the
    // distance from the middle of the face to one eye. Eyewear counts on a spread above 15 for its
    // bridge.
    b.headWidth = random.Range(51, 58);
    b.headHeight = random.Range(62, 68);
    b.eyeSpread = random.Range(21, 25);
}

// ---- Drawing ----------------------------------------------------------------------------------------------------

/// Paints onto the card, clipped to its rounded corners.
class Painter {
public:
    // Keeps a reference to the canvas, which must outlive the painter.
    explicit Painter(Canvas& canvas) : mCanvas(canvas), mCard(Shape::Rect({4, 4}, {252, 252}, 46)) {}

    const Shape& Card() const { return mCard; }
    // The part painters reach the canvas through here, so their shapes may run past the card
    // freely. The shirt does: it starts near y = 203 and is 160 high, but ends at the card's edge.
    void Put(const Shape& s, const Paint& p, float opacity = 1) { mCanvas.Fill(s & mCard, p, opacity); }
    /// `s` with a dark line round it.
    void Outlined(const Shape& s, const Paint& p) {
        // The line is a larger copy laid underneath, so it surrounds the shape without eating into
        // it. Pieces that should look like one mass must be joined before the call; outlined one
        // by one, they would show lines between them.
        Put(s.Grown(LINE_WIDTH), LINE);
        Put(s, p);
    }

private:
    Canvas& mCanvas;
    Shape mCard;
};

// y grows downwards, so this is the half-plane of smaller y values.
Shape Above(float y) { return Shape::Rect({-FAR, -FAR}, {FAR, y}); }
Shape Below(float y) { return Shape::Rect({-FAR, y}, {FAR, FAR}); }

// The measurements shared by the part painters, in canvas pixels. Draw fills in every field before
// the first of them runs.
struct Face {
    Vec2 centre;
    Vec2 radii;
    float eyeY;
    float mouthY;

    float Top() const { return centre.y - radii.y; }
    float Chin() const { return centre.y + radii.y; }
    // The second ellipse fills out the jaw without lengthening the face: its centre lies 0.36 of
    // the height radius lower and its own radius is 0.64 of it, so both end at Chin().
    Shape Head() const {
        return Shape::Ellipse(centre, radii) |
               Shape::Ellipse(centre + Vec2(0, radii.y * 0.36f), {radii.x * 0.88f, radii.y * 0.64f});
    }
    // The upper head enlarged by `grow` pixels all round. Hair and hats are cut from it with
    // different values, which sets how far they stand off the skull.
    Shape Scalp(float grow) const { return Shape::Ellipse(centre, radii + Vec2(grow)); }
};

// Light hair is darkened by 45% rather than 15%, as brows in the plain hair colour would hardly
// show on light skin.
Color Brow(const Buyer& b) {
    const Color hair = HAIR[static_cast<std::size_t>(b.hairColour)];
    const bool light = b.hairColour == PLATINUM || b.hairColour == WHITE || b.hairColour == BLONDE;
    return Darker(hair, light ? 0.45f : 0.15f);
}

/// Hair that sits behind the head and shoulders.
void BackHair(Painter& p, const Buyer& b, const Face& f) {
    const Color hair = HAIR[static_cast<std::size_t>(b.hairColour)];
    const Vec2 c = f.centre;
    const Vec2 r = f.radii;
    // Half of a two-part hairdo: the styles handled here get their fringe or crown from FrontHair
    // after the head is painted. Those that reach the default have nothing behind the head.
    switch (b.hair) {
    case HairStyle::Long:
        // Reaches almost to the card's lower edge. The shirt, painted later and wider, covers the
        // middle of it, so the hair seems to fall behind the shoulders.
        p.Outlined(Shape::Rect({c.x - r.x - 14, c.y - r.y + 20}, {c.x + r.x + 14, 238}, 34) | f.Scalp(10), hair);
        break;
    case HairStyle::Bob:
        // Cut straight at 0.62 of the height radius: with a radius of 65 that is about 40 below
        // the centre, some 25 above the chin.
        p.Outlined(Shape::Ellipse(c + Vec2(0, -6), r + Vec2(16, 8)) & Above(c.y + r.y * 0.62f), hair);
        break;
    case HairStyle::Afro: {
        const Vec2 middle = c + Vec2(0, -24);
        const Vec2 size = r + Vec2(28, 14);
        std::vector<Shape> puffs = {Shape::Ellipse(middle, size) & Above(c.y + 20)};
        // Fifteen puffs along the edge of the ellipse. As y grows downwards, the angles from 2.75
        // to 6.67 run from just below the middle on the left, over the top, to the same height on
        // the right.
        for (int i = 0; i <= 14; ++i) {
            const float a = 2.75f + static_cast<float>(i) * 0.28f;
            puffs.push_back(Shape::Circle(middle + Vec2(std::cos(a), std::sin(a)) * size, 17));
        }
        p.Outlined(Shape::Union(puffs), hair);
        break;
    }
    case HairStyle::Ponytail:
        // The tail turns about a point near its upper end, so it swings out from the knot. The
        // band is turned by the same angle to stay square to it.
        p.Outlined(Shape::Ellipse(c + Vec2(r.x + 4, 18), {17, 54}).Rotated(14, c + Vec2(r.x + 4, -30)), hair);
        p.Put(Shape::Rect(c + Vec2(r.x - 10, -38), c + Vec2(r.x + 14, -28), 4).Rotated(14, c + Vec2(r.x, -30)),
              CLOTH[static_cast<std::size_t>(b.hatColour)]);
        break;
    case HairStyle::Braids:
        for (float side : {-1.0f, 1.0f}) {
            std::vector<Shape> links;
            // Circles of radius 12 set 19 apart overlap by 5, which leaves the notches of a braid.
            // The lowest one ends 97 below the face's centre, and the band starts at 98.
            for (int i = 0; i < 6; ++i)
                links.push_back(Shape::Circle({c.x + side * (r.x + 2), c.y - 10 + static_cast<float>(i) * 19}, 12));
            p.Outlined(Shape::Union(links), hair);
            p.Put(Shape::Rect({c.x + side * (r.x + 2) - 9, c.y + 98}, {c.x + side * (r.x + 2) + 9, c.y + 104}, 3),
                  CLOTH[static_cast<std::size_t>(b.hatColour)]);
        }
        break;
    case HairStyle::Bun:
        // The circle reaches 14 pixels below the top of the head, which is painted over it later,
        // so the bun appears to sit behind.
        p.Outlined(Shape::Circle({c.x, f.Top() - 10}, 24), hair);
        break;
    default:
        break;
    }
}

void Clothes(Painter& p, const Buyer& b, const Face& f) {
    const Color shirt = CLOTH[static_cast<std::size_t>(b.shirt)];
    const Color skin = SKIN[static_cast<std::size_t>(b.skin)];
    const float cx = f.centre.x;
    // All the clothing is placed from this line, 16 below the chin, so it moves with the height of
    // the head.
    const float top = f.Chin() + 16;
    const Shape body = Shape::Rect({cx - 104, top}, {cx + 104, top + 160}, 72);
    // The hood goes under the body, which leaves just its upper edge standing out behind the neck.
    if (b.neckline == Neckline::Hoodie) p.Outlined(Shape::Ellipse({cx, top + 2}, {62, 26}), Darker(shirt, 0.2f));
    p.Outlined(body, shirt);
    // Shaded strips from 58 pixels outwards suggest the sleeves; cutting them with `body` keeps
    // the rounded shoulders.
    p.Put(body & Shape::Rect({cx - 110, top}, {cx - 58, FAR}), Darker(shirt, 0.1f));
    p.Put(body & Shape::Rect({cx + 58, top}, {cx + 110, FAR}), Darker(shirt, 0.1f));
    // The neck, with the jaw's shadow on it.
    const Shape neck = Shape::Rect({cx - 21, f.centre.y + 20}, {cx + 21, top + 14}, 12);
    switch (b.neckline) {
    case Neckline::Round:
        p.Put(neck, skin);
        // The edging goes down first and the skin after it, 3 pixels smaller each way (27 by 13 in
        // 30 by 16), so a darker band of shirt remains round the opening. The V-neck works in the
        // same manner.
        p.Put(Shape::Ellipse({cx, top + 2}, {30, 16}).Rim(6) & body, Darker(shirt, 0.18f));
        p.Put(Shape::Ellipse({cx, top + 2}, {27, 13}) & body, skin);
        break;
    case Neckline::Vee:
        p.Put(neck, skin);
        p.Put(Shape::Polygon({{cx - 30, top - 2}, {cx + 30, top - 2}, {cx, top + 42}}).Rim(6) & body,
              Darker(shirt, 0.18f));
        p.Put(Shape::Polygon({{cx - 27, top - 2}, {cx + 27, top - 2}, {cx, top + 38}}) & body, skin);
        break;
    case Neckline::Collar:
    case Neckline::Tie: {
        p.Put(neck, skin);
        p.Put(Shape::Polygon({{cx - 24, top - 2}, {cx + 24, top - 2}, {cx, top + 30}}) & body, skin);
        if (b.neckline == Neckline::Tie) {
            const Color tie = CLOTH[static_cast<std::size_t>(b.hatColour)];
            // A white shirt front covers the bare skin just painted, and the tie goes on top of
            // it.
            p.Put(Shape::Rect({cx - 24, top - 2}, {cx + 24, top + 26}) & body, Hex(0xF4F4F6));
            p.Outlined(
                Shape::Polygon(
                    {{cx - 8, top + 20}, {cx + 8, top + 20}, {cx + 14, top + 72}, {cx, top + 86}, {cx - 14, top + 72}}),
                tie);
            // The knot comes after the blade and overlaps its top by 4 pixels, hiding where the
            // blade begins.
            p.Outlined(Shape::Rect({cx - 10, top + 8}, {cx + 10, top + 24}, 4), Darker(tie, 0.12f));
        }
        const Color collar = b.neckline == Neckline::Tie ? Hex(0xF4F4F6) : Lighter(shirt, 0.35f);
        // The collar points go last, over the knot of a tie. Their inner tips stay 2 pixels to
        // either side of the middle.
        p.Outlined(Shape::Polygon({{cx - 34, top - 4}, {cx - 2, top + 14}, {cx - 18, top + 34}}), collar);
        p.Outlined(Shape::Polygon({{cx + 34, top - 4}, {cx + 2, top + 14}, {cx + 18, top + 34}}), collar);
        break;
    }
    case Neckline::Hoodie:
        p.Put(neck, skin);
        p.Put(Shape::Ellipse({cx, top + 2}, {26, 12}) & body, skin);
        p.Put(Shape::Line({cx - 14, top + 12}, {cx - 16, top + 50}, 4), WHITE_INK);
        p.Put(Shape::Line({cx + 14, top + 12}, {cx + 16, top + 50}, 4), WHITE_INK);
        break;
    }
    // Laid on after the neckline so that it darkens whatever skin the neck shows. It reaches 16
    // below the chin, exactly to `top`; its upper part vanishes under the head.
    p.Put(neck & Shape::Ellipse({cx, f.Chin() - 6}, {f.radii.x * 0.8f, 22}), Darker(skin, 0.18f));
}

void Ears(Painter& p, const Buyer& b, const Face& f) {
    const Color skin = SKIN[static_cast<std::size_t>(b.skin)];
    for (float side : {-1.0f, 1.0f}) {
        // The centre sits one pixel inside the head's edge. Ears are painted before the head,
        // which covers their inner half and the line round it.
        const Vec2 ear{f.centre.x + side * (f.radii.x - 1), f.eyeY + 8};
        p.Outlined(Shape::Ellipse(ear, {12, 15}), skin);
        p.Put(Shape::Ellipse(ear + Vec2(side * 2, 0), {5, 8}), Darker(skin, 0.2f));
        if (b.earrings) p.Outlined(Shape::Circle(ear + Vec2(side * 1, 19), 4.5f), Hex(0xF6C945));
    }
}

void Eyes(Painter& p, const Buyer& b, const Face& f) {
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 eye{f.centre.x + side * b.eyeSpread, f.eyeY};
        if (b.happyEyes) {
            p.Put(Shape::Polyline(Arc(eye + Vec2(0, 4), {8, 7}, 200, 340, 10), 5.5f), Hex(0x140E12));
        } else {
            // The white round the pupil keeps the eyes clear on the darkest skin too.
            p.Put(Shape::Ellipse(eye, {8.5f, 10}), WHITE_INK);
            p.Put(Shape::Ellipse(eye + Vec2(0, 1), {6, 7.5f}), LINE);
            // The highlight is not mirrored: it sits up and to the left in both eyes, as if from
            // one light. Lashes do use `side`, so they point outwards.
            p.Put(Shape::Circle(eye + Vec2(-2, -2), 2.4f), WHITE_INK);
        }
        if (b.lashes) p.Put(Shape::Line(eye + Vec2(side * 6, -5), eye + Vec2(side * 11, -9), 3.5f), LINE);
        const Vec2 brow = eye + Vec2(0, -18);
        // Brows are painted here, before the hair, so that a low fringe can cover them.
        p.Put(Shape::Polyline({brow + Vec2(-10, 3), brow + Vec2(0, -1), brow + Vec2(10, 2)}, 5.5f), Brow(b));
    }
}

void Mouths(Painter& p, const Buyer& b, const Face& f) {
    const float cx = f.centre.x;
    const float y = f.mouthY;
    // Buyers with lashes get a redder line, which reads as lipstick.
    const Color line = b.lashes ? Hex(0xB23A4C) : MOUTH;
    switch (b.mouth) {
    case Mouth::Smile:
        p.Put(Shape::Polyline(Arc({cx, y - 12}, {19, 13}, 25, 155, 14), 5), line);
        break;
    case Mouth::Small:
        p.Put(Shape::Polyline(Arc({cx, y - 6}, {11, 7}, 25, 155, 10), 5), line);
        break;
    case Mouth::Grin: {
        // The lower half of an ellipse, 16 pixels deep. Teeth and tongue are cut with this shape,
        // so they cannot leave the mouth; the teeth fill its top 5 pixels. Grown by 2, it also
        // serves as a line thinner than Outlined would give.
        const Shape open = Shape::Ellipse({cx, y - 4}, {20, 16}) & Below(y - 4);
        p.Put(open.Grown(2), line);
        p.Put(open, MOUTH);
        p.Put(open & Above(y + 1), WHITE_INK);
        p.Put(open & Shape::Ellipse({cx, y + 13}, {12, 6}), Hex(0xF0788A));
        break;
    }
    }
}

// Draw calls this twice, around Mouths: the first pass lays the beard under the mouth, the second
// lays the moustache over it. Done in one pass, either the beard would cover the lips or the mouth
// would cover the moustache.
void Beards(Painter& p, const Buyer& b, const Face& f, bool afterMouth) {
    // Dyed hair keeps a natural beard.
    const Color hair = HAIR[static_cast<std::size_t>(b.hairColour >= BLUE ? DARK_BROWN : b.hairColour)];
    const Color skin = SKIN[static_cast<std::size_t>(b.skin)];
    const float cx = f.centre.x;
    // Taken out of the full beard and the stubble so that skin stays visible round the lips.
    const Shape mouthHole = Shape::Ellipse({cx, f.mouthY + 1}, {22, 12});
    // Up the cheeks to the ears, down under the cheekbones in the middle.
    const Shape jaw = ((f.Head().Grown(3) | Shape::Ellipse({cx, f.Chin() - 2}, {f.radii.x * 0.62f, 20})) -
                       Shape::Ellipse({cx, f.eyeY - 4}, {f.radii.x - 12, 42})) &
                      Below(f.eyeY - 6);
    const Shape moustache = Shape::Ellipse({cx - 10, f.mouthY - 10}, {12, 5}).Rotated(-12, {cx - 10, f.mouthY - 10}) |
                            Shape::Ellipse({cx + 10, f.mouthY - 10}, {12, 5}).Rotated(12, {cx + 10, f.mouthY - 10});
    if (!afterMouth) {
        if (b.beard == Beard::Full) p.Outlined(jaw - mouthHole, hair);
        // Stubble is a see-through shade of the skin tone, not of the hair, and has no outline.
        // The second pass adds nothing to it.
        if (b.beard == Beard::Stubble) p.Put(jaw - mouthHole, Darker(skin, 0.3f), 0.35f);
        if (b.beard == Beard::Goatee)
            p.Outlined(
                Rounded(
                    {{cx - 16, f.mouthY + 9}, {cx + 16, f.mouthY + 9}, {cx + 9, f.Chin() + 8}, {cx - 9, f.Chin() + 8}},
                    6),
                hair);
        return;
    }
    // A full beard and a goatee include a moustache as well.
    if (b.beard == Beard::Full || b.beard == Beard::Moustache || b.beard == Beard::Goatee) p.Outlined(moustache, hair);
}

void FrontHair(Painter& p, const Buyer& b, const Face& f) {
    const Color hair = HAIR[static_cast<std::size_t>(b.hairColour)];
    const Vec2 c = f.centre;
    const Vec2 r = f.radii;
    // The hairline, 0.42 of the height radius above the centre: a radius of 65 puts it at about y
    // = 95, while the brows lie near 106.
    const float line = c.y - r.y * 0.42f;
    const Shape cap = f.Scalp(5) & Above(line);
    // They start 10 pixels above the hairline, inside the cap, so that the union has no gap at the
    // temples.
    const Shape sideburns = Shape::Rect({c.x - r.x - 2, line - 10}, {c.x - r.x + 9, f.eyeY + 2}, 4) |
                            Shape::Rect({c.x + r.x - 9, line - 10}, {c.x + r.x + 2, f.eyeY + 2}, 4);
    switch (b.hair) {
    // A bald head still uses its hair colour, for the patches left above the ears; the pale
    // ellipse is the shine on the skull.
    case HairStyle::Bald:
        p.Put(Shape::Ellipse(c + Vec2(-r.x * 0.4f, -r.y * 0.62f), {14, 8})
                  .Rotated(-25, c + Vec2(-r.x * 0.4f, -r.y * 0.62f)),
              WHITE_INK, 0.35f);
        p.Outlined(Shape::Ellipse({c.x - r.x + 2, line + 4}, {9, 20}) |
                       Shape::Ellipse({c.x + r.x - 2, line + 4}, {9, 20}),
                   hair);
        break;
    case HairStyle::Buzz:
        // Without an outline and mixed 15% towards the skin, it reads as a shadow of hair rather
        // than a mass.
        p.Put(cap | sideburns, Platform::Lerp(hair, SKIN[static_cast<std::size_t>(b.skin)], 0.15f));
        break;
    case HairStyle::Short: {
        std::vector<Shape> parts = {cap, sideburns};
        // Five overlapping circles on the hairline make a scalloped fringe. The cut with Scalp(6)
        // keeps the outer ones from bulging past the head.
        for (int i = -2; i <= 2; ++i) parts.push_back(Shape::Circle({c.x + static_cast<float>(i) * 15, line}, 10));
        p.Outlined(Shape::Union(parts) & f.Scalp(6), hair);
        break;
    }
    case HairStyle::SidePart: {
        const Shape swoop =
            Shape::Ellipse(c + Vec2(12, -r.y * 0.52f), {r.x * 0.95f, 20}).Rotated(10, c + Vec2(12, -r.y * 0.5f));
        // The swoop is wider than the hair should be; cutting with Scalp(8) trims it to the shape
        // of the head.
        p.Outlined((cap | sideburns | swoop) & f.Scalp(8), hair);
        p.Put(Shape::Line(c + Vec2(-r.x * 0.45f, -r.y - 2), c + Vec2(-r.x * 0.38f, -r.y * 0.62f), 3),
              Darker(hair, 0.3f));
        break;
    }
    // Unlike the side part, this is not cut to the scalp: the ellipse is meant to rise, by roughly
    // 28 pixels above the head.
    case HairStyle::Quiff:
        p.Outlined(cap | sideburns |
                       Shape::Ellipse(c + Vec2(6, -r.y - 4), {r.x * 0.8f, 24}).Rotated(-8, c + Vec2(6, -r.y - 4)),
                   hair);
        break;
    case HairStyle::Spiky: {
        std::vector<Shape> parts = {cap, sideburns};
        // Seven spikes fan over the top from left to right. `side` is `dir` turned by a right
        // angle and gives each a foot 26 pixels wide. The feet lie 6 pixels inside the head's
        // edge, within the cap, so no gaps show at the roots.
        for (int i = 0; i < 7; ++i) {
            const float a = 3.4f + static_cast<float>(i) * 0.44f;
            const Vec2 dir{std::cos(a), std::sin(a)};
            const Vec2 side{-dir.y, dir.x};
            const Vec2 base = c + dir * Vec2(r.x - 6, r.y - 6);
            parts.push_back(Shape::Polygon({base + side * 13.0f, base + dir * 38.0f, base - side * 13.0f}));
        }
        p.Outlined(Shape::Union(parts), hair);
        break;
    }
    case HairStyle::Curly: {
        std::vector<Shape> parts = {cap};
        // Eleven curls follow the head's edge from slightly below the centre on one side, over the
        // top, to the other. The five after them break up the hairline.
        for (int i = 0; i <= 10; ++i) {
            const float a = 3.0f + static_cast<float>(i) * 0.342f;
            parts.push_back(Shape::Circle(c + Vec2(std::cos(a) * (r.x + 2), std::sin(a) * (r.y + 2)), 15));
        }
        for (int i = -2; i <= 2; ++i) parts.push_back(Shape::Circle({c.x + static_cast<float>(i) * 16, line + 2}, 11));
        p.Outlined(Shape::Union(parts), hair);
        break;
    }
    case HairStyle::Afro: {
        std::vector<Shape> parts = {f.Scalp(5) & Above(c.y - r.y * 0.5f)};
        for (int i = -3; i <= 3; ++i)
            parts.push_back(Shape::Circle({c.x + static_cast<float>(i) * 14, c.y - r.y * 0.5f}, 10));
        // Put rather than Outlined: this piece has the same colour as the puffs from BackHair and
        // must melt into them, and a line would part the fringe from the rest.
        p.Put(Shape::Union(parts) & f.Scalp(12), hair);
        break;
    }
    case HairStyle::Long:
    case HairStyle::Braids: {
        const Shape left = Shape::Ellipse(c + Vec2(-r.x * 0.5f, -r.y * 0.55f), {r.x * 0.62f, 24})
                               .Rotated(18, c + Vec2(-r.x * 0.5f, -r.y * 0.55f));
        const Shape right = Shape::Ellipse(c + Vec2(r.x * 0.5f, -r.y * 0.55f), {r.x * 0.62f, 24})
                                .Rotated(-18, c + Vec2(r.x * 0.5f, -r.y * 0.55f));
        // Two tilted ellipses form a fringe parted in the middle. Long hair adds its side strands
        // after the cut with the scalp, as they have to hang beyond it; braids go without, their
        // length coming from BackHair.
        Shape front = (cap | left | right) & f.Scalp(8);
        if (b.hair == HairStyle::Long)
            front = front | Shape::Ellipse({c.x - r.x + 4, c.y + 4}, {12, 44}) |
                    Shape::Ellipse({c.x + r.x - 4, c.y + 4}, {12, 44});
        p.Outlined(front, hair);
        break;
    }
    case HairStyle::Bob:
        // The fringe hangs 14 pixels lower than the usual hairline, to about the height of the
        // brows. The side pieces cover the ears' inner parts and join the hair behind.
        p.Outlined((f.Scalp(6) & Above(line + 14)) | Shape::Ellipse({c.x - r.x + 2, c.y + 6}, {12, 40}) |
                       Shape::Ellipse({c.x + r.x - 2, c.y + 6}, {12, 40}),
                   hair);
        break;
    case HairStyle::Bun:
    case HairStyle::Ponytail: {
        // Both styles show the same hair swept back from the front; what sets them apart was
        // painted by BackHair.
        const Shape sweep =
            Shape::Ellipse(c + Vec2(-10, -r.y * 0.55f), {r.x * 0.9f, 18}).Rotated(-8, c + Vec2(-10, -r.y * 0.55f));
        p.Outlined((cap | sweep) & f.Scalp(6), hair);
        break;
    }
    }
}

void Eyewear(Painter& p, const Buyer& b, const Face& f) {
    if (b.glasses == Glasses::None) return;
    const Color frame = b.glasses == Glasses::Round ? Hex(0x8A4B2A) : LINE;
    std::vector<Shape> lenses;
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 eye{f.centre.x + side * b.eyeSpread, f.eyeY + 1};
        lenses.push_back(b.glasses == Glasses::Round ? Shape::Circle(eye, 15)
                                                     : Shape::Rect(eye - Vec2(17, 13), eye + Vec2(17, 13), 6));
        // The arms go down before the lenses, so their inner ends disappear under the frames.
        p.Put(Shape::Line(eye + Vec2(side * 16, -3), {f.centre.x + side * (f.radii.x - 2), f.eyeY - 2}, 4), frame);
    }
    if (b.glasses == Glasses::Sun) {
        for (const Shape& l : lenses) {
            p.Put(l, Hex(0x2B2F3A));
            p.Put(l & Shape::Polygon({{0, f.eyeY - 14}, {FAR, f.eyeY - 14 - FAR}, {FAR, f.eyeY - FAR}, {0, f.eyeY}}),
                  Hex(0x5C6577));
        }
    } else {
        // At 20% opacity the eyes painted earlier stay visible through the glass. Sunglasses cover
        // them completely.
        for (const Shape& l : lenses) p.Put(l, Hex(0xDDF1FF), 0.2f);
    }
    for (const Shape& l : lenses) p.Put(l.Rim(4.5f), frame);
    // The bridge's half width is the eye spread less the radius of a round lens, so it starts
    // where the frame ends: 6 pixels for a spread of 21, 10 for 25.
    p.Put(Shape::Polyline(Arc({f.centre.x, f.eyeY + 1}, {b.eyeSpread - 15, 6}, 200, 340, 8), 4), frame);
}

void Hats(Painter& p, const Buyer& b, const Face& f) {
    const Color hat = CLOTH[static_cast<std::size_t>(b.hatColour)];
    const Vec2 c = f.centre;
    const Vec2 r = f.radii;
    switch (b.hat) {
    case Hat::None:
        break;
    case Hat::Cap: {
        // The same height as the hairline in FrontHair, so the cap takes the place of the hair
        // above it and leaves the sideburns showing.
        const float band = c.y - r.y * 0.42f;
        p.Outlined(f.Scalp(7) & Above(band), hat);
        // Panel seams from the button down to the band.
        for (float side : {-1.0f, 1.0f}) {
            std::vector<Vec2> seam;
            for (int i = 0; i <= 8; ++i) {
                const float t = static_cast<float>(i) / 8.0f;
                // The square root bends the seam along the dome: at a quarter of the way down it
                // has already gone half its distance sideways. With a half-width of 56 that is
                // 12.6 of 25.2 pixels.
                seam.push_back({c.x + side * r.x * 0.45f * std::sqrt(t), c.y - r.y - 6 + (band - c.y + r.y + 6) * t});
            }
            p.Put(Shape::Polyline(seam, 3), Darker(hat, 0.25f));
        }
        p.Outlined(Shape::Circle({c.x, c.y - r.y - 7}, 4), Darker(hat, 0.15f));
        // The peak turned a little to one side, so that it reads as a cap and not a helmet.
        const Vec2 at{c.x + r.x * 0.42f, band + 3};
        const Shape peak = Shape::Ellipse(at, {r.x * 0.95f, 12}).Rotated(7, at) & Below(band - 6);
        // The shadow under the peak goes first and is cut with the head, so it darkens the
        // forehead and not the background.
        p.Put(Shape::Ellipse({c.x + 10, band + 6}, {r.x * 0.8f, 9}) & f.Head(),
              Darker(SKIN[static_cast<std::size_t>(b.skin)], 0.18f));
        p.Outlined(peak, Darker(hat, 0.18f));
        break;
    }
    case Hat::Beanie: {
        const float cuff = c.y - r.y * 0.4f;
        // The bobble comes before the hat, which hides its lower part and makes it look sewn on.
        p.Outlined(Shape::Circle({c.x, c.y - r.y - 12}, 15), Hex(0xF6F6F6));
        p.Outlined(f.Scalp(9) & Above(cuff), hat);
        const Shape band = Shape::Rect({c.x - r.x - 10, cuff - 24}, {c.x + r.x + 10, cuff + 2}, 11);
        p.Outlined(band, Darker(hat, 0.12f));
        // Ribs stand 12 pixels apart, so their number follows the head: a half-width of 51 gives
        // 9.
        for (float x = c.x - r.x; x <= c.x + r.x; x += 12)
            p.Put(Shape::Line({x, cuff - 18}, {x, cuff - 4}, 3) & band, Darker(hat, 0.28f));
        break;
    }
    case Hat::Fedora: {
        const float brim = c.y - r.y * 0.48f;
        // The middle of the crown is 8 pixels lower than its sides, which makes the crease. The
        // brim is painted before it and the ribbon is cut to its outline.
        const Shape crown = Rounded({{c.x - r.x + 4, brim},
                                     {c.x - r.x + 12, c.y - r.y - 28},
                                     {c.x, c.y - r.y - 20},
                                     {c.x + r.x - 12, c.y - r.y - 28},
                                     {c.x + r.x - 4, brim}},
                                    12);
        p.Outlined(Shape::Ellipse({c.x, brim}, {r.x + 38, 14}), Darker(hat, 0.1f));
        p.Outlined(crown, hat);
        p.Put(crown & Shape::Rect({-FAR, brim - 18}, {FAR, brim - 6}), Darker(hat, 0.45f));
        break;
    }
    case Hat::Beret: {
        const Vec2 at = c + Vec2(8, -r.y + 6);
        // The stalk goes first, so that the beret covers its foot.
        p.Outlined(Shape::Circle(at + Vec2(6, -24), 5), Darker(hat, 0.2f));
        p.Outlined(Shape::Ellipse(at, {r.x + 18, 26}).Rotated(-8, at), hat);
        break;
    }
    }
}

} // namespace

// Gives the same buyers in the same order on each call, since the random source starts anew from
// SEED. The decks fix how often a tone, style or hat occurs; just the remaining features are left
// to chance.
std::vector<Buyer> Portraits::Buyers() {
    SeededRandom random(SEED);
    constexpr int COUNT = LAST - FIRST + 1;
    std::array<int, COUNT> skins{};
    // Dealing the tones in turn keeps their counts within one of each other, whatever COUNT is.
    for (int i = 0; i < COUNT; ++i) skins[static_cast<std::size_t>(i)] = i % static_cast<int>(SKIN.size());
    Shuffle(skins, random);
    // The list holds 32 styles. If COUNT grew, the extra places would silently get the style with
    // value 0; if it shrank, this would no longer compile.
    std::array<HairStyle, COUNT> styles = {
        HairStyle::Bald,     HairStyle::Buzz,     HairStyle::Short,    HairStyle::Short,    HairStyle::Short,
        HairStyle::SidePart, HairStyle::SidePart, HairStyle::SidePart, HairStyle::Quiff,    HairStyle::Quiff,
        HairStyle::Spiky,    HairStyle::Spiky,    HairStyle::Curly,    HairStyle::Curly,    HairStyle::Curly,
        HairStyle::Afro,     HairStyle::Afro,     HairStyle::Afro,     HairStyle::Long,     HairStyle::Long,
        HairStyle::Long,     HairStyle::Long,     HairStyle::Bob,      HairStyle::Bob,      HairStyle::Bob,
        HairStyle::Bun,      HairStyle::Bun,      HairStyle::Ponytail, HairStyle::Ponytail, HairStyle::Ponytail,
        HairStyle::Braids,   HairStyle::Braids};
    Shuffle(styles, random);
    // Eight hats, two of each kind, on buyers whose hair they suit.
    std::array<Hat, COUNT> hats{};
    // Positions of the buyers who can wear a hat, shuffled so that handing out the deck from the
    // front is a random choice. The styles above give 21 of them, so all eight hats find a head.
    std::vector<std::size_t> hatted;
    for (std::size_t i = 0; i < styles.size(); ++i)
        if (TakesHat(styles[i])) hatted.push_back(i);
    Shuffle(hatted, random);
    const Hat HAT_DECK[] = {Hat::Cap,    Hat::Cap,    Hat::Beanie, Hat::Beanie,
                            Hat::Fedora, Hat::Fedora, Hat::Beret,  Hat::Beret};
    for (std::size_t k = 0; k < std::size(HAT_DECK) && k < hatted.size(); ++k) hats[hatted[k]] = HAT_DECK[k];
    std::vector<Buyer> buyers;
    for (int i = 0; i < COUNT; ++i) {
        Buyer b;
        b.skin = skins[static_cast<std::size_t>(i)];
        b.hair = styles[static_cast<std::size_t>(i)];
        b.hat = hats[static_cast<std::size_t>(i)];
        // Taken in turn, so two buyers in a row never share a background.
        b.card = i % static_cast<int>(CARD.size());
        // Redraw until this buyer stands apart from everyone before.
        // Unusual looks pass the test above more easily, so each hair colour is also capped: one head per dyed
        // colour, three per grey or white, eight per natural colour.
        for (int attempt = 0; attempt < 1000; ++attempt) {
            // Sets all its fields afresh, so nothing of a rejected attempt remains; skin, hair
            // style, hat and card are kept. If no attempt passes, the last one stands, and the
            // tool's own comparison of the pairs reports it.
            DrawFeatures(b, random);
            const auto same = std::count_if(buyers.begin(), buyers.end(),
                                            [&](const Buyer& o) { return o.hairColour == b.hairColour; });
            const int cap = b.hairColour >= BLUE ? 1 : Grey(b.hairColour) ? 3 : 8;
            if (same < cap && std::all_of(buyers.begin(), buyers.end(),
                                          [&](const Buyer& o) { return Differences(b, o) >= MIN_DIFFERENCES; }))
                break;
        }
        buyers.push_back(b);
    }
    return buyers;
}

// Counts features that differ, from 0 to 9, and is the same in either order. Details such as the
// mouth, freckles, earrings or the hat's colour do not count.
int Portraits::Differences(const Buyer& a, const Buyer& b) {
    // Neighbouring skin tones are too alike to tell two people apart by.
    const auto tone = [](const Buyer& x) { return x.skin * 3 / static_cast<int>(SKIN.size()); };
    // `tone` sorts the eight skins into three bands by whole-number division: 0 to 2 give 0, 3 to
    // 5 give 1, 6 and 7 give 2. Skins 2 and 3 thus count as different, 3 and 5 do not.
    return (tone(a) != tone(b)) + (a.hair != b.hair) + (a.hairColour != b.hairColour) + (a.hat != b.hat) +
           (a.glasses != b.glasses) + (a.beard != b.beard) + (a.shirt != b.shirt) + (a.neckline != b.neckline) +
           (a.happyEyes != b.happyEyes);
}

Canvas Portraits::Draw(const Buyer& b) {
    Canvas canvas;
    Painter p(canvas);
    const Color card = CARD[static_cast<std::size_t>(b.card)];
    // The card darkens a touch towards the bottom, behind the shoulders.
    p.Put(p.Card(), Paint::Linear({0, 4}, Lighter(card, 0.3f), {0, 252}, Darker(card, 0.04f)));
    p.Put(Shape::Circle({128, 112}, 96), Lighter(card, 0.5f));
    Face f;
    // Only the radii and the eye spread vary between buyers; eyes and mouth keep their height. The
    // chin lands between 184 and 190.
    f.centre = {128, 122};
    f.radii = {b.headWidth, b.headHeight};
    f.eyeY = f.centre.y + 2;
    f.mouthY = f.centre.y + 38;

    // Everything up to the ears goes under the head, which then covers their inner edges.
    BackHair(p, b, f);
    Clothes(p, b, f);
    Ears(p, b, f);
    const Color skin = SKIN[static_cast<std::size_t>(b.skin)];
    p.Outlined(f.Head(), skin);
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 cheek{f.centre.x + side * (b.eyeSpread + 9), f.eyeY + 22};
        // Weaker on the darkest tones, where this pink would stand out more.
        p.Put(Shape::Ellipse(cheek, {11, 8}), BLUSH, b.skin >= 5 ? 0.2f : 0.3f);
        if (b.freckles)
            for (Vec2 d : {Vec2(-5, -2), Vec2(2, -4), Vec2(5, 3), Vec2(-2, 4)})
                p.Put(Shape::Circle(cheek + d, 1.8f), Darker(skin, 0.35f));
    }
    p.Put(Shape::Polyline(Arc({f.centre.x, f.centre.y + 16}, {7, 6}, 30, 150, 8), 4), Darker(skin, 0.28f));
    Beards(p, b, f, false);
    Mouths(p, b, f);
    Beards(p, b, f, true);
    // From here on each layer may cover the last: hair falls over the brows, glasses rest on the
    // hair, and a hat hides the top of both.
    Eyes(p, b, f);
    FrontHair(p, b, f);
    Eyewear(p, b, f);
    Hats(p, b, f);
    return canvas;
}

std::string Portraits::Describe(const Buyer& b) {
    // The tables are indexed by the enum values, so their order must follow the enums. Round and
    // square glasses share one wording. The skin number is counted from 1: skin 2 with curls and a
    // cap reads "skin 3, curls, cap".
    static const char* const HAIR_NAMES[] = {"bald",       "buzz cut", "short hair", "side part", "quiff",
                                             "spiky hair", "curls",    "afro",       "long hair", "bob",
                                             "bun",        "ponytail", "braids"};
    static const char* const HAT_NAMES[] = {"", ", cap", ", beanie", ", fedora", ", beret"};
    static const char* const GLASSES_NAMES[] = {"", ", glasses", ", glasses", ", sunglasses"};
    static const char* const BEARD_NAMES[] = {"", ", stubble", ", moustache", ", goatee", ", beard"};
    return std::string("skin ") + std::to_string(b.skin + 1) + ", " + HAIR_NAMES[static_cast<int>(b.hair)] +
           HAT_NAMES[static_cast<int>(b.hat)] + GLASSES_NAMES[static_cast<int>(b.glasses)] +
           BEARD_NAMES[static_cast<int>(b.beard)];
}

} // namespace Icons
