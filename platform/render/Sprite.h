// A rectangle of a texture with a pivot: UI images and sprites shown in the world.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace Platform {

/// Pixels of a texture, from its bottom-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Sprite {
public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

    /// `rect` is clipped to the texture; `pivot` is a fraction of the rect (0.5, 0.5 = centre).
    Sprite(std::shared_ptr<const Texture> texture, PixelRect rect, Vec2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT, std::string name = {});
    /// The whole texture, pivot at the centre; named after the texture.
    static std::shared_ptr<const Sprite> Whole(std::shared_ptr<const Texture> texture);

    const std::shared_ptr<const Texture>& GetTexture() const { return mTexture; }
    const PixelRect& Rect() const { return mRect; }
    const Vec2& Pivot() const { return mPivot; }
    float PixelsPerUnit() const { return mPixelsPerUnit; }
    const std::string& Name() const { return mName; }

    /// Size in world units (pixels ÷ pixels per unit).
    Vec2 WorldSize() const;
    /// The rect in texture UVs.
    Vec2 UvMin() const;
    Vec2 UvMax() const;

private:
    std::shared_ptr<const Texture> mTexture;
    PixelRect mRect;
    Vec2 mPivot;
    float mPixelsPerUnit;
    std::string mName;
};

} // namespace Platform
