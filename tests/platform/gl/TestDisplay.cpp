/*
 * Finds the window tests a display, trying the current one before starting a virtual server, and
 * reports an empty string or the reason for failing.
 */
#include "tests/platform/gl/TestDisplay.h"

#include <cstdlib>
#include <memory>

#include "platform/gl/GameWindow.h"
#include "platform/gl/VirtualDisplay.h"

namespace Testing {

std::string EnsureDisplay() {
    // Decided once per program: a second attempt would find the same machine.
    static const std::string verdict = [] {
        std::string why;
        if (Platform::GameWindow::HasDisplay(&why)) return std::string();
        if (!Platform::VirtualDisplay::FindServer())
            return "no display (" + why + ") and Xvfb is not installed (package xvfb)";
        // Static so that the server outlives this lambda; windows opened later depend on it.
        static Platform::VirtualDisplay server;
        std::string serverWhy;
        if (!server.Start(&serverWhy)) return "no display (" + why + ") and " + serverWhy;
        ::setenv("DISPLAY", server.Name().c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        // Asks again now that DISPLAY names the new server, since a started server does not prove
        // that a window can open.
        if (!Platform::GameWindow::HasDisplay(&why)) return "Xvfb started on " + server.Name() + " but " + why;
        return std::string();
    }();
    return verdict;
}

} // namespace Testing
