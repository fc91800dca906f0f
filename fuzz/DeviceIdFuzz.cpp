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

#include "fuzz/support/FuzzSupport.h"
#include "platform/core/World.h"
#include "platform/sdk/LocalDeviceIdService.h"

namespace {

namespace fs = std::filesystem;
using Platform::LocalDeviceIdService;

[[noreturn]] void Broken(const char* what, const std::string& detail) { Fuzz::Broken("device id fuzz", what, detail); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::MakeScratch("device");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Fuzz::InputScope scope;
    Platform::Log& log = scope.Log();
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    Fuzz::FreshFile(LocalDeviceIdService::FILE_NAME, input);
    const fs::path& folder = Fuzz::Scratch();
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
