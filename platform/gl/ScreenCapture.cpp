/*
 * Encodes a texture to PNG in memory and can store the result. Encoding comes before the file is
 * opened, so a failed encode leaves an existing file untouched.
 */
#include "platform/gl/ScreenCapture.h"

#include <fstream>

#include "platform/resources/PngCodec.h"

namespace Platform {

std::vector<std::uint8_t> ScreenCapture::EncodePng(const Texture& image) { return PngCodec::Encode(image); }

bool ScreenCapture::WritePng(const Texture& image, const std::filesystem::path& path, std::string* error) {
    const std::vector<std::uint8_t> png = EncodePng(image);
    if (png.empty()) {
        if (error) *error = "the image could not be encoded as PNG";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (error) *error = "cannot write " + path.string() + " (does the folder exist?)";
        return false;
    }
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Writes are buffered, so a full disk may only show here; left to the destructor, the error
    // would be lost.
    if (!out.flush()) {
        if (error) *error = "writing " + path.string() + " failed";
        return false;
    }
    return true;
}

} // namespace Platform
