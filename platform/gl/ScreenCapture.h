// Screen read-backs as PNG files. A read-back is a texture like any other (bottom row first); the file
// has its top row first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace Platform {

class ScreenCapture {
public:
    /// PNG bytes of `image`; empty when encoding fails.
    static std::vector<std::uint8_t> EncodePng(const Texture& image);
    /// Writes `image` to `path` (the folder must exist); false with the reason in `error`.
    static bool WritePng(const Texture& image, const std::filesystem::path& path, std::string* error = nullptr);
};

} // namespace Platform
