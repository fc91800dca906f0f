/*
 * Converts between float colours and bytes, and keeps an image as one flat array of four bytes per
 * pixel. Both constructors leave that array exactly width × height × 4 bytes long, and the pixel
 * methods and Fill index it relying on this. SetPixel, Fill and EditData raise the version, so a
 * reader that remembers the last number can notice a change.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
// The clamp comes first because a value outside 0..1 would not fit a byte; 0.5 gives 127.5, which
// lround takes to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
} // namespace

Rgba8 ToRgba8(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color ToColor(const Rgba8& p) { return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f}; }

Texture::Texture(int width, int height, const Color& fill, std::string name)
    : mName(std::move(name)), mWidth(std::max(1, width)), mHeight(std::max(1, height)),
      mPixels(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight) * 4) {
    Fill(fill);
    mVersion = 1;
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : mName(std::move(name)), mWidth(std::max(1, width)), mHeight(std::max(1, height)), mPixels(std::move(rgba)) {
    const std::size_t expected = static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight) * 4;
    if (mPixels.size() != expected) mPixels.assign(expected, 0);
}

Rgba8 Texture::Pixel(int x, int y) const {
    x = std::clamp(x, 0, mWidth - 1);
    y = std::clamp(y, 0, mHeight - 1);
    // Rows follow one another without padding: in a texture 4 wide, pixel (1, 2) starts at byte (2
    // * 4 + 1) * 4 = 36.
    const std::uint8_t* p = &mPixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel(int x, int y, Rgba8 value) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    std::uint8_t* p = &mPixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + x) * 4];
    p[0] = value.r;
    p[1] = value.g;
    p[2] = value.b;
    p[3] = value.a;
    ++mVersion;
}

void Texture::Fill(const Color& c) {
    const Rgba8 v = ToRgba8(c);
    for (std::size_t i = 0; i < mPixels.size(); i += 4) {
        mPixels[i] = v.r;
        mPixels[i + 1] = v.g;
        mPixels[i + 2] = v.b;
        mPixels[i + 3] = v.a;
    }
    ++mVersion;
}

std::span<std::uint8_t> Texture::EditData() {
    ++mVersion;
    return mPixels;
}

} // namespace Platform
