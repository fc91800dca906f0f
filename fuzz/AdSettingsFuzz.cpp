// The local ad network's settings file of hostile bytes, and the same bytes as a command-line override:
// whatever they hold, every setting stays within its range, and each complaint is one line.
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
#include "platform/sdk/LocalAdSettings.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Broken(const char* what, double value) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g", value);
    Fuzz::Broken("ad settings fuzz", what, shown);
}

void CheckInRange(const Platform::LocalAdSettings& s) {
    for (double rate : {s.fillRate, s.displayFailureRate, s.earlyCloseRate})
        if (!(rate >= 0 && rate <= 1)) Broken("a rate outside 0..1", rate);
    if (!(s.loadSeconds >= 0 && s.loadSeconds <= 1e9)) Broken("a load time out of range", s.loadSeconds);
    if (!(s.onScreenSeconds >= 0.01 && s.onScreenSeconds <= 1e9))
        Broken("an on-screen time out of range", s.onScreenSeconds);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::MakeScratch("ads");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Fuzz::InputScope scope;
    Platform::Log& log = scope.Log();
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const fs::path file = Fuzz::Scratch() / "ads.json";
    Fuzz::WriteFile(file, input);
    // A refused file gives nothing; the command line's overrides then start from the defaults.
    Platform::LocalAdSettings settings = Platform::LocalAdSettings::Load(file).value_or(Platform::LocalAdSettings{});
    CheckInRange(settings);
    // The same bytes as one "name=value" of the command line, over what the file gave.
    settings.ApplyOverride(input);
    CheckInRange(settings);
    for (const Platform::LogLine& line : log.Lines())
        if (line.text.find_first_of("\r\n") != std::string::npos) Broken("a log line is not one line", 0);
    return 0;
}
