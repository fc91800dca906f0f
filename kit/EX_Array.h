// Operations on arrays. Searching and sorting are left to <algorithm>; these are the ones the kit calls.
#pragma once

#include <array>
#include <cstddef>

namespace Orin::EX_Array {

template <class T, std::size_t N>
bool ContainsIndex(const std::array<T, N>&, long long i) {
    return i >= 0 && i < static_cast<long long>(N);
}

template <class T, std::size_t N>
T ElementAtOrDefault(const std::array<T, N>& array, long long i) {
    return ContainsIndex(array, i) ? array[static_cast<std::size_t>(i)] : T{};
}

} // namespace Orin::EX_Array
