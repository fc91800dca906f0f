#include "platform/sdk/LocalBrowserService.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/LogText.h"

extern char** environ;

namespace Platform {

namespace {

constexpr std::string_view SCHEME = "https://";
constexpr std::size_t LOGGED_URL_LENGTH = 200;

/// The address as it may appear in a log line: escaped, and not endless.
std::string Printable(std::string_view url) {
    std::string out = LogSafe(url.substr(0, LOGGED_URL_LENGTH));
    if (url.size() > LOGGED_URL_LENGTH) out += "...";
    return out;
}

/// The opener's full path, or empty when it is not there.
std::string FindProgram(const std::string& name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    // The fixed list is used only when PATH is unset; a PATH set to an empty string skips the loop
    // and finds nothing.
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        if (dir.empty()) continue;
        const std::string candidate = (std::filesystem::path(dir) / name).string();
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

} // namespace

bool LocalBrowserService::IsAllowed(std::string_view url) {
    // Requires at least one character after the scheme, which also keeps the reads of url[i] and
    // url[SCHEME.size()] in bounds.
    if (url.size() <= SCHEME.size()) return false;
    for (std::size_t i = 0; i < SCHEME.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != SCHEME[i]) return false;
    const char first = url[SCHEME.size()];
    if (first == '/' || first == '?' || first == '#' || first == '@' || first == ':') return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

bool LocalBrowserService::OpenUrl(std::string_view url) {
    if (!IsAllowed(url)) {
        LogError("browser: refused to open \"{0}\": only https:// addresses are opened", Printable(url));
        return false;
    }
    const std::string address(url);
    mOpened.push_back(address);
    if (!mOptions.openOnDesktop) {
        LogInfo("browser: open {0}", Printable(address));
        return true;
    }
    if (!Spawn(address)) LogInfo("browser: open {0} in your browser", Printable(address));
    return true;
}

bool LocalBrowserService::Spawn(const std::string& url) {
    const std::string program = FindProgram(mOptions.opener);
    if (program.empty()) {
        LogError("browser: no opener \"{0}\" found", LogSafe(mOptions.opener));
        return false;
    }
    // The address is one argument of the program: no shell ever reads it.
    std::string arg0 = program;
    std::string arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        LogError("browser: cannot start {0}: {1}", LogSafe(program), std::strerror(error));
        return false;
    }
    // The opener hands the address to the browser and exits, or (some openers) waits for the browser to
    // close. Either way it is collected the moment it ends, by a thread of its own: waiting for it here would
    // stop the game, and leaving it would keep a defunct child under the game until the next link.
    std::thread([child] {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    LogInfo("browser: opening {0}", Printable(url));
    return true;
}

} // namespace Platform
