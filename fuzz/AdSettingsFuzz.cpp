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
#include <unistd.h>

#include "platform/core/World.h"
#include "platform/sdk/LocalAdSettings.h"

namespace {

namespace fs = std::filesystem;

Platform::World& QuietWorld() {
    static Platform::World world([] {
        Platform::WorldOptions options;
        options.echoLog = false;
        options.captureLog = true;
        return options;
    }());
    return world;
}

[[noreturn]] void Broken(const char* what, double value) {
    std::fprintf(stderr, "ad settings fuzz: %s: %g\n", what, value);
    for (const Platform::LogLine& line : QuietWorld().GetLog().Lines())
        std::fprintf(stderr, "  log: %s\n", line.text.c_str());
    std::abort();
}

const fs::path& Scratch() {
    static const fs::path folder = [] {
        const char* base = std::getenv("FUZZ_SCRATCH");
        if (!base || !*base) base = std::getenv("TMPDIR");
        std::string pattern = (fs::path(base && *base ? base : "/tmp") / "velmora-ads-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) Broken("cannot make a scratch folder", 0);
        return fs::path(pattern);
    }();
    return folder;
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
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const fs::path file = Scratch() / "ads.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    Platform::LocalAdSettings settings = Platform::LocalAdSettings::Load(file);
    CheckInRange(settings);
    // The same bytes as one "name=value" of the command line, over what the file gave.
    settings.ApplyOverride(input);
    CheckInRange(settings);
    for (const Platform::LogLine& line : log.Lines())
        if (line.text.find_first_of("\r\n") != std::string::npos) Broken("a log line is not one line", 0);
    return 0;
}
