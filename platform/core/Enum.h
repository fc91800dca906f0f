// Names of enumeration members, for log lines ("ChosenCar=Cadillac_Escalade") and scene files.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace Platform {

struct EnumEntry {
    int value;
    const char* name;
};

/// An enumeration E is named when `EnumEntries(E{})` is found by argument-dependent lookup.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumEntries(e) } -> std::convertible_to<std::span<const EnumEntry>>;
};

template <class E>
std::string_view EnumName(E value) {
    if constexpr (NamedEnum<E>) {
        for (const EnumEntry& entry : EnumEntries(E{}))
            if (entry.value == static_cast<int>(value)) return entry.name;
    }
    return {};
}

template <class E>
std::optional<E> EnumFromName(std::string_view name) {
    if constexpr (NamedEnum<E>) {
        for (const EnumEntry& entry : EnumEntries(E{}))
            if (name == entry.name) return static_cast<E>(entry.value);
    }
    return std::nullopt;
}

} // namespace Platform

/// Declares the member names of an enumeration: VELMORA_ENUM_NAMES(CarType, {0, "Lincoln_MKT"}, ...).
/// Place it in the enumeration's namespace.
#define VELMORA_ENUM_NAMES(Enum, ...)                                                                                  \
    inline std::span<const ::Platform::EnumEntry> EnumEntries(Enum) {                                                  \
        static constexpr ::Platform::EnumEntry kEntries[] = {__VA_ARGS__};                                             \
        return kEntries;                                                                                               \
    }
