#include "tools/icons/RoomPictures.h"

namespace Icons {

namespace {

/// The backdrop from the floor up: a pale warm band where it meets the floor, rising into a soft sky blue.
/// One column is enough; the wall stretches it sideways.
Canvas Backdrop() {
    constexpr int W = 4;
    constexpr int H = 128;
    Canvas c(W, H);
    const Shape all = Shape::Rect({-1, -1}, {W + 1, H + 1});
    // Top row first: the top of the wall is y = 0.
    c.Fill(all, Paint::Linear({0, H}, Hex(0xF4EEF6), {0, H * 0.45f}, Hex(0xCFE0F7)));
    c.Fill(Shape::Rect({-1, -1}, {W + 1, H * 0.45f}),
           Paint::Linear({0, H * 0.45f}, Hex(0xCFE0F7), {0, 0}, Hex(0x8FB4EA)));
    return c;
}

/// One floor tile, repeated over the floor: a near-white square with a soft sheen and a faint grout line at
/// its edges, so the floor reads as clean tiles without a pattern that shouts.
Canvas FloorTile() {
    constexpr int N = 64;
    Canvas c(N, N);
    c.Fill(Shape::Rect({-1, -1}, {N + 1, N + 1}), Hex(0xC6CBD6));
    c.FillSoft(Shape::Rect({1.5f, 1.5f}, {N - 1.5f, N - 1.5f}, 2),
               Paint::Linear({0, N}, Hex(0xEEF0F4), {N, 0}, Hex(0xF8F9FB)), 1.2f);
    return c;
}

/// White, opaque in the middle and fading to clear at the rim: a shadow or glow laid as nine panels samples
/// its corners for the corners of the shape, its edge midlines for the sides and its centre for the middle.
Canvas SoftSpot() {
    constexpr int N = 64;
    constexpr float HALF = N * 0.5f;
    Canvas c(N, N);
    // Stacked soft discs: the sum falls off gently near the middle and quickly towards the rim, and the
    // outermost ring of pixels stays clear so that repeating edges never bleed.
    const Vec2 centre{HALF, HALF};
    c.FillSoft(Shape::Circle(centre, HALF * 0.62f), Hex(0xFFFFFF), HALF * 0.7f, 0.55f);
    c.FillSoft(Shape::Circle(centre, HALF * 0.4f), Hex(0xFFFFFF), HALF * 0.6f, 0.6f);
    c.FillSoft(Shape::Circle(centre, HALF * 0.2f), Hex(0xFFFFFF), HALF * 0.4f, 0.5f);
    return c;
}

} // namespace

std::vector<UiSprite> RoomPictures::All() {
    std::vector<UiSprite> all;
    all.push_back({"Texture/Room/backdrop", "the showroom backdrop's ramp, floor to top", Backdrop()});
    all.push_back({"Texture/Room/floor_tile", "one floor tile with its grout", FloorTile()});
    all.push_back({"Texture/Room/soft_spot", "soft white spot: contact shadow and stage halo", SoftSpot()});
    return all;
}

} // namespace Icons
