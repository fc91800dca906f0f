// A device-id file of hostile bytes: the stand-in gives a valid identifier whatever it holds, keeps the one
// the file holds when it is valid, says in at most one line why it made another, and a second start gives the
// same identifier.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/core/World.h"
#include "platform/sdk/LocalDeviceIdService.h"

namespace {

namespace fs = std::filesystem;
using Platform::LocalDeviceIdService;

Platform::World& QuietWorld() {
    static Platform::World world([] {
        Platform::WorldOptions options;
        options.echoLog = false;
        options.captureLog = true;
        return options;
    }());
    return world;
}

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "device id fuzz: %s: %s\n", what, detail.c_str());
    for (const Platform::LogLine& line : QuietWorld().GetLog().Lines())
        std::fprintf(stderr, "  log: %s\n", line.text.c_str());
    std::abort();
}

const fs::path& Scratch() {
    static const fs::path folder = [] {
        const char* base = std::getenv("FUZZ_SCRATCH");
        if (!base || !*base) base = std::getenv("TMPDIR");
        std::string pattern = (fs::path(base && *base ? base : "/tmp") / "velmora-device-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) Broken("cannot make a scratch folder", pattern);
        return fs::path(pattern);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)Scratch();
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(Scratch(), ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Platform::WorldScope scope(QuietWorld());
    Platform::Log& log = QuietWorld().GetLog();
    log.ClearLines();
    const fs::path& folder = Scratch();
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) fs::remove_all(entry.path(), error);
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    {
        std::ofstream out(folder / LocalDeviceIdService::FILE_NAME, std::ios::binary | std::ios::trunc);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    const std::string id = LocalDeviceIdService(folder).Identifier();
    if (!LocalDeviceIdService::IsValid(id)) Broken("not a valid identifier", id);
    const std::string_view firstLine = input.substr(0, input.find('\n'));
    const bool kept = input.size() <= LocalDeviceIdService::MAX_FILE_BYTES && LocalDeviceIdService::IsValid(firstLine);
    if (kept && id != firstLine) Broken("a valid identifier in the file was not kept", id);
    if (log.ErrorCount() != (kept ? 0u : 1u)) Broken("not one line for a file that is not kept", std::to_string(size));
    log.ClearLines();
    if (LocalDeviceIdService(folder).Identifier() != id) Broken("the next start gives another identifier", id);
    if (log.ErrorCount() != 0) Broken("the identifier written is not read back cleanly", id);
    return 0;
}
