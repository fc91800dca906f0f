// Look-ups with a fallback on any map type.
#pragma once

namespace Orin::EX_Dictionary {

// Looks the key up with one find and returns a copy of the value, so a missing key is not inserted
// and the map stays unchanged.
template <class Map, class Key>
auto GetOrDefault(const Map& map, const Key& key) -> typename Map::mapped_type {
    auto it = map.find(key);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

template <class Map, class Key>
auto GetOrDefault(const Map& map, const Key& key, const typename Map::mapped_type& fallback) ->
    typename Map::mapped_type {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

} // namespace Orin::EX_Dictionary
