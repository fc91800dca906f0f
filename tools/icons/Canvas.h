// An RGBA picture that shapes are painted onto, one over the other ("over" compositing). Every shape gets an
// anti-aliased edge from its distance field; the result is written as a PNG.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/icons/Paint.h"
#include "tools/icons/Shape.h"

namespace Icons {

class Canvas {
public:
    /// Every packaged picture is this many pixels square.
    static constexpr int SIZE = 256;

    explicit Canvas(int width = SIZE, int height = SIZE);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    void Fill(const Shape& shape, const Paint& paint, float opacity = 1.0f) { FillSoft(shape, paint, 1.0f, opacity); }
    /// As Fill with an edge `feather` pixels wide instead of one: soft shadows and glows.
    void FillSoft(const Shape& shape, const Paint& paint, float feather, float opacity = 1.0f);

    /// Straight-alpha RGBA, top row first. Fully clear pixels come out as zeros, which keeps the files small.
    std::vector<std::uint8_t> Rgba() const;
    std::vector<std::uint8_t> Png() const;

private:
    /// Premultiplied colour per pixel, top row first.
    struct Pixel {
        float r = 0;
        float g = 0;
        float b = 0;
        float a = 0;
    };
    static void Blend(Pixel& dst, const Color& src, float coverage);

    int mWidth;
    int mHeight;
    std::vector<Pixel> mPixels;
};

} // namespace Icons
