/*
 * Picks the folder for the program's data and checks or makes it before use. DefaultDataDir only
 * works out a path from the environment, falling back to the user's home, and never touches the
 * folder itself. PrepareDataDir takes any path and reports failure through its result and a
 * message, which it leaves alone on success.
 */
#include "platform/store/DataDir.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/core/LogText.h"

namespace Platform {

namespace {

constexpr const char* APP_FOLDER = "velmora";

/// An environment variable that is set and not empty (an empty one means "unset" to the XDG rules).
const char* EnvText(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path HomeDir() {
    if (const char* home = EnvText("HOME")) return home;
    // Services and some launchers run without HOME; the password database still knows it.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, hence the fixed size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A zero result can still mean no entry, so `found` is tested too. `pw_dir` points into
    // `buffer`; the returned path copies it first.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    std::error_code error;
    std::filesystem::path here = std::filesystem::current_path(error);
    return error ? std::filesystem::path(".") : here;
}

} // namespace

std::filesystem::path DefaultDataDir() {
    // Taken as it stands: relative paths pass and APP_FOLDER is not appended.
    if (const char* dir = EnvText("VELMORA_DATA_DIR")) return dir;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = EnvText("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / APP_FOLDER;
    return HomeDir() / ".local" / "share" / APP_FOLDER;
}

bool PrepareDataDir(const std::filesystem::path& folder, bool create, std::string& whyNot) {
    const std::string shown = LogSafe(folder.string());
    if (folder.empty()) {
        whyNot = "the data folder is an empty path";
        return false;
    }
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (std::filesystem::is_directory(status)) return true;
    if (std::filesystem::exists(status)) {
        whyNot = shown + " is not a folder";
        return false;
    }
    if (error && error != std::errc::no_such_file_or_directory) {
        whyNot = shown + " cannot be reached: " + error.message();
        return false;
    }
    // True here does not mean the folder exists.
    if (!create) return true;
    // False without an error means the folder already exists, perhaps made since the check above.
    if (!std::filesystem::create_directories(folder, error) && error) {
        whyNot = shown + " could not be made: " + error.message();
        return false;
    }
    return true;
}

} // namespace Platform
