// Composite formatting of log lines and captions: "score pct = {0} / {1}", "{0}_{1:00000}", "{0:D3}".
// Numbers print as the game's texts expect: shortest round-trip floats ("0.75", "1"), enums by name,
// booleans as "True"/"False".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Enum.h"

namespace Platform {

/// One formatted argument. Built implicitly from the value types the game prints.
class FormatArg {
public:
    FormatArg(int v) : mKind(Kind::Int), mInt(v) {}
    FormatArg(long v) : mKind(Kind::Int), mInt(v) {}
    FormatArg(long long v) : mKind(Kind::Int), mInt(v) {}
    FormatArg(unsigned v) : mKind(Kind::Int), mInt(v) {}
    FormatArg(unsigned long v) : mKind(Kind::Int), mInt(static_cast<long long>(v)) {}
    FormatArg(unsigned long long v) : mKind(Kind::Int), mInt(static_cast<long long>(v)) {}
    FormatArg(float v) : mKind(Kind::Float), mDouble(v) {}
    FormatArg(double v) : mKind(Kind::Double), mDouble(v) {}
    FormatArg(bool v) : mKind(Kind::Text), mText(v ? "True" : "False") {}
    FormatArg(const char* v) : mKind(Kind::Text), mText(v ? v : "") {}
    FormatArg(std::string_view v) : mKind(Kind::Text), mText(v) {}
    FormatArg(const std::string& v) : mKind(Kind::Text), mText(v) {}
    template <class E>
    requires std::is_enum_v<E> FormatArg(E v) : mKind(Kind::Int), mInt(static_cast<long long>(v)) {
        if (std::string_view name = EnumName(v); !name.empty()) {
            mKind = Kind::Text;
            mText = name;
        }
    }

    void AppendTo(std::string& out, std::string_view spec) const;

private:
    enum class Kind { Int, Float, Double, Text };
    Kind mKind;
    long long mInt = 0;
    double mDouble = 0;
    std::string_view mText;
};

std::string FormatArgs(std::string_view pattern, const FormatArg* args, std::size_t count);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(pattern, nullptr, 0);
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatArgs(pattern, list, sizeof...(Args));
    }
}

/// `text` as one printable line: control characters written as escapes (\n, \t, \x1b). Texts that come
/// from data go through it before they reach a log line, so an error stays one line.
std::string OneLineText(std::string_view text);

/// The shortest text that reads back as the same float ("0.1", "2.99", "1").
std::string FloatText(float value);
std::string DoubleText(double value);

} // namespace Platform
