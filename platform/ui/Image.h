// A picture on the HUD: a sprite tinted by the graphic's colour, optionally filled part way (a gauge, a
// progress ring). Horizontal fills grow from the left, vertical ones from the bottom, radial ones clockwise
// from the top. Scene data names the sprite by resource path:
//   {"type": "Image", "sprite": "Texture/Parts/icon_Part_007", "fillType": "Horizontal", "fillAmount": 0.5}
#pragma once

#include <memory>
#include <string>

#include "platform/core/Enum.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace Platform {

enum class ImageFill : std::int32_t { None, Horizontal, Vertical, Radial };
VELMORA_ENUM_NAMES(ImageFill, {0, "None"}, {1, "Horizontal"}, {2, "Vertical"}, {3, "Radial"})

class Image : public Graphic {
    VELMORA_COMPONENT(Image, Graphic)
public:
    ImageFill fillType = ImageFill::None;
    /// 0..1; used when fillType is not None.
    float fillAmount = 1;

    /// The sprite, loaded from its resource path on first use; null when there is none (a plain tinted rect).
    std::shared_ptr<const Sprite> GetSprite();
    const std::string& SpritePath() const { return mSpritePath; }
    void SetSprite(std::string path);
    /// A sprite made or loaded in code (copies of this object load the sprite's name as a path).
    void SetSprite(std::shared_ptr<const Sprite> sprite);

    void SetFillAmount(float amount);
    /// The drawn share of the rect for the linear fills, in local space (the whole rect otherwise).
    UiRect FilledLocalRect() const;

    void Fields(FieldVisitor& v) override;

private:
    std::string mSpritePath;
    std::shared_ptr<const Sprite> mSprite;
    bool mResolved = false;
};

} // namespace Platform
