// Text from outside (files, the store, the command line) made safe for one log line: a line break in a
// notification title or a key must not forge a second line, and bytes that are not UTF-8 must not reach a
// terminal or a JSON writer as they are.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

/// Control characters become \n, \r, \t or \xNN, and bytes that are not part of valid UTF-8 become \xNN.
/// Backslashes stay as they are, so text that needed no escape reads the same escaped or not. Valid UTF-8 text without
/// control characters comes back unchanged.
std::string LogSafe(std::string_view text);

/// True when `text` is valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

} // namespace Platform
