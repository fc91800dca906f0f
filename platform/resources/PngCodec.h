// PNG bytes to and from RGBA8 pixels. Textures keep their bottom row first, PNG files their top row first;
// the codec turns the rows over both ways.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace Platform {

class PngCodec {
public:
    /// The PNG file of `texture`; empty when encoding fails.
    static std::vector<std::uint8_t> Encode(const Texture& texture);
    /// The PNG file of `width` × `height` RGBA pixels (screen read-backs come bottom row first); empty when the
    /// buffer does not hold that many pixels.
    static std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> rgba, int width, int height,
                                            bool bottomRowFirst);
    /// A texture named `name` from PNG bytes, or null with the reason in `error`.
    static std::shared_ptr<Texture> Decode(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string* error = nullptr);
};

} // namespace Platform
