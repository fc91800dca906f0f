/*
 * Loads an image's sprite on demand and works out the part of its rect that a linear fill covers,
 * with mResolved telling GetSprite whether mSprite already answers for the current path.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/AssetSource.h"

namespace Platform {

VELMORA_REGISTER_WITH(Image, [](auto& t) { t.Operation("SetFillAmount", &Image::SetFillAmount); })

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    const std::string before = mSpritePath;
    v("sprite", mSpritePath);
    v("fillType", fillType);
    v("fillAmount", fillAmount);
    // An unchanged path keeps the sprite already held, including one set from code.
    if (mSpritePath != before) mResolved = false;
}

std::shared_ptr<const Sprite> Image::GetSprite() {
    if (!mResolved) {
        // A null result counts as resolved too, so a missing sprite is not requested again on
        // every call.
        mResolved = true;
        mSprite = mSpritePath.empty() ? nullptr : AssetSource::Of(GetWorld()).LoadSprite(mSpritePath);
    }
    return mSprite;
}

void Image::SetSprite(std::string path) {
    mSpritePath = std::move(path);
    mSprite.reset();
    mResolved = false;
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    mSpritePath = sprite ? sprite->Name() : std::string();
    mSprite = std::move(sprite);
    mResolved = true;
}

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

UiRect Image::FilledLocalRect() const {
    const RectPlacement* rect = Rect();
    if (!rect) return {};
    UiRect r = rect->LocalRect();
    // Clamped here as well because fillAmount is public and can be written without SetFillAmount.
    // A rect from x = -100 to 100 at 0.25 ends at -50.
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillType == ImageFill::Horizontal) r.max.x = r.min.x + r.Size().x * f;
    if (fillType == ImageFill::Vertical) r.max.y = r.min.y + r.Size().y * f;
    return r;
}

} // namespace Platform
