/*
 * Writes the rendered screen to a PNG named after the local time. Caputure checks for developer
 * mode and a readable screen, then starts Co_Capture, which waits for the end of the frame, reads
 * the pixels, encodes them, makes the folder if needed and writes the file. Each failing step logs
 * its reason and ends the routine, so the "saved" line appears only after the stream has closed
 * without error.
 */
#include "kit/CaptureTool.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <vector>

#include "kit/ScreenCapture.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/resources/PngCodec.h"
#include "platform/sdk/Services.h"

namespace Orin {

using namespace Platform;

namespace {

std::tm LocalTime(std::time_t seconds) {
    std::tm local{};
    // The reentrant form: several worlds may take screenshots on their own threads.
#if defined(_WIN32)
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    return local;
}

} // namespace

std::string CaptureTool::FileStamp(const std::tm& local, int milliseconds) {
    // A tm counts years from 1900 and months from 0, so tm_year 100 with tm_mon 0 prints as
    // 200001. The fixed widths make names sort by time.
    return Format("{0:D4}{1:D2}{2:D2}-{3:D2}{4:D2}{5:D2}-{6:D3}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec, milliseconds);
}

std::filesystem::path CaptureTool::CaptureFolder(const std::filesystem::path& dataDir) {
    return dataDir / ".." / "Capture";
}

void CaptureTool::Caputure() {
    World& world = GetWorld();
    if (!world.DeveloperMode()) {
        LogInfo("CaptureTool: screenshots are taken in developer mode only (velmora --dev)");
        return;
    }
    if (!ScreenCapture::Of(world)) {
        LogInfo("CaptureTool: no screen to read back (headless); no screenshot taken");
        return;
    }
    StartRoutine(Co_Capture());
}

Routine CaptureTool::Co_Capture() {
    co_await EndOfFrame{};

    World& world = GetWorld();
    // Looked up again after the wait, because the check in Caputure was made earlier in the frame
    // and says nothing about this moment.
    ScreenCapture* capture = ScreenCapture::Of(world);
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    if (!capture || !capture->ReadPixels(rgba, width, height)) {
        LogError("CaptureTool: the screen could not be read back; no screenshot taken");
        co_return;
    }
    const std::vector<std::uint8_t> png = PngCodec::Encode(rgba, width, height, true);
    if (png.empty()) {
        LogError("CaptureTool: the {0} x {1} read-back did not encode as PNG; no screenshot taken", width, height);
        co_return;
    }

    const std::filesystem::path dataDir = Services::Of(world).Settings().dataDir;
    // With an empty path CaptureFolder would give the relative "../Capture", which depends on the
    // working directory.
    if (dataDir.empty()) {
        LogError("CaptureTool: this run has no data folder (--data-dir); no screenshot taken");
        co_return;
    }
    const std::filesystem::path folder = CaptureFolder(dataDir);
    std::error_code error;
    // Both calls take the error code, so a failure is logged instead of thrown. The test below
    // sees only the result of create_directories, which replaces whatever is_directory left for a
    // missing folder.
    if (!std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            LogError("CaptureTool: cannot create {0}: {1}; no screenshot taken", folder.string(), error.message());
            co_return;
        }
    }

    // One clock reading feeds both the seconds and the milliseconds, so the two parts of the name
    // belong to the same moment; 12345 ms since the epoch leaves 345.
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::string name =
        FileStamp(LocalTime(std::chrono::system_clock::to_time_t(now)), static_cast<int>(ms)) + ".png";
    const std::filesystem::path file = folder / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffered bytes, so the test after it also catches a late write error, as
    // well as a file that never opened.
    out.close();
    if (!out) {
        LogError("CaptureTool: writing {0} failed; no screenshot taken", file.string());
        co_return;
    }
    LogInfo("CaptureTool: saved {0}", file.string());
}

VELMORA_REGISTER_WITH(CaptureTool, [](auto& t) { t.Operation("Caputure", &CaptureTool::Caputure); })

} // namespace Orin
