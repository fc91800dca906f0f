/*
 * Text is built from a small table of stroke outlines in em units. Text measures the whole string
 * with Width, starts at the left edge that centres it, scales each glyph's points to pixels and
 * turns each stroke into a thick polyline. Both functions must advance by the same amounts, or the
 * text drifts off centre.
 */
#include "tools/icons/Glyphs.h"

#include <vector>

namespace Icons {

namespace {

/// One glyph in em units: 1 is the digit height, y runs down from the top of the digits.
struct Glyph {
    float width = 0.56f;
    std::vector<std::vector<Vec2>> strokes;
};

/// Space between glyphs, in em, before the stroke weight is added.
constexpr float GAP = 0.16f;
constexpr int ROUND = 28;

std::vector<Vec2> Loop(Vec2 centre, Vec2 radii) { return Arc(centre, radii, 0, 360, ROUND); }

Glyph GlyphOf(char c) {
    switch (c) {
    case '0':
        return {0.56f, {Loop({0.28f, 0.5f}, {0.28f, 0.5f})}};
    case '1':
        return {0.42f, {{{0.04f, 0.2f}, {0.3f, 0.0f}, {0.3f, 1.0f}}}};
    case '2':
        return {0.56f, {Join(Arc({0.28f, 0.27f}, {0.27f, 0.27f}, 195, 385, 16), {{0.02f, 1.0f}, {0.58f, 1.0f}})}};
    case '3':
        return {0.56f,
                {Join(Arc({0.27f, 0.25f}, {0.25f, 0.25f}, 200, 450, 16),
                      Arc({0.28f, 0.75f}, {0.28f, 0.25f}, 270, 520, 16))}};
    case '4':
        return {0.6f, {{{0.44f, 1.0f}, {0.44f, 0.0f}, {0.0f, 0.68f}, {0.6f, 0.68f}}}};
    case '5':
        return {0.56f,
                {Join({{0.52f, 0.0f}, {0.1f, 0.0f}, {0.06f, 0.46f}}, Arc({0.28f, 0.7f}, {0.28f, 0.3f}, 215, 515, 20))}};
    case '6':
        // The tail starts at x = 0.01, the leftmost point of the loop (0.28 - 0.27), so the two
        // strokes join without a step. The 9 does the same at 0.55 on its right.
        return {0.56f, {Loop({0.28f, 0.7f}, {0.27f, 0.3f}), Arc({0.5f, 0.7f}, {0.49f, 0.7f}, 180, 255, 8)}};
    case '7':
        return {0.56f, {{{0.0f, 0.0f}, {0.56f, 0.0f}, {0.2f, 1.0f}}}};
    case '8':
        return {0.56f, {Loop({0.28f, 0.25f}, {0.23f, 0.25f}), Loop({0.28f, 0.74f}, {0.28f, 0.26f})}};
    case '9':
        return {0.56f, {Loop({0.28f, 0.3f}, {0.27f, 0.3f}), Arc({0.06f, 0.3f}, {0.49f, 0.7f}, 0, 75, 8)}};
    case '%':
        return {
            0.78f,
            {Loop({0.16f, 0.2f}, {0.13f, 0.18f}), Loop({0.62f, 0.8f}, {0.13f, 0.18f}), {{0.64f, 0.0f}, {0.14f, 1.0f}}}};
    default:
        return {0.4f, {}};
    }
}

} // namespace

float Glyphs::Width(std::string_view text, float height, float weight) {
    if (text.empty()) return 0;
    float em = 0;
    for (char c : text) em += GlyphOf(c).width;
    const float gaps = static_cast<float>(text.size() - 1);
    // For "60%" at height 54 and weight 14: (1.9 + 2 * 0.16) * 54 + 2 * 14 + 14, about 162 pixels.
    return (em + gaps * GAP) * height + gaps * weight + weight;
}

Shape Glyphs::Text(std::string_view text, Vec2 centre, float height, float weight) {
    std::vector<Shape> strokes;
    // Points lie on stroke centre lines, so the first one starts half a stroke inside the left
    // edge.
    float x = centre.x - Width(text, height, weight) * 0.5f + weight * 0.5f;
    const float top = centre.y - height * 0.5f;
    for (char c : text) {
        const Glyph g = GlyphOf(c);
        for (const auto& stroke : g.strokes) {
            std::vector<Vec2> pts;
            for (const Vec2& p : stroke) pts.push_back({x + p.x * height, top + p.y * height});
            strokes.push_back(Shape::Polyline(std::move(pts), weight));
        }
        x += g.width * height + GAP * height + weight;
    }
    return Shape::Union(strokes);
}

} // namespace Icons
