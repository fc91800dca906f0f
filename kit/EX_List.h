// Operations on indexable lists (std::vector and the like).
#pragma once

#include <cstddef>
#include <utility>

#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace Orin::EX_List {

template <class List>
bool ContainsIndex(const List& list, long long i) {
    return i >= 0 && i < static_cast<long long>(list.size());
}

/// Element i, or the element type's empty value when i is out of range.
template <class List>
auto ElementAtOrDefault(const List& list, long long i) -> typename List::value_type {
    if (!ContainsIndex(list, i)) return typename List::value_type{};
    return list[static_cast<std::size_t>(i)];
}

template <class List>
long long LastIndex(const List& list) {
    return static_cast<long long>(list.size()) - 1;
}

template <class List>
auto& First(List& list) {
    return list.front();
}
template <class List>
auto& Last(List& list) {
    return list.back();
}

template <class List>
auto RemoveHead(List& list) -> typename List::value_type {
    auto value = std::move(list.front());
    list.erase(list.begin());
    return value;
}
template <class List>
auto RemoveTail(List& list) -> typename List::value_type {
    auto value = std::move(list.back());
    list.pop_back();
    return value;
}

/// In-place Fisher–Yates shuffle: for n = count down to 2, swap element n − 1 with one picked in 0 … n − 1.
template <class List>
void Shuffle_Fisher_Yates(List& list, Platform::Random& random) {
    for (long long n = static_cast<long long>(list.size()); n > 1; --n) {
        const int k = random.Range(0, static_cast<int>(n));
        using std::swap;
        swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n - 1)]);
    }
}

/// With the current world's generator (a seeded run repeats exactly).
template <class List>
void Shuffle_Fisher_Yates(List& list) {
    Platform::World* world = Platform::World::Current();
    if (world) {
        Shuffle_Fisher_Yates(list, world->GetRandom());
    } else {
        Platform::Random random;
        Shuffle_Fisher_Yates(list, random);
    }
}

} // namespace Orin::EX_List
