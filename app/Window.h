// The play entry point of the `velmora` executable: the window options on the command line and the run
// of a prepared world in the window.
#pragma once

#include "platform/gl/WindowOptions.h"

namespace CLI {
class App;
}
namespace Platform {
class World;
}

/// Whether a window can open here; when not, `velmora` says so and points to the headless commands.
bool HasDisplay();
/// Adds `--size WxH` (default 540x960) to `command`; a bad size is logged and the default kept.
void AddWindowOptions(CLI::App& command, Platform::WindowOptions& options);
/// Opens the window on `world` (scene loaded, booted) and runs frames until the player closes it: 0; 1 when
/// the window cannot open.
int RunWindowed(Platform::World& world, const Platform::WindowOptions& options);
