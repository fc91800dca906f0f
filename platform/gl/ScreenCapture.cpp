#include "platform/gl/ScreenCapture.h"

#include <cstring>
#include <fstream>

#include <stb/stb_image_write.h>

namespace Platform {

namespace {

void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

std::vector<std::uint8_t> ScreenCapture::EncodePng(const Texture& image) {
    const int w = image.Width();
    const int h = image.Height();
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    const std::span<const std::uint8_t> src = image.Data();
    if (src.size() != row * static_cast<std::size_t>(h)) return {};
    std::vector<std::uint8_t> topFirst(src.size());
    for (int y = 0; y < h; ++y)
        std::memcpy(topFirst.data() + row * static_cast<std::size_t>(y),
                    src.data() + row * static_cast<std::size_t>(h - 1 - y), row);
    std::vector<std::uint8_t> out;
    if (!stbi_write_png_to_func(&Append, &out, w, h, 4, topFirst.data(), static_cast<int>(row))) return {};
    return out;
}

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
    if (!out.flush()) {
        if (error) *error = "writing " + path.string() + " failed";
        return false;
    }
    return true;
}

} // namespace Platform
