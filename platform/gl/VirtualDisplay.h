// A virtual X display (Xvfb) for places without a screen: tests, benchmarks and screenshots in CI get a
// real window drawn by the software renderer. The server is started on a free display number (it reports
// the number itself), waited for with a time limit, and stopped when this object goes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Platform {

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// The Xvfb program on the PATH, if any.
    static std::optional<std::filesystem::path> FindServer();

    /// Starts the server with a `width` × `height` 24-bit screen; false with the reason in `error` when it is
    /// missing or does not answer within `timeoutSeconds`.
    bool Start(std::string* error = nullptr, int width = 1080, int height = 1920, double timeoutSeconds = 10);
    /// ":N" once started, for the DISPLAY variable.
    const std::string& Name() const { return mName; }
    bool Running() const { return mPid > 0; }
    void Stop();

private:
    int mPid = -1;
    std::string mName;
};

} // namespace Platform
