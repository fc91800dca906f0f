/*
 * Sends each log line to up to three places: the terminal, a listener and an in-memory list. The
 * free functions use the current world's log, or write straight to the terminal when there is no
 * world. Contains, Count and ErrorCount look only at captured lines.
 */
#include "platform/core/Log.h"

#include <cstdio>

#include "platform/core/World.h"

namespace Platform {

void Log::Info(std::string_view text) { Add(false, text); }
void Log::Error(std::string_view text) { Add(true, text); }

void Log::Add(bool error, std::string_view text) {
    if (mEcho) {
        std::FILE* out = error ? stderr : stdout;
        std::fwrite(text.data(), 1, text.size(), out);
        std::fputc('\n', out);
    }
    if (mCapture || mListener) {
        LogLine line{error, std::string(text)};
        // The listener runs first because the push_back below moves the line away. A listener that
        // queries the log therefore doesn't find this line yet.
        if (mListener) mListener(line);
        if (mCapture) mLines.push_back(std::move(line));
    }
}

bool Log::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice adds one.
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
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }
}

void LogError(std::string_view text) {
    if (World* world = World::Current()) {
        world->GetLog().Error(text);
    } else {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
}

} // namespace Platform
