#include "app/Window.h"

#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/core/World.h"
#include "platform/gl/GameWindow.h"

bool HasDisplay() { return Platform::GameWindow::HasDisplay(); }

void AddWindowOptions(CLI::App& command, Platform::WindowOptions& options) {
    command
        .add_option_function<std::string>(
            "--size", [&options](const std::string& text) { options.SetSizeFromText(text); },
            "Window size in points, WIDTHxHEIGHT (default 540x960)")
        ->type_name("WxH");
}

int RunWindowed(Platform::World& world, const Platform::WindowOptions& options) {
    Platform::GameWindow window(world);
    std::string why;
    if (!window.Open(options, &why)) {
        std::fprintf(stderr, "The window could not open (%s); `velmora autoplay` plays without one.\n", why.c_str());
        return 1;
    }
    return window.Run();
}
