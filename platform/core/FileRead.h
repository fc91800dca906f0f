// Reading a whole file that came from outside (the data folder, the command line, the content folder).
// Only regular files are opened, so a FIFO or a device named in their place cannot hang the game, and what is
// read is bounded, so /dev/urandom-sized input cannot exhaust memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Unreadable };

struct FileText {
    ReadStatus status = ReadStatus::Missing;
    std::string text;
    bool Ok() const { return status == ReadStatus::Ok; }
};

/// One megabyte: far above any settings or state file the game writes.
inline constexpr std::size_t DEFAULT_READ_LIMIT = std::size_t{1} << 20;

/// Reads `path` whole when it is a regular file (symbolic links followed) of at most `maxBytes`.
FileText ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes = DEFAULT_READ_LIMIT);

/// "missing", "not a regular file", "larger than the limit", "unreadable" — for one-line error messages.
std::string_view Describe(ReadStatus status);

} // namespace Platform
