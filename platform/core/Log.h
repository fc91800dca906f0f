// The engine log and error log: plain text lines, echoed to the terminal and kept for tests to read.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Format.h"

namespace Platform {

struct LogLine {
    bool error = false;
    std::string text;
};

class Log {
public:
    void Info(std::string_view text);
    void Error(std::string_view text);

    /// Echo lines to stdout (info) and stderr (errors). On by default; the bot and tests turn it off.
    void SetEcho(bool echo) { mEcho = echo; }
    /// Keep lines in memory so that they can be read back. Off by default (a long autoplay would grow it).
    void SetCapture(bool capture) { mCapture = capture; }
    /// An extra listener for every line (the bot reads phase lines through it).
    void SetListener(std::function<void(const LogLine&)> listener) { mListener = std::move(listener); }

    const std::vector<LogLine>& Lines() const { return mLines; }
    void ClearLines() { mLines.clear(); }
    /// True when a kept line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    std::size_t Count(std::string_view fragment) const;
    std::size_t ErrorCount() const;

private:
    void Add(bool error, std::string_view text);

    bool mEcho = true;
    bool mCapture = false;
    std::vector<LogLine> mLines;
    std::function<void(const LogLine&)> mListener;
};

/// The current world's log; before any world exists the line goes to the terminal.
void LogInfo(std::string_view text);
void LogError(std::string_view text);

template <class... Args>
void LogInfo(std::string_view pattern, const Args&... args) {
    LogInfo(std::string_view(Format(pattern, args...)));
}
template <class... Args>
void LogError(std::string_view pattern, const Args&... args) {
    LogError(std::string_view(Format(pattern, args...)));
}

} // namespace Platform
