// Byte encodings of the save store's two compound values. Decoding takes untrusted bytes (a damaged or
// hand-edited save): it checks every length before reading and never allocates more than the input
// could hold, so it is safe to feed arbitrary data.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Platform {

/// Text → bool, ordered so that the same contents always encode to the same bytes.
using BoolMap = std::map<std::string, bool, std::less<>>;
using BoolList = std::vector<bool>;

/// count:u32le, then per entry (in key order) keyLength:u32le, key bytes, value byte 0|1.
void EncodeBoolMap(const BoolMap& map, std::vector<std::uint8_t>& out);
/// count:u32le, then one byte 0|1 per element.
void EncodeBoolList(const BoolList& list, std::vector<std::uint8_t>& out);

/// Nothing when the bytes are not exactly one valid encoding; `whyNot` then says what was wrong.
std::optional<BoolMap> DecodeBoolMap(std::span<const std::uint8_t> bytes, std::string* whyNot = nullptr);
std::optional<BoolList> DecodeBoolList(std::span<const std::uint8_t> bytes, std::string* whyNot = nullptr);

} // namespace Platform
