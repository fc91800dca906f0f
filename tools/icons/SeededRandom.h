// A small random source whose sequence is fixed by its seed on every machine and compiler (the standard
// library's distributions are not), so generated pictures come out the same byte for byte.
#pragma once

#include <cstdint>

namespace Icons {

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : mState(seed) {}

    std::uint64_t Next() {
        // splitmix64
        std::uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// A whole number in 0 .. count − 1 (0 when count is 0).
    int Below(int count) { return count <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(count)); }
    /// A number in [low, high).
    float Range(float low, float high) {
        const float unit = static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24);
        return low + (high - low) * unit;
    }
    bool Chance(float probability) { return Range(0, 1) < probability; }

private:
    std::uint64_t mState;
};

} // namespace Icons
