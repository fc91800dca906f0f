/*
 * Turns a size text into the two window sides. Both are parsed and range-checked in locals first,
 * so width and height change together or not at all.
 */
#include "platform/gl/WindowOptions.h"

#include <charconv>

#include "platform/core/Log.h"

namespace Platform {

namespace {

bool ParseSide(std::string_view text, int& out) {
    if (text.empty()) return false;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters: "540x960x2" splits at the first x, and parsing
    // "960x2" stops after 960, short of the end.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

} // namespace

bool WindowOptions::SetSizeFromText(std::string_view text) {
    const std::size_t x = text.find_first_of("xX");
    int w = 0;
    int h = 0;
    if (x == std::string_view::npos || !ParseSide(text.substr(0, x), w) || !ParseSide(text.substr(x + 1), h)) {
        LogError("window size '{0}' is not WIDTHxHEIGHT (for example 540x960); keeping {1}x{2}", text, width, height);
        return false;
    }
    if (w < MIN_SIDE || h < MIN_SIDE || w > MAX_SIDE || h > MAX_SIDE) {
        LogError("window size '{0}' is outside {1}..{2} pixels per side; keeping {3}x{4}", text, MIN_SIDE, MAX_SIDE,
                 width, height);
        return false;
    }
    width = w;
    height = h;
    return true;
}

} // namespace Platform
