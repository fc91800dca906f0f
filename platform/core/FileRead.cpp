#include "platform/core/FileRead.h"

#include <fstream>
#include <system_error>

namespace Platform {

FileText ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    FileText result;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        result.status = ec && ec != std::errc::no_such_file_or_directory ? ReadStatus::Unreadable : ReadStatus::Missing;
        return result;
    }
    if (!std::filesystem::is_regular_file(status)) {
        result.status = ReadStatus::NotRegular;
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.status = ReadStatus::Unreadable;
        return result;
    }
    // Read one byte past the limit rather than trusting the size: the file may grow between the check and the read.
    result.text.resize(maxBytes + 1);
    in.read(result.text.data(), static_cast<std::streamsize>(result.text.size()));
    if (in.bad()) {
        result.text.clear();
        result.status = ReadStatus::Unreadable;
        return result;
    }
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > maxBytes) {
        result.text.clear();
        result.status = ReadStatus::TooLarge;
        return result;
    }
    result.text.resize(got);
    result.text.shrink_to_fit();
    result.status = ReadStatus::Ok;
    return result;
}

std::string_view Describe(ReadStatus status) {
    switch (status) {
    case ReadStatus::Ok:
        return "read";
    case ReadStatus::Missing:
        return "missing";
    case ReadStatus::NotRegular:
        return "not a regular file";
    case ReadStatus::TooLarge:
        return "larger than the limit";
    case ReadStatus::Unreadable:
        return "unreadable";
    }
    return "unreadable";
}

} // namespace Platform
