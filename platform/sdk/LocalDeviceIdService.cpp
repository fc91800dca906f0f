/*
 * Yields one identifier that survives restarts: Identifier returns the one in memory, else the one
 * in the file, else a fresh one from MakeRandom that it writes back. IsValid decides whether the
 * file's first line can be used, and it accepts the form MakeRandom produces. With no data folder
 * the file is never touched.
 */
#include "platform/sdk/LocalDeviceIdService.h"

#include <array>
#include <random>

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/sdk/DataFolderFile.h"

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
    // Character 14 is the version digit. Character 19 holds the variant, whose top two bits are
    // 10, hence 8, 9, a or b.
    return id[14] == '4' && (id[19] == '8' || id[19] == '9' || id[19] == 'a' || id[19] == 'b');
}

std::string LocalDeviceIdService::MakeRandom() {
    // The system's entropy source, not a seeded generator: two devices must never share an id.
    std::random_device source;
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const unsigned word = source();
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(word >> (8 * k));
    }
    // These two lines force the bits IsValid checks: a byte of 0xFF becomes 0x4F here and 0xBF in
    // byte 8.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 land at characters 8, 13, 18 and 23.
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
    const std::string where = LogSafe(file.string());
    const FileText stored = ReadRegularFile(file, MAX_FILE_BYTES);
    if (stored.Ok()) {
        std::string_view line(stored.text);
        // Without a newline find returns npos, and the whole text is taken.
        line = line.substr(0, line.find('\n'));
        if (IsValid(line)) return mId = std::string(line);
        LogError("{0}: not a device identifier; a new one is made", where);
    } else if (stored.status != ReadStatus::Missing) {
        // A missing file is an ordinary first start and is not logged.
        LogError("{0}: {1}; a new device identifier is made", where, Describe(stored.status));
    }
    // Set before the write, so the identifier stays the same for this run even if it cannot be
    // kept.
    mId = MakeRandom();
    if (const std::string why = ReplaceFileWhole(file, mId + "\n"); !why.empty())
        LogError("{0}: cannot keep the device identifier ({1}); the next start makes another", where, LogSafe(why));
    return mId;
}

} // namespace Platform
