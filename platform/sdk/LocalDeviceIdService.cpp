/*
 * Provides one identifier per device, settled on the first call to Identifier and then served from
 * mId. That call takes the stored id if IsValid accepts it; otherwise MakeRandom builds one, which
 * is written to a temporary file and renamed into place. Without a data folder the file steps are
 * skipped.
 */
#include "platform/sdk/LocalDeviceIdService.h"

#include <array>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/core/Log.h"

namespace Platform {

bool LocalDeviceIdService::IsValid(std::string_view id) {
    if (id.size() != 36) return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    // Position 14 holds the version digit and position 19 the variant, whose top two bits are 10,
    // hence 8 to b.
    return id[14] == '4' && (id[19] == '8' || id[19] == '9' || id[19] == 'a' || id[19] == 'b');
}

std::string LocalDeviceIdService::MakeRandom() {
    // The system's entropy source, not a seeded generator: two devices must never share an id.
    std::random_device source;
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        // Each word fills four bytes, lowest first: 0x11223344 gives 44, 33, 22, 11.
        const unsigned word = source();
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(word >> (8 * k));
    }
    // Version and variant overwrite fixed bits and leave the rest random: 0xAB becomes 0x4B here,
    // and 0xFF becomes 0xBF in byte 8. IsValid would refuse the id without them.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
        id += HEX[bytes[i] >> 4];
        id += HEX[bytes[i] & 0x0F];
    }
    return id;
}

std::string LocalDeviceIdService::Identifier() {
    if (!mId.empty()) return mId;
    if (mDataDir.empty()) return mId = MakeRandom();
    const std::filesystem::path file = mDataDir / FILE_NAME;
    {
        std::ifstream in(file);
        std::string stored;
        if (in && std::getline(in, stored)) {
            if (IsValid(stored)) return mId = stored;
            LogError("{0}: not a device identifier; a new one is made", file.string());
        }
    }
    // Set before writing, so a failed write still leaves one id for the whole run.
    mId = MakeRandom();
    std::error_code error;
    std::filesystem::create_directories(mDataDir, error);
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << mId << '\n';
        out.flush();
        if (!out) error = std::make_error_code(std::errc::io_error);
    }
    // The stream is closed by now, and only a complete file takes the final name.
    if (!error) std::filesystem::rename(temp, file, error);
    if (error)
        LogError("{0}: cannot keep the device identifier ({1}); the next start makes another", file.string(),
                 error.message());
    return mId;
}

} // namespace Platform
