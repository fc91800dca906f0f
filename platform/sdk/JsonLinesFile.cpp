/*
 * Appends records to a file, opening and closing it for each one, and logs only the first of a run
 * of failures.
 */
#include "platform/sdk/JsonLinesFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/core/Log.h"

namespace Platform {

JsonLinesFile::JsonLinesFile(const std::filesystem::path& dataDir, std::string_view fileName)
    : mPath(dataDir.empty() ? std::filesystem::path() : dataDir / fileName) {}

bool JsonLinesFile::Append(std::string_view line) {
    if (mPath.empty()) return true;
    std::error_code error;
    // The error is not looked at: if the folder is missing, fopen fails below and supplies the
    // reason.
    std::filesystem::create_directories(mPath.parent_path(), error);
    std::string reason;
    if (std::FILE* file = std::fopen(mPath.c_str(), "a")) {
        const bool written =
            std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fputc('\n', file) != EOF;
        // Saved now because fclose can overwrite errno. Closing also flushes buffered bytes, so
        // its result counts as part of the write.
        const int writeErrno = errno;
        if (std::fclose(file) == 0 && written) {
            mFailing = false;
            return true;
        }
        reason = std::strerror(written ? errno : writeErrno);
    } else {
        reason = std::strerror(errno);
    }
    if (!mFailing) LogError("{0}: cannot append a line: {1}", mPath.string(), reason);
    mFailing = true;
    return false;
}

} // namespace Platform
