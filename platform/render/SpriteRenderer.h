// A sprite shown in the world, facing −Z like a quad, tinted by `color`. Scene data:
//   {"type": "SpriteRenderer", "sprite": "Texture/Parts/icon_Part_001", "color": [1, 1, 1, 1]}
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace Platform {

class SpriteRenderer : public Renderer {
    VELMORA_COMPONENT(SpriteRenderer, Renderer)
public:
    Color color = Color::White();
    /// Higher orders are drawn over lower ones.
    std::int32_t sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;

    void Fields(FieldVisitor& v) override;

    /// The sprite, loaded from its resource path on first use; null when there is none.
    std::shared_ptr<const Sprite> GetSprite();
    const std::string& SpritePath() const { return mSpritePath; }
    void SetSprite(std::string path);
    /// A sprite made in code (copies of this object load the sprite's name as a path).
    void SetSprite(std::shared_ptr<const Sprite> sprite);

    Bounds LocalBounds() override;

private:
    std::string mSpritePath;
    std::shared_ptr<const Sprite> mSprite;
    bool mResolved = false;
};

} // namespace Platform
