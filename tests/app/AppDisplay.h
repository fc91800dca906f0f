// The display of the window tests: the one there is, else Xvfb started for the test program. Where one is
// promised (scripts/test sets VELMORA_REQUIRE_DISPLAY; scripts/bootstrap installs Xvfb on its machines), a
// test that finds none fails instead of skipping, so that CI cannot go green without playing in the window.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/platform/gl/TestDisplay.h"

namespace Testing {

inline bool DisplayRequired() {
    const char* required = std::getenv("VELMORA_REQUIRE_DISPLAY");
    return required && *required && std::string_view(required) != "0";
}

/// Empty when a window can open; otherwise why not, for the test to skip with (a failure is recorded
/// first where a display is required).
inline std::string WindowDisplay() {
    const std::string why = EnsureDisplay();
    if (!why.empty() && DisplayRequired())
        ADD_FAILURE() << "no window can open here (" << why << ") though VELMORA_REQUIRE_DISPLAY is set";
    return why;
}

} // namespace Testing
