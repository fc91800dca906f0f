// Service keys are secrets: they never reach a log line or a file in the clear. A short fingerprint tells
// two keys apart in a log without giving the key away (32 bits of a salted hash leave many keys per value).
#pragma once

#include <string>
#include <string_view>

namespace Platform {

/// Eight hex digits, or "none" for an empty key.
std::string KeyFingerprint(std::string_view key);

} // namespace Platform
