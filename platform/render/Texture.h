// RGBA8 pixels: paint textures, sprite sheets, loaded images. Row 0 is the bottom row (V = 0), as UVs and
// screen points count. Every change bumps the version, which the drawer compares to re-upload.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

Rgba8 ToRgba8(const Color& c);
Color ToColor(const Rgba8& p);

class Texture {
public:
    /// A `width` × `height` texture filled with `fill` (sizes below 1 become 1).
    Texture(int width, int height, const Color& fill = Color::Clear(), std::string name = {});
    /// Takes `rgba` (4 bytes per pixel, bottom row first); a buffer of the wrong size is cleared to match.
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});

    const std::string& Name() const { return mName; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    /// Reads clamp to the edge; writes outside the texture are ignored.
    Rgba8 Pixel(int x, int y) const;
    void SetPixel(int x, int y, Rgba8 value);
    Color PixelColor(int x, int y) const { return ToColor(Pixel(x, y)); }
    void SetPixelColor(int x, int y, const Color& c) { SetPixel(x, y, ToRgba8(c)); }
    void Fill(const Color& c);

    std::span<const std::uint8_t> Data() const { return mPixels; }
    /// For bulk writes: bumps the version now, so write before the drawer next reads.
    std::span<std::uint8_t> EditData();
    void MarkChanged() { ++mVersion; }
    std::uint64_t Version() const { return mVersion; }

private:
    std::string mName;
    int mWidth;
    int mHeight;
    std::vector<std::uint8_t> mPixels;
    std::uint64_t mVersion = 1;
};

} // namespace Platform
