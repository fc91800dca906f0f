/*
 * Keeps two process-wide objects in function-local statics: the log-capturing world and the
 * scratch folder's path. MakeScratch has to run before Scratch, EmptyScratch or FreshFile, which
 * abort through Broken while the path is empty. InputScope clears the log, so the lines Broken
 * prints belong to the current input.
 */
#include "fuzz/support/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace Fuzz {

namespace fs = std::filesystem;

namespace {

fs::path& Folder() {
    static fs::path folder;
    return folder;
}

} // namespace

Platform::World& QuietWorld() {
    static Platform::World world([] {
        Platform::WorldOptions options;
        options.echoLog = false;
        options.captureLog = true;
        return options;
    }());
    return world;
}

InputScope::InputScope() : mScope(QuietWorld()) { QuietWorld().GetLog().ClearLines(); }

void Broken(const char* target, const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s: %s\n", target, what, detail.c_str());
    for (const Platform::LogLine& line : QuietWorld().GetLog().Lines())
        std::fprintf(stderr, "  log: %s\n", line.text.c_str());
    std::abort();
}

const fs::path& MakeScratch(const char* name) {
    // Made before the exit handler is registered, so that the path is still there when the handler runs.
    fs::path& folder = Folder();
    if (!folder.empty()) return folder;
    const char* base = std::getenv("FUZZ_SCRATCH");
    // A variable that is set but empty counts as unset, so the choice falls from FUZZ_SCRATCH to
    // TMPDIR to /tmp. For the name "save" the last case gives /tmp/velmora-save-fuzz-XXXXXX.
    if (!base || !*base) base = std::getenv("TMPDIR");
    std::string pattern =
        (fs::path(base && *base ? base : "/tmp") / ("velmora-" + std::string(name) + "-fuzz-XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so `pattern` must be writable and holds the
    // real path afterwards.
    if (!mkdtemp(pattern.data())) Broken(name, "cannot make a scratch folder", pattern);
    folder = pattern;
    std::atexit([] {
        // The error_code overload keeps a failed removal from throwing inside an exit handler. An
        // abort skips this handler, so the folder stays behind after Broken.
        std::error_code ignored;
        fs::remove_all(Folder(), ignored);
    });
    return folder;
}

const fs::path& Scratch() {
    const fs::path& folder = Folder();
    if (folder.empty()) Broken("fuzz", "no scratch folder", "MakeScratch was not called");
    return folder;
}

void EmptyScratch() {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(Scratch(), error))
        fs::remove_all(entry.path(), error);
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path FreshFile(const fs::path& name, std::string_view bytes) {
    EmptyScratch();
    const fs::path file = Scratch() / name;
    WriteFile(file, bytes);
    return file;
}

} // namespace Fuzz
