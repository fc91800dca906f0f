/*
 * Expands one 64-bit seed into four state words, steps them with xoshiro256**, and derives bounded
 * integers and floats from the raw output. Draws share that state, so adding or removing one
 * changes the results of those after it.
 */
#include "platform/core/Random.h"

namespace Platform {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
} // namespace

void Random::Seed(std::uint64_t seed) {
    // SplitMix advances seed on each call and maps distinct inputs to distinct outputs, so at most
    // one word is zero. An all-zero state would yield zeros forever.
    for (auto& s : mState) s = SplitMix(seed);
}

std::uint64_t Random::NextU64() {
    // xoshiro256**
    const std::uint64_t result = Rotl(mState[1] * 5, 7) * 9;
    const std::uint64_t t = mState[1] << 17;
    mState[2] ^= mState[0];
    mState[3] ^= mState[1];
    mState[1] ^= mState[2];
    mState[0] ^= mState[3];
    mState[2] ^= t;
    mState[3] = Rotl(mState[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting because INT_MIN to INT_MAX overflows an int; -2 to 3 gives a span
    // of 5.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = NextU64();
    } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float Random::Value() {
    constexpr std::uint32_t kSteps = (1u << 24) - 1;
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 makes 1.0 reachable.
    const std::uint32_t r = static_cast<std::uint32_t>(NextU64() >> 40);
    return static_cast<float>(r) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) {
    const float v = min + (max - min) * Value();
    // Rounding can carry v just past max.
    return v > max && max >= min ? max : v;
}

} // namespace Platform
