// Digits and the per-cent sign drawn as round-ended strokes, for the numbers on the stretch icons: bold,
// rounded and readable at thumbnail size without any font file.
#pragma once

#include <string_view>

#include "tools/icons/Shape.h"

namespace Icons {

class Glyphs {
public:
    /// `text` (digits and '%'; any other character is a gap) centred on `centre`; the digits' strokes run
    /// `height` pixels from top to bottom centre line, each `weight` pixels thick.
    static Shape Text(std::string_view text, Vec2 centre, float height, float weight);
    /// The width `Text` covers, strokes included.
    static float Width(std::string_view text, float height, float weight);
};

} // namespace Icons
