// One writer per data folder. Two games on one folder each load the profile, play and save over the other's
// progress; the lock makes the second one stop at start instead. It is an exclusive flock on `save.lock`
// beside save.db: the kernel drops it when the process ends, however it ends, so a killed game never leaves
// the folder locked. Readers (`velmora profile show`) take no lock.
#pragma once

#include <filesystem>
#include <string>

namespace Platform {

class WriterLock {
public:
    static constexpr const char* FILE_NAME = "save.lock";

    enum class State {
        /// This object holds the folder's lock until it is destroyed.
        Held,
        /// Another open lock (another process, or another WriterLock here) holds it.
        Taken,
        /// No lock could be made (the folder cannot be written or is not a folder; `WhyNot` says why).
        /// Nothing can be saved there then either, so a caller may go on.
        Unavailable,
    };

    /// Tries once, without waiting. Creates the folder when it is missing.
    explicit WriterLock(const std::filesystem::path& folder);
    ~WriterLock();
    WriterLock(WriterLock&& other) noexcept;
    WriterLock& operator=(WriterLock&&) = delete;
    WriterLock(const WriterLock&) = delete;

    State GetState() const { return mState; }
    bool Held() const { return mState == State::Held; }
    const std::string& WhyNot() const { return mWhyNot; }

private:
    int mFd = -1;
    State mState = State::Unavailable;
    std::string mWhyNot;
};

} // namespace Platform
