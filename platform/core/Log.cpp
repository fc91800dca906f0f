/*
 * Sends log lines to the terminal, a listener and an in-memory list. LogInfo and LogError hand a
 * line to the current world's Log, or write it straight to stdout or stderr when there is no
 * world. On both paths text with control bytes or invalid UTF-8 is escaped first, so one call
 * gives one line.
 */
#include "platform/core/Log.h"

#include <cstdio>

#include "platform/core/LogText.h"
#include "platform/core/World.h"

namespace Platform {
namespace {

bool NeedsEscape(std::string_view text) {
    for (char c : text) {
        // Unsigned, because where plain char is signed, bytes from 0x80 up would compare as less
        // than 0x20.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return true;
    }
    return !IsValidUtf8(text);
}

void WriteLine(std::FILE* out, std::string_view text) {
    const std::string safe = NeedsEscape(text) ? LogSafe(text) : std::string(text);
    std::fwrite(safe.data(), 1, safe.size(), out);
    std::fputc('\n', out);
}

} // namespace

void Log::Info(std::string_view text) { Add(false, text); }
void Log::Error(std::string_view text) { Add(true, text); }

void Log::Add(bool error, std::string_view raw) {
    // A log line is one line of valid text whatever its parts were; callers escape outside text themselves so
    // that it reads the same everywhere, this is the last guard.
    std::string safe;
    // Points at the caller's text or at `safe`, which is declared outside the branch so that the
    // view stays valid to the end.
    std::string_view text = raw;
    if (NeedsEscape(raw)) {
        safe = LogSafe(raw);
        text = safe;
    }
    if (mEcho) {
        std::FILE* out = error ? stderr : stdout;
        std::fwrite(text.data(), 1, text.size(), out);
        std::fputc('\n', out);
    }
    if (mCapture || mListener) {
        LogLine line{error, std::string(text)};
        // The listener runs first because the next step moves the line away.
        if (mListener) mListener(line);
        if (mCapture) mLines.push_back(std::move(line));
    }
}

bool Log::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice adds 1.
std::size_t Log::Count(std::string_view fragment) const {
    std::size_t n = 0;
    for (const LogLine& line : mLines)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

std::size_t Log::ErrorCount() const {
    std::size_t n = 0;
    for (const LogLine& line : mLines) n += line.error ? 1 : 0;
    return n;
}

void LogInfo(std::string_view text) {
    if (World* world = World::Current()) {
        world->GetLog().Info(text);
    } else {
        WriteLine(stdout, text);
    }
}

void LogError(std::string_view text) {
    if (World* world = World::Current()) {
        world->GetLog().Error(text);
    } else {
        WriteLine(stderr, text);
    }
}

} // namespace Platform
