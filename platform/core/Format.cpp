/*
 * Turns numbers and text into strings for messages. FormatArgs walks a pattern, copies its literal
 * parts and passes each valid placeholder's specifier to FormatArg::AppendTo, which chooses by
 * argument kind between the shortest form, zero-padded digits and fixed decimals with or without
 * digit groups. The output string is handed down by reference and grows front to back. OneLineText
 * stands apart from this path and escapes control characters.
 */
#include "platform/core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace Platform {

namespace {

// to_chars writes the fewest digits that read back as the same F: 0.1f gives "0.1", and 1e20 gives
// "1e+20", which is returned as "1E+20". NaN and the infinities leave early with fixed spellings.
template <class F>
std::string Shortest(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    const std::string_view written(buf, static_cast<std::size_t>(res.ptr - buf));
    // Exponents read "E+15" / "E-05" in the game's texts. Built by appending: GCC 12 at -O3 reports inserts
    // at the front of a short string as overlapping copies (-Wrestrict), which they are not.
    const std::size_t e = written.find('e');
    if (e == std::string_view::npos) return std::string(written);
    std::string_view exp = written.substr(e + 1);
    char sign = '+';
    if (!exp.empty() && (exp.front() == '+' || exp.front() == '-')) {
        sign = exp.front();
        exp.remove_prefix(1);
    }
    std::string text(written.substr(0, e));
    text += 'E';
    text += sign;
    if (exp.size() < 2) text.append(2 - exp.size(), '0');
    text += exp;
    return text;
}

void AppendFixed(std::string& out, double value, int decimals, bool groups) {
    char buf[128];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string text(buf, res.ptr);
    // A small negative value can round to zero and keep its sign: -0.004 with two decimals is
    // written "-0.00" and becomes "0.00", while "-0.01" has a nonzero digit and stays.
    if (text == "-0" || (text.rfind("-0.", 0) == 0 && text.find_first_not_of("-0.") == std::string::npos))
        text.erase(0, 1);
    if (!groups) {
        out += text;
        return;
    }
    // Digit groups by copying forwards into `out` (see Shortest for why not inserting).
    const std::size_t start = text[0] == '-' ? 1 : 0;
    std::size_t end = text.find('.');
    if (end == std::string::npos) end = text.size();
    out.append(text, 0, start);
    for (std::size_t i = start; i < end; ++i) {
        // A comma goes wherever a multiple of three digits remains before the point. For
        // "1234567.89", end is 7, so commas precede i = 1 and i = 4, giving "1,234,567.89". The
        // test against start keeps "123456" from beginning with one.
        if (i > start && (end - i) % 3 == 0) out += ',';
        out += text[i];
    }
    out.append(text, end, std::string::npos);
}

// The sign does not count towards the width: -7 with three digits becomes "-007". Longer numbers
// are not cut.
void AppendPadded(std::string& out, long long value, std::size_t digits) {
    std::string text = std::to_string(value < 0 ? -value : value);
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    if (value < 0) out += '-';
    out += text;
}

bool AllZeros(std::string_view spec) { return !spec.empty() && spec.find_first_not_of('0') == std::string_view::npos; }

// Reads the number after the specifier's letter: "F1" gives 1, while "F" alone or a letter
// followed by no number gives the fallback.
int SpecDigits(std::string_view spec, int fallback) {
    if (spec.size() < 2) return fallback;
    int n = 0;
    auto res = std::from_chars(spec.data() + 1, spec.data() + spec.size(), n);
    return res.ec == std::errc() ? n : fallback;
}

} // namespace

std::string OneLineText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, so that bytes from 0x80 up, such as those of UTF-8 text, do not compare as
        // negative and get escaped as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            static constexpr char HEX[] = "0123456789abcdef";
            out += "\\x";
            out += HEX[u >> 4];
            out += HEX[u & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

std::string FloatText(float value) { return Shortest(value); }
std::string DoubleText(double value) { return Shortest(value); }

// Text ignores the specifier, and numbers with an unknown one print as if it were absent.
void FormatArg::AppendTo(std::string& out, std::string_view spec) const {
    switch (mKind) {
    case Kind::Text:
        out += mText;
        return;
    case Kind::Int:
        if (spec.empty()) {
            out += std::to_string(mInt);
        } else if (AllZeros(spec)) {
            AppendPadded(out, mInt, spec.size());
        } else if (spec[0] == 'D' || spec[0] == 'd') {
            AppendPadded(out, mInt, static_cast<std::size_t>(SpecDigits(spec, 0)));
        } else if (spec[0] == 'N' || spec[0] == 'n') {
            // Without a digit count, two decimals are used for integers too: 1234 with "N" gives
            // "1,234.00", with "N0" it gives "1,234".
            AppendFixed(out, static_cast<double>(mInt), SpecDigits(spec, 2), true);
        } else if (spec[0] == 'F' || spec[0] == 'f') {
            AppendFixed(out, static_cast<double>(mInt), SpecDigits(spec, 2), false);
        } else {
            out += std::to_string(mInt);
        }
        return;
    case Kind::Float:
    case Kind::Double:
        if (spec.empty()) {
            // Narrowing back to float matters: 0.1f printed as a double would show the extra
            // digits of its widened value.
            out += mKind == Kind::Float ? Shortest(static_cast<float>(mDouble)) : Shortest(mDouble);
        } else if (AllZeros(spec)) {
            // Halves round away from zero, so 2.5 with "00" gives "03".
            AppendPadded(out, std::llround(mDouble), spec.size());
        } else if (spec[0] == 'N' || spec[0] == 'n') {
            AppendFixed(out, mDouble, SpecDigits(spec, 2), true);
        } else if (spec[0] == 'F' || spec[0] == 'f') {
            AppendFixed(out, mDouble, SpecDigits(spec, 2), false);
        } else {
            out += mKind == Kind::Float ? Shortest(static_cast<float>(mDouble)) : Shortest(mDouble);
        }
        return;
    }
}

// With the arguments "Lap" and 7, "{0}: {1:000}" gives "Lap: 007". Doubled braces stand for single
// ones, so "{{0}}" prints "{0}". Argument text is not scanned again, so braces inside it are kept.
std::string FormatArgs(std::string_view pattern, const FormatArg* args, std::size_t count) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '{') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
                out += '{';
                ++i;
                continue;
            }
            const std::size_t close = pattern.find('}', i);
            if (close == std::string_view::npos) {
                // With no closing brace left, the rest of the pattern is copied as it stands.
                out += pattern.substr(i);
                break;
            }
            std::string_view inside = pattern.substr(i + 1, close - i - 1);
            std::string_view spec;
            if (auto colon = inside.find(':'); colon != std::string_view::npos) {
                spec = inside.substr(colon + 1);
                inside = inside.substr(0, colon);
            }
            std::size_t index = 0;
            auto res = std::from_chars(inside.data(), inside.data() + inside.size(), index);
            // The index must fill the whole part before the colon, so "{}" and "{0x}" are not
            // placeholders.
            if (res.ec == std::errc() && res.ptr == inside.data() + inside.size() && index < count) {
                args[index].AppendTo(out, spec);
            } else {
                // A placeholder without an argument stays visible rather than vanishing.
                out += pattern.substr(i, close - i + 1);
            }
            i = close;
        } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace Platform
