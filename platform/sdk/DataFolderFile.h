// Writing the stand-ins' files in the data folder without ever blocking on what someone put there: a FIFO
// or a device under one of our names is refused instead of opened, and a file is replaced only whole.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

/// Writes `text` to "<path>.tmp" and renames it over `path`, so a crash leaves the old file or the new one.
/// Empty on success, else why not (for one log line).
std::string ReplaceFileWhole(const std::filesystem::path& path, std::string_view text);

/// Appends `text` to `path` (made when missing), which must be a regular file. Empty on success, else why not.
std::string AppendToRegularFile(const std::filesystem::path& path, std::string_view text);

/// Renames `path` to "<path><suffix>", or "<path><suffix>-2", "-3", … (the first name not taken), so that an
/// earlier copy is never replaced. The new name, or nothing (with why in `whyNot`) when it could not be moved.
std::optional<std::filesystem::path> MoveAsideKeepingEarlierCopies(const std::filesystem::path& path,
                                                                   std::string_view suffix, std::string& whyNot);

} // namespace Platform
