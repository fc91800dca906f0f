/*
 * Prints a failed check's text and source position to stderr, flushes, then aborts.
 */
#include "platform/core/Check.h"

#include <cstdio>
#include <cstdlib>

namespace Platform {

void CheckFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fatal: %s (%s:%d)\n", what, file, line);
    std::fflush(stderr);
    std::abort();
}

} // namespace Platform
