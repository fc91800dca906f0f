/*
 * Runs an Xvfb child process and learns its display number through a pipe. mPid ties the methods
 * together: it is positive while a child is owned, Running reads it, and Stop ends and reaps that
 * child. Start sends its failures through Stop, so a server that was launched but never answered
 * is not left behind.
 */
#include "platform/gl/VirtualDisplay.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace Platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

double SecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

} // namespace

VirtualDisplay::~VirtualDisplay() { Stop(); }

std::optional<std::filesystem::path> VirtualDisplay::FindServer() {
    const char* path = std::getenv("PATH");
    // An unset or empty PATH falls back to the usual system folders; empty entries inside it are
    // skipped.
    std::string_view rest = path && *path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (dir.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(dir) / "Xvfb";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

bool VirtualDisplay::Start(std::string* error, int width, int height, double timeoutSeconds) {
    // Also works before the fork, since Stop returns at once while mPid is not positive.
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        Stop();
        return false;
    };
    // A running server is kept as it is, whatever size this call asks for.
    if (Running()) return true;
    const auto server = FindServer();
    if (!server) return fail("Xvfb is not installed (package xvfb)");

    int fds[2];
    if (::pipe(fds) != 0) return fail("no pipe for Xvfb's display number");
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {server->string(), "-displayfd", fd,    "-screen", "0",
                                     screen,           "-nolisten",  "tcp", "-noreset"};
    // The pointers lead into the strings of args, which must not change from here on. Everything
    // is built before the fork because the child of a threaded process may only make
    // async-signal-safe calls until exec.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return fail("fork failed");
    }
    if (pid == 0) {
#ifdef __linux__
        // The server must not outlive a test program that crashes.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
        ::close(fds[0]);
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            ::dup2(devNull, STDIN_FILENO);
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // The parent has to close its copy of the write end: only then does read report end of file
    // when the server dies, instead of waiting out the time limit.
    mPid = pid;
    ::close(fds[1]);

    // Xvfb writes the display number and a newline once it accepts clients.
    std::string number;
    const auto start = SteadyClock::now();
    bool done = false;
    while (!done) {
        const double left = timeoutSeconds - SecondsSince(start);
        if (left <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        // The extra millisecond rounds up, so a remainder of 0.4 ms waits 1 ms instead of spinning
        // with a timeout of 0.
        const int ready = ::poll(&p, 1, static_cast<int>(left * 1000) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buf[32];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break; // the server exited
        // The number may arrive in pieces, so digits are gathered across reads until the newline:
        // "1" and then "2\n" make ":12".
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] == '\n')
                done = true;
            else if (buf[i] >= '0' && buf[i] <= '9')
                number.push_back(buf[i]);
        }
    }
    ::close(fds[0]);
    if (!done || number.empty())
        return fail(SecondsSince(start) >= timeoutSeconds ? "Xvfb did not start within the time limit"
                                                          : "Xvfb exited without opening a display");
    mName = ":" + number;
    return true;
}

void VirtualDisplay::Stop() {
    if (mPid <= 0) return;
    const pid_t pid = mPid;
    // Cleared first, so a second Stop, for instance from the destructor, does not signal a process
    // id that has already been reaped.
    mPid = -1;
    mName.clear();
    ::kill(pid, SIGTERM);
    const auto start = SteadyClock::now();
    // Zero means the child is still running; its id or an error ends the loop. After three seconds
    // SIGKILL follows, which a process can't ignore, so the blocking wait after it can collect the
    // child.
    while (::waitpid(pid, nullptr, WNOHANG) == 0) {
        if (SecondsSince(start) > 3) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace Platform
