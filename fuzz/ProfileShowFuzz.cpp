// A whole save.db of hostile bytes, printed the way `velmora profile show` prints it. Whatever the bytes,
// the printer must not crash, hang or write: it prints one JSON object with the thirteen keys and the sound
// switch, or nothing after one error line, and the file stays as it was, byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzSupport.h"
#include "game/flow/ProfileStore.h"
#include "platform/core/World.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    Fuzz::Broken("profile show fuzz", what, detail);
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The store's private copy of a file with a hot journal goes to the temporary folder: the scratch one,
    // in memory when scripts/fuzz runs it, rather than the disk.
    setenv("TMPDIR", Fuzz::MakeScratch("show").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Fuzz::InputScope scope;
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    const fs::path file = Fuzz::FreshFile(Platform::SaveStore::FILE_NAME, input);
    const fs::path& folder = Fuzz::Scratch();
    std::error_code error;

    const std::optional<std::string> shown = Orin::Velmora::ShowStoredProfile(folder);
    std::size_t errors = 0;
    for (const Platform::LogLine& line : Fuzz::QuietWorld().GetLog().Lines()) {
        if (line.text.find('\n') != std::string::npos) Broken("a log line holds a line break", line.text);
        errors += line.error ? 1 : 0;
    }
    if (!shown && errors != 1) Broken("nothing shown, but not with one error line", std::to_string(errors));
    if (shown) {
        const nlohmann::json parsed = nlohmann::json::parse(*shown, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) Broken("the profile printed is not a JSON object", *shown);
        if (parsed.size() != Orin::Velmora::PROFILE_KEYS.size() + 1 || !parsed.contains(Orin::Velmora::SOUND_KEY))
            Broken("not the thirteen keys and the sound switch", *shown);
    }
    if (ReadAll(file) != input) Broken("showing the profile changed the file", std::to_string(size) + " bytes");
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.path() != file) Broken("showing the profile left a file behind", entry.path().string());
    Fuzz::EmptyScratch();
    return 0;
}
