// A display for the window tests: the one in DISPLAY when a window can open there, else a virtual one
// (Xvfb) started once for this test program and stopped when it ends.
#pragma once

#include <string>

namespace Testing {

/// Empty when a window can open; otherwise why not, for the test to skip with.
std::string EnsureDisplay();

} // namespace Testing
