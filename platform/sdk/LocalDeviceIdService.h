// The local device identifier: a random version-4 UUID made on first use from the system's random source
// and kept in the data folder (device-id), so that it is the same on the next start. Anything else under that
// name (another text, a FIFO, a folder, a huge file) gets a new identifier with one log line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/sdk/DeviceIdService.h"

namespace Platform {

class LocalDeviceIdService final : public DeviceIdService {
public:
    static constexpr const char* FILE_NAME = "device-id";
    /// The file is one line of 37 bytes; anything much longer is not ours.
    static constexpr std::size_t MAX_FILE_BYTES = 4096;

    /// `dataDir` empty: a new identifier for every run.
    explicit LocalDeviceIdService(std::filesystem::path dataDir) : mDataDir(std::move(dataDir)) {}

    std::string Identifier() override;

    /// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lower-case hex, y one of 8, 9, a, b.
    static bool IsValid(std::string_view id);
    static std::string MakeRandom();

private:
    std::filesystem::path mDataDir;
    std::string mId;
};

} // namespace Platform
