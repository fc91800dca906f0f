/*
 * Prints a failing test's captured log to stderr as its world goes away; passing tests print
 * nothing.
 */
#include "tests/harness/TestWorld.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace Testing {

TestWorld::~TestWorld() {
    if (!::testing::Test::HasFailure()) return;
    for (const Platform::LogLine& line : world.GetLog().Lines())
        std::fprintf(stderr, "  log%s: %s\n", line.error ? " (error)" : "", line.text.c_str());
}

} // namespace Testing
