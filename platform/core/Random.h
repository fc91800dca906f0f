// A seedable random generator: the same seed gives the same sequence on every machine.
#pragma once

#include <cstdint>

namespace Platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5EED5EEDull) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint64_t NextU64();
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [min, max], both bounds included.
    float Range(float min, float max);
    /// Uniform float in [0, 1], both included.
    float Value();

private:
    std::uint64_t mState[4];
};

} // namespace Platform
