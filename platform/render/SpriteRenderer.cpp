/*
 * Loads the sprite on first request and drops back to unresolved when its path changes. Bounds
 * come from the sprite's size and pivot.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/AssetSource.h"

namespace Platform {

VELMORA_REGISTER(SpriteRenderer)

void SpriteRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    const std::string before = mSpritePath;
    v("sprite", mSpritePath);
    v("color", color);
    v("sortingOrder", sortingOrder);
    v("flipX", flipX);
    v("flipY", flipY);
    if (mSpritePath != before) mResolved = false;
}

std::shared_ptr<const Sprite> SpriteRenderer::GetSprite() {
    if (!mResolved) {
        // Set whatever the load returns, so a null result is kept until the path changes or a
        // sprite is set.
        mResolved = true;
        mSprite = mSpritePath.empty() ? nullptr : AssetSource::Of(GetWorld()).LoadSprite(mSpritePath);
        Changed();
    }
    return mSprite;
}

void SpriteRenderer::SetSprite(std::string path) {
    mSpritePath = std::move(path);
    mResolved = false;
    Changed();
}

void SpriteRenderer::SetSprite(std::shared_ptr<const Sprite> sprite) {
    // The name is read before the pointer is moved, and resolved is set so that it is not loaded
    // as a path.
    mSpritePath = sprite ? sprite->Name() : std::string();
    mSprite = std::move(sprite);
    mResolved = true;
    Changed();
}

Bounds SpriteRenderer::LocalBounds() {
    const auto sprite = GetSprite();
    if (!sprite) return {};
    const Vec2 size = sprite->WorldSize();
    // The pivot sits at the object's origin: pivot (0, 0) with size (2, 1) puts the centre at (1,
    // 0.5).
    const Vec2 centre = (Vec2{0.5f, 0.5f} - sprite->Pivot()) * size;
    return {{centre.x, centre.y, 0}, {size.x * 0.5f, size.y * 0.5f, 0}};
}

} // namespace Platform
