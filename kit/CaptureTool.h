// A developer's screenshot command: the screen as a PNG next to the player's data folder, in
// "<data>/../Capture/yyyyMMdd-HHmmss-fff.png". Acts in developer mode only (velmora --dev).
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "platform/core/Component.h"

namespace Orin {

class CaptureTool : public Platform::Component {
    VELMORA_COMPONENT(CaptureTool, Platform::Component)
public:
    /// Saves the screen at the end of this frame.
    void Caputure();

    /// "yyyyMMdd-HHmmss-fff" of a local date and time.
    static std::string FileStamp(const std::tm& local, int milliseconds);
    /// The folder the screenshots go to for a data folder.
    static std::filesystem::path CaptureFolder(const std::filesystem::path& dataDir);

private:
    Platform::Routine Co_Capture();
};

} // namespace Orin
