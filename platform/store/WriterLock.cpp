#include "platform/store/WriterLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

WriterLock::WriterLock(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error); // A failure shows up as the open failing.
    const std::filesystem::path path = folder / FILE_NAME;
    // Non-blocking and without following a link: a FIFO or a device put there must not hang the start.
    constexpr int FLAGS = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    mFd = open(path.c_str(), O_RDWR | O_CREAT | FLAGS, 0644);
    // A folder we may not write: an existing lock file still locks (flock needs no write access).
    if (mFd < 0 && (errno == EACCES || errno == EROFS)) mFd = open(path.c_str(), O_RDONLY | FLAGS);
    if (mFd < 0) {
        mWhyNot = std::string("cannot open ") + path.string() + ": " + std::strerror(errno);
        return;
    }
    struct stat info {};
    if (fstat(mFd, &info) != 0 || !S_ISREG(info.st_mode)) {
        mWhyNot = path.string() + " is not a regular file";
        close(mFd);
        mFd = -1;
        return;
    }
    int rc = 0;
    do {
        rc = flock(mFd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        mState = State::Held;
        return;
    }
    const int failure = errno;
    close(mFd);
    mFd = -1;
    if (failure == EWOULDBLOCK) {
        mState = State::Taken;
        mWhyNot = "another process is writing to " + folder.string();
    } else {
        mWhyNot = std::string("cannot lock ") + path.string() + ": " + std::strerror(failure);
    }
}

WriterLock::~WriterLock() {
    if (mFd >= 0) close(mFd);
}

WriterLock::WriterLock(WriterLock&& other) noexcept
    : mFd(other.mFd), mState(other.mState), mWhyNot(std::move(other.mWhyNot)) {
    other.mFd = -1;
    other.mState = State::Unavailable;
}

} // namespace Platform
