/*
 * Turns bool maps and bool lists into flat little-endian bytes and back. The encoders clear the
 * caller's buffer and then append, so one buffer can serve many saves. The decoders pull fields
 * through a bounds-checked cursor, test the claimed count against the bytes left before building
 * anything, and give up at the first mismatch with a reason, so a partly decoded value never
 * reaches the caller.
 */
#include "platform/store/SaveCodec.h"

#include <limits>

#include "platform/core/Check.h"
#include "platform/core/Format.h"

namespace Platform {

namespace {

// The smallest dictionary entry: an empty key's length and its value byte.
constexpr std::size_t MIN_ENTRY_BYTES = 4 + 1;

void PutU32(std::vector<std::uint8_t>& out, std::size_t value) {
    VELMORA_CHECK(value <= std::numeric_limits<std::uint32_t>::max(), "save value too large to encode");
    // Lowest byte first, whatever the machine's byte order: 258 goes out as 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

/// Reads forward through untrusted bytes; every read says whether the bytes were there.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : mBytes(bytes) {}

    // Cannot wrap below zero, because each read checks this count before it advances mPos.
    std::size_t Remaining() const { return mBytes.size() - mPos; }

    bool U32(std::uint32_t& value) {
        if (Remaining() < 4) return false;
        value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(mBytes[mPos + i]) << (8 * i);
        mPos += 4;
        return true;
    }

    bool Bool(bool& value) {
        // A byte above 1 is refused rather than read as true, and the position stays on it.
        if (Remaining() < 1 || mBytes[mPos] > 1) return false;
        value = mBytes[mPos++] == 1;
        return true;
    }

    bool Text(std::size_t length, std::string& text) {
        // Comparing with what is left, instead of adding length to mPos, keeps a huge claimed
        // length from overflowing.
        if (Remaining() < length) return false;
        text.assign(reinterpret_cast<const char*>(mBytes.data() + mPos), length);
        mPos += length;
        return true;
    }

private:
    std::span<const std::uint8_t> mBytes;
    std::size_t mPos = 0;
};

template <class T>
std::optional<T> Fail(std::string* whyNot, std::string reason) {
    if (whyNot) *whyNot = std::move(reason);
    return std::nullopt;
}

} // namespace

void EncodeBoolMap(const BoolMap& map, std::vector<std::uint8_t>& out) {
    out.clear();
    PutU32(out, map.size());
    for (const auto& [key, value] : map) {
        PutU32(out, key.size());
        out.insert(out.end(), key.begin(), key.end());
        out.push_back(value ? 1 : 0);
    }
}

void EncodeBoolList(const BoolList& list, std::vector<std::uint8_t>& out) {
    out.clear();
    out.reserve(4 + list.size());
    PutU32(out, list.size());
    for (bool value : list) out.push_back(value ? 1 : 0);
}

std::optional<BoolMap> DecodeBoolMap(std::span<const std::uint8_t> bytes, std::string* whyNot) {
    Reader in(bytes);
    std::uint32_t count = 0;
    if (!in.U32(count)) return Fail<BoolMap>(whyNot, Format("{0} bytes is too short for a dictionary", bytes.size()));
    // With 14 bytes left, at most 14 / 5 = 2 entries fit, so a count of 3 fails before the loop
    // starts. Dividing avoids the overflow that multiplying count could cause.
    if (count > in.Remaining() / MIN_ENTRY_BYTES)
        return Fail<BoolMap>(whyNot, Format("dictionary claims {0} entries in {1} bytes", count, bytes.size()));
    BoolMap map;
    std::string key;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        bool value = false;
        if (!in.U32(length) || !in.Text(length, key))
            return Fail<BoolMap>(whyNot, Format("dictionary entry {0} runs past the end", i));
        if (!in.Bool(value)) return Fail<BoolMap>(whyNot, Format("dictionary entry {0} has no 0/1 value", i));
        // emplace keeps the first entry when a key repeats, so without this test the second value
        // would vanish silently.
        if (!map.emplace(std::move(key), value).second)
            return Fail<BoolMap>(whyNot, Format("dictionary entry {0} repeats a key", i));
        key.clear();
    }
    if (in.Remaining() != 0)
        return Fail<BoolMap>(whyNot, Format("{0} stray bytes after the dictionary", in.Remaining()));
    return map;
}

std::optional<BoolList> DecodeBoolList(std::span<const std::uint8_t> bytes, std::string* whyNot) {
    Reader in(bytes);
    std::uint32_t count = 0;
    if (!in.U32(count)) return Fail<BoolList>(whyNot, Format("{0} bytes is too short for a list", bytes.size()));
    // Each element takes one byte, so this equality rules out both missing and stray bytes and
    // bounds the allocation below; no check is needed after the loop.
    if (count != in.Remaining())
        return Fail<BoolList>(whyNot, Format("list claims {0} elements but holds {1} bytes", count, in.Remaining()));
    BoolList list(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        bool value = false;
        if (!in.Bool(value)) return Fail<BoolList>(whyNot, Format("list element {0} is not 0/1", i));
        list[i] = value;
    }
    return list;
}

} // namespace Platform
