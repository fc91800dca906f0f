#include "platform/core/FileRead.h"

#include <algorithm>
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
    // The buffer follows the size the file has now, not the limit (a 4 MB limit must not cost a 4 MB clear
    // per small file), and one byte past it is asked for: the file may have grown since, up to the limit.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > maxBytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    std::size_t want = ec ? maxBytes + 1 : static_cast<std::size_t>(size) + 1;
    std::size_t got = 0;
    while (true) {
        result.text.resize(want);
        in.read(result.text.data() + got, static_cast<std::streamsize>(want - got));
        got += static_cast<std::size_t>(in.gcount());
        if (in.bad()) {
            result.text.clear();
            result.status = ReadStatus::Unreadable;
            return result;
        }
        if (got > maxBytes) {
            result.text.clear();
            result.status = ReadStatus::TooLarge;
            return result;
        }
        if (got < want) break; // the end of the file
        want = std::min(maxBytes + 1, want * 2);
    }
    result.text.resize(got);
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
