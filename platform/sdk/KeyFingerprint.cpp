#include "platform/sdk/KeyFingerprint.h"

#include <cstdint>
#include <cstdio>

namespace Platform {

std::string KeyFingerprint(std::string_view key) {
    if (key.empty()) return "none";
    // FNV-1a over a salt and the key, then a final avalanche so that similar keys differ in every digit.
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](std::string_view bytes) {
        for (unsigned char c : bytes) {
            h ^= c;
            h *= 0x100000001b3ull;
        }
    };
    mix("velmora-key-fingerprint");
    mix(key);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(h >> 32));
    return text;
}

} // namespace Platform
