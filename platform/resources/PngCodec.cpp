/*
 * Encodes pixels to PNG and decodes image bytes through the stb libraries, working wholly in
 * memory. Encoding checks the buffer size, turns the rows over if needed and collects the output
 * in a vector. Decoding asks stb for four channels whatever the image holds, turns the rows over
 * and moves the result into a new texture. Failures come back as an empty vector or a null
 * pointer.
 */
#include "platform/resources/PngCodec.h"

#include <climits>
#include <cstring>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace Platform {

namespace {

// The write callback for stb, which may deliver one image in several pieces, so each is added
// after those already in the vector behind `context`.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

/// Copies the rows of a `width`-pixel image in reverse order.
std::vector<std::uint8_t> Flipped(const std::uint8_t* rgba, int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> out(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + row * static_cast<std::size_t>(y),
                    rgba + row * static_cast<std::size_t>(height - 1 - y), row);
    return out;
}

} // namespace

std::vector<std::uint8_t> PngCodec::Encode(const Texture& texture) {
    return Encode(texture.Data(), texture.Width(), texture.Height(), true);
}

std::vector<std::uint8_t> PngCodec::Encode(std::span<const std::uint8_t> rgba, int width, int height,
                                           bool bottomRowFirst) {
    // The row stride, width * 4, is passed to stb as an int, and a width above INT_MAX / 4 would
    // overflow it.
    if (width <= 0 || height <= 0 || width > INT_MAX / 4) return {};
    if (rgba.size() != static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height)) return {};
    std::vector<std::uint8_t> topFirst;
    const std::uint8_t* pixels = rgba.data();
    if (bottomRowFirst) {
        topFirst = Flipped(rgba.data(), width, height);
        pixels = topFirst.data();
    }
    std::vector<std::uint8_t> out;
    if (!stbi_write_png_to_func(&Append, &out, width, height, 4, pixels, width * 4)) return {};
    return out;
}

std::shared_ptr<Texture> PngCodec::Decode(std::span<const std::uint8_t> bytes, std::string name, std::string* error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        if (error) *error = bytes.empty() ? "the file is empty" : "the file is too large";
        return nullptr;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) {
        if (error) *error = std::string("not a readable image (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    // Flipped returns its own copy, so the buffer that stb allocated can be given back to stb
    // straight after.
    std::vector<std::uint8_t> bottomFirst = Flipped(pixels, width, height);
    stbi_image_free(pixels);
    return std::make_shared<Texture>(width, height, std::move(bottomFirst), std::move(name));
}

} // namespace Platform
