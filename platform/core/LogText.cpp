/*
 * Checks and escapes text for log lines, one UTF-8 sequence at a time. LogSafe and IsValidUtf8
 * share SequenceLength, so what one calls invalid the other escapes.
 */
#include "platform/core/LogText.h"

#include <cstdint>

namespace Platform {
namespace {

/// Length of the valid UTF-8 sequence starting at `i`, or 0 when the byte there does not start one.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t b0 = byte(i);
    if (b0 < 0x80) return 1;
    std::size_t n = 0;
    std::uint32_t lo = 0x80, hi = 0xBF; // allowed range of the second byte
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms. The narrowed
    // second-byte ranges below do the same for longer ones: E0 80 80 fails since 0x80 is under
    // 0xA0.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        n = 2;
    else if (b0 == 0xE0)
        n = 3, lo = 0xA0;
    else if (b0 >= 0xE1 && b0 <= 0xEC)
        n = 3;
    else if (b0 == 0xED)
        n = 3, hi = 0x9F; // no surrogates
    else if (b0 >= 0xEE && b0 <= 0xEF)
        n = 3;
    else if (b0 == 0xF0)
        n = 4, lo = 0x90;
    else if (b0 >= 0xF1 && b0 <= 0xF3)
        n = 4;
    else if (b0 == 0xF4)
        n = 4, hi = 0x8F;
    else
        return 0;
    // Must come before the reads below, which would otherwise run past the end of a sequence cut
    // short.
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

void AppendHex(std::string& out, std::uint8_t b) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    out += "\\x";
    out += DIGITS[b >> 4];
    out += DIGITS[b & 0xF];
}

} // namespace

std::string LogSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        if (b == '\n') {
            out += "\\n";
            ++i;
        } else if (b == '\r') {
            out += "\\r";
            ++i;
        } else if (b == '\t') {
            out += "\\t";
            ++i;
        } else if (b < 0x20 || b == 0x7F) {
            AppendHex(out, b);
            // Control bytes have to be caught before SequenceLength, which accepts everything
            // below 0x80.
            ++i;
        } else if (const std::size_t n = SequenceLength(text, i); n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            // Skips a single byte, so decoding can pick up again at the next one. A trailing E2 82
            // fails twice and comes out as \xe2\x82.
            AppendHex(out, b);
            ++i;
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = SequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

} // namespace Platform
