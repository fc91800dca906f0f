// The save store's compound values from hostile bytes, each blob given to both decoders. A refused blob
// must say why; an accepted one must be exactly one encoding: encoding it again gives as many bytes, and
// those decode to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/store/SaveCodec.h"

namespace {

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "save codec fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

template <class T, class Decode, class Encode>
void Check(std::span<const std::uint8_t> blob, Decode decode, Encode encode) {
    std::string whyNot;
    const std::optional<T> value = decode(blob, &whyNot);
    if (!value) {
        if (whyNot.empty()) Broken("refused without a reason", std::to_string(blob.size()) + " bytes");
        return;
    }
    std::vector<std::uint8_t> again;
    encode(*value, again);
    if (again.size() != blob.size()) Broken("an accepted blob is not one exact encoding", whyNot);
    const std::optional<T> twice = decode(again, &whyNot);
    if (!twice || *twice != *value) Broken("an encoding does not decode to its value", whyNot);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::span<const std::uint8_t> blob(bytes, size);
    Check<Platform::BoolMap>(blob, Platform::DecodeBoolMap, Platform::EncodeBoolMap);
    Check<Platform::BoolList>(blob, Platform::DecodeBoolList, Platform::EncodeBoolList);
    return 0;
}
