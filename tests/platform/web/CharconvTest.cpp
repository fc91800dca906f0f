// The browser build's standard library gets its floating-point <charconv> and std::bit_cast from
// platform/web/compat. These are the standard's answers (what the desktop's library gives); a shim that
// picks the wrong form or drops a digit changes every number the game prints or reads from its data.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace {

// Without a format or precision, to_chars picks the shortest text that reads back as the same
// value. It writes no terminator, so the string is built from the returned end pointer. The
// template keeps the argument's type, because float and double have different shortest texts.
template <class F>
std::string Shortest(F value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

TEST(Charconv, ShortestTextIsTheStandardsForDoubles) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.1, "0.1"},
        {1.0, "1"},
        {0.3, "0.3"},
        {-2.5, "-2.5"},
        {100.0, "100"},
        {123456.0, "123456"},
        {123456789.0, "123456789"},
        {1234567890123.0, "1234567890123"},
        // Scientific once it is shorter; fixed on a tie.
        {1e15, "1e+15"},
        {1e21, "1e+21"},
        {1e22, "1e+22"},
        {0.001, "0.001"},
        {0.0001, "1e-04"},
        {1e-5, "1e-05"},
        {1.5e-7, "1.5e-07"},
        // Whole numbers past the round-trip digits are written exactly.
        {12345678901234567890.0, "12345678901234567168"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.0, "0"},
        {-0.0, "-0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shortest(c.value), c.text) << c.text;
}

// These go through the float overload: widened to double first, 0.1f would print as
// 0.10000000149011612. 1e7f turns scientific at eight characters against five, but 16777216 stays
// fixed because its scientific form needs all its digits.
TEST(Charconv, ShortestTextIsTheStandardsForFloats) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {2.5f, "2.5"},
        {3.14159f, "3.14159"},
        {1e7f, "1e+07"},
        {1e10f, "1e+10"},
        {1234567.0f, "1234567"},
        {12345678.0f, "12345678"},
        {16777216.0f, "16777216"},
        {FLT_MAX, "3.4028235e+38"},
        {1e-45f, "1e-45"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shortest(c.value), c.text) << c.text;
}

TEST(Charconv, FixedRoundsAsPrintfAndReportsAShortBuffer) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, 2.345, std::chars_format::fixed, 2);
    EXPECT_EQ(std::string(buffer, r.ptr), "2.35");
    r = std::to_chars(buffer, buffer + sizeof buffer, -0.004, std::chars_format::fixed, 2);
    EXPECT_EQ(std::string(buffer, r.ptr), "-0.00");
    // 1234.5 is exactly representable, so this is a true tie and goes to the even neighbour, 1234.
    r = std::to_chars(buffer, buffer + sizeof buffer, 1234.5, std::chars_format::fixed, 0);
    EXPECT_EQ(std::string(buffer, r.ptr), "1234");
    // "1234.5" needs six characters and gets three. On failure the returned pointer is the end of
    // the buffer, not the place where writing stopped.
    r = std::to_chars(buffer, buffer + 3, 1234.5);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buffer + 3);
}

TEST(Charconv, ReadingFollowsTheStandardsPattern) {
    struct Case {
        const char* text;
        double value;
        std::errc error;
        // Characters consumed. A number out of range still consumes its whole text, as in "1e999"
        // with 5, while text that matches no number consumes 0.
        std::size_t used;
    };
    const Case cases[] = {
        {"0.25", 0.25, std::errc(), 4},
        {"-1.5e3", -1500, std::errc(), 6},
        {"12abc", 12, std::errc(), 2},
        {"1e999", 0, std::errc::result_out_of_range, 5},
        // No plus sign, no leading space, no hexadecimal: the standard's pattern refuses them.
        {"+1", 0, std::errc::invalid_argument, 0},
        {" 1", 0, std::errc::invalid_argument, 0},
        {"0x10", 0, std::errc(), 1},
        {"", 0, std::errc::invalid_argument, 0},
        {"abc", 0, std::errc::invalid_argument, 0},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        double value = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
        EXPECT_EQ(r.ec, c.error) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(r.ptr - text.data()), c.used) << c.text;
        // The value is compared on success only; the zeros in the failing rows are placeholders.
        if (c.error == std::errc()) EXPECT_EQ(value, c.value) << c.text;
    }
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the float overload has to
    // check its own range.
    float f = 0;
    const std::string big = "1e39";
    EXPECT_EQ(std::from_chars(big.data(), big.data() + big.size(), f).ec, std::errc::result_out_of_range);
    // Reading stops at the end given, not at the string's terminator.
    const std::string longer = "1.2345";
    double d = 0;
    const auto r = std::from_chars(longer.data(), longer.data() + 3, d);
    EXPECT_EQ(d, 1.2);
    EXPECT_EQ(r.ptr, longer.data() + 3);
}

TEST(Charconv, ShortestTextReadsBackToTheSameValue) {
    // Values that need many digits or a large exponent. 0.1 + 0.2 is not the double nearest 0.3
    // and needs 17 digits; 9007199254740993 is 2^53 + 1, which the literal already rounds to
    // 9007199254740992.
    const double values[] = {1.0 / 3, 2.0 / 3, 1e-300, 6.02214076e23, 0.1 + 0.2, 9007199254740993.0};
    for (double v : values) {
        const std::string text = Shortest(v);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, v) << text;
    }
}

// Compares bit patterns, where a value conversion would turn 1.0f into 1. Negative zero has just
// its sign bit set, which an ordinary comparison with 0.0 would not show.
TEST(BitCast, KeepsTheBits) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(1.0f), 0x3f800000u);
    EXPECT_EQ(std::bit_cast<float>(0xc0000000u), -2.0f);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(-0.0), 0x8000000000000000ull);
}

} // namespace
