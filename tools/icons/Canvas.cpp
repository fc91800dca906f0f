#include "tools/icons/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/resources/PngCodec.h"

namespace Icons {

namespace {

/// Distances to the edge are rounded to this fraction of a pixel before they become coverage. At these sizes the
/// eye cannot tell, and edge pixels that repeat exactly make the files about a third smaller.
constexpr float DISTANCE_STEPS = 4;

} // namespace

Canvas::Canvas(int width, int height)
    : mWidth(std::max(width, 1)), mHeight(std::max(height, 1)),
      mPixels(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight)) {}

void Canvas::Blend(Pixel& dst, const Color& src, float coverage) {
    const float a = std::clamp(src.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    const float keep = 1.0f - a;
    dst.r = src.r * a + dst.r * keep;
    dst.g = src.g * a + dst.g * keep;
    dst.b = src.b * a + dst.b * keep;
    dst.a = a + dst.a * keep;
}

void Canvas::FillSoft(const Shape& shape, const Paint& paint, float feather, float opacity) {
    if (shape.IsEmpty() || opacity <= 0) return;
    feather = std::max(feather, 1e-3f);
    // Only pixels whose centres lie within half a rim of the shape's box can be touched.
    const Box box = shape.Bounds().Grown(feather * 0.5f + 1.0f);
    const int x0 = std::max(0, static_cast<int>(std::floor(box.min.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.min.y)));
    const int x1 = std::min(mWidth - 1, static_cast<int>(std::ceil(box.max.x)));
    const int y1 = std::min(mHeight - 1, static_cast<int>(std::ceil(box.max.y)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float distance = std::round(shape.Distance(centre) * DISTANCE_STEPS) / DISTANCE_STEPS;
            const float coverage = std::clamp(0.5f - distance / feather, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            Blend(mPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + static_cast<std::size_t>(x)],
                  paint.At(centre), coverage * opacity);
        }
    }
}

std::vector<std::uint8_t> Canvas::Rgba() const {
    std::vector<std::uint8_t> out(mPixels.size() * 4, 0);
    const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (std::size_t i = 0; i < mPixels.size(); ++i) {
        const Pixel& p = mPixels[i];
        const std::uint8_t alpha = byte(p.a);
        if (alpha == 0) continue;
        out[i * 4 + 0] = byte(p.r / p.a);
        out[i * 4 + 1] = byte(p.g / p.a);
        out[i * 4 + 2] = byte(p.b / p.a);
        out[i * 4 + 3] = alpha;
    }
    return out;
}

std::vector<std::uint8_t> Canvas::Png() const { return Platform::PngCodec::Encode(Rgba(), mWidth, mHeight, false); }

} // namespace Icons
