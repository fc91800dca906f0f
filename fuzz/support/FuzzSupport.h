// What the fuzz targets share: a quiet world whose log holds the lines of the input at hand, a stop that
// shows them, and one scratch folder per process for the files a target reads and writes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/World.h"

namespace Fuzz {

/// Log lines are kept, not echoed; a target clears them before each input.
Platform::World& QuietWorld();

/// The start of one input: the quiet world is current, and its log holds only this input's lines.
class InputScope {
public:
    InputScope();
    Platform::Log& Log() { return QuietWorld().GetLog(); }

private:
    Platform::WorldScope mScope;
};

/// Prints "`target`: `what`: `detail`" and the quiet world's log, then aborts so that libFuzzer keeps the input.
[[noreturn]] void Broken(const char* target, const char* what, const std::string& detail);

/// Makes this process's scratch folder, named after `name`, under FUZZ_SCRATCH or TMPDIR (scripts/fuzz points
/// them at memory), and removes it at a normal exit. Called once, from LLVMFuzzerInitialize.
const std::filesystem::path& MakeScratch(const char* name);
/// The folder MakeScratch made.
const std::filesystem::path& Scratch();
/// Removes everything inside the scratch folder, so that each input starts from an empty one.
void EmptyScratch();

/// Writes `bytes` as the whole of `file`.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);
/// Empties the scratch folder and writes `bytes` as its file `name`; returns that file's path.
std::filesystem::path FreshFile(const std::filesystem::path& name, std::string_view bytes);

} // namespace Fuzz
