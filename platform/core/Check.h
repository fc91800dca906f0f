// Checks of programming errors. They stay on in every build: a stale handle or a broken invariant stops
// the program with a message instead of corrupting a player's game.
#pragma once

namespace Platform {
[[noreturn]] void CheckFailed(const char* what, const char* file, int line);
}

#define VELMORA_CHECK(cond, what)                                                                                      \
    do {                                                                                                               \
        if (!(cond)) ::Platform::CheckFailed(what, __FILE__, __LINE__);                                                \
    } while (false)
