#include "platform/sdk/DataFolderFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/core/Format.h"

namespace Platform {

namespace {

constexpr int MAX_ASIDE_COPIES = 1000;

/// Writes all of `text` to `fd`; 0 or an errno value.
int WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

/// Renames without replacing an existing name: 0, or an errno value (EEXIST when the name is taken).
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // Without that flag: a hard link refuses a name that is taken, then the old name goes. Folders cannot be
    // linked; they are renamed when the name is free.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    struct stat taken {};
    if (::lstat(to.c_str(), &taken) == 0) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

std::string ReplaceFileWhole(const std::filesystem::path& path, std::string_view text) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::filesystem::path temp = path;
    temp += ".tmp";
    // Whatever holds the temporary name (a leftover, a FIFO someone made) goes first; O_EXCL then makes sure the
    // file written is a new regular file, never something opened through a link.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
        return Format("cannot clear {0}: {1}", temp.string(), std::strerror(errno));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Format("cannot write {0}: {1}", temp.string(), std::strerror(errno));
    int failure = WriteAll(fd, text);
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && std::rename(temp.c_str(), path.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(temp.c_str());
        return Format("cannot write {0}: {1}", path.string(), std::strerror(failure));
    }
    return {};
}

std::string AppendToRegularFile(const std::filesystem::path& path, std::string_view text) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // O_NONBLOCK: opening a FIFO with no reader fails at once instead of waiting for one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) return std::strerror(errno);
    struct stat info {};
    int failure = 0;
    std::string why;
    if (::fstat(fd, &info) != 0)
        failure = errno;
    else if (!S_ISREG(info.st_mode))
        why = "not a regular file";
    else
        failure = WriteAll(fd, text);
    if (::close(fd) != 0 && failure == 0 && why.empty()) failure = errno;
    if (failure != 0) why = std::strerror(failure);
    return why;
}

std::optional<std::filesystem::path> MoveAsideKeepingEarlierCopies(const std::filesystem::path& path,
                                                                   std::string_view suffix, std::string& whyNot) {
    for (int n = 1; n <= MAX_ASIDE_COPIES; ++n) {
        std::filesystem::path target = path;
        target += std::string(suffix);
        if (n > 1) target += Format("-{0}", n);
        const int failure = RenameNoReplace(path, target);
        if (failure == 0) return target;
        if (failure != EEXIST) {
            whyNot = std::strerror(failure);
            return std::nullopt;
        }
    }
    whyNot = Format("{0} earlier copies hold every name", MAX_ASIDE_COPIES);
    return std::nullopt;
}

} // namespace Platform
