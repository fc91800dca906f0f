/*
 * Clips a pixel rectangle to its texture once, at construction, then derives world size and UVs
 * from the clipped result.
 */
#include "platform/render/Sprite.h"

#include <algorithm>

namespace Platform {

Sprite::Sprite(std::shared_ptr<const Texture> texture, PixelRect rect, Vec2 pivot, float pixelsPerUnit,
               std::string name)
    : mTexture(std::move(texture)), mRect(rect), mPivot(pivot),
      mPixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : DEFAULT_PIXELS_PER_UNIT), mName(std::move(name)) {
    // Without a texture both limits are 0, so the rect collapses to nothing.
    const int w = mTexture ? mTexture->Width() : 0;
    const int h = mTexture ? mTexture->Height() : 0;
    // The corner is clamped first because the size limits depend on it: on a 64-pixel-wide
    // texture, x = 50 with width 30 is cut to 14.
    mRect.x = std::clamp(mRect.x, 0, w);
    mRect.y = std::clamp(mRect.y, 0, h);
    mRect.width = std::clamp(mRect.width, 0, w - mRect.x);
    mRect.height = std::clamp(mRect.height, 0, h - mRect.y);
}

std::shared_ptr<const Sprite> Sprite::Whole(std::shared_ptr<const Texture> texture) {
    if (!texture) return nullptr;
    const PixelRect rect{0, 0, texture->Width(), texture->Height()};
    // Copied before the texture pointer is moved away below.
    std::string name = texture->Name();
    return std::make_shared<const Sprite>(std::move(texture), rect, Vec2{0.5f, 0.5f}, DEFAULT_PIXELS_PER_UNIT,
                                          std::move(name));
}

Vec2 Sprite::WorldSize() const {
    // The constructor replaces a scale that is not positive, so the divisor is above zero. 200 ×
    // 100 pixels at 100 per unit give 2 × 1.
    return Vec2{static_cast<float>(mRect.width), static_cast<float>(mRect.height)} / mPixelsPerUnit;
}

Vec2 Sprite::UvMin() const {
    if (!mTexture) return {0, 0};
    return {static_cast<float>(mRect.x) / static_cast<float>(mTexture->Width()),
            static_cast<float>(mRect.y) / static_cast<float>(mTexture->Height())};
}

Vec2 Sprite::UvMax() const {
    if (!mTexture) return {0, 0};
    return {static_cast<float>(mRect.x + mRect.width) / static_cast<float>(mTexture->Width()),
            static_cast<float>(mRect.y + mRect.height) / static_cast<float>(mTexture->Height())};
}

} // namespace Platform
