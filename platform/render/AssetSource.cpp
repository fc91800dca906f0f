/*
 * Loads textures and sprites through two replaceable functions; a non-empty path with no function
 * for its kind returns null and goes to the log.
 */
#include "platform/render/AssetSource.h"

#include "platform/core/World.h"

namespace Platform {

AssetSource& AssetSource::Of(World& world) { return world.Ensure<AssetSource>(); }

void AssetSource::SetLoaders(TextureLoader textures, SpriteLoader sprites) {
    mTextures = std::move(textures);
    mSprites = std::move(sprites);
}

void AssetSource::ReportNoLoader(std::string_view path) {
    // The insertion fails for a path already in the set, so a path is logged once even if both a
    // texture and a sprite load ask for it.
    if (!mReported.emplace(path).second) return;
    mWorld.GetLog().Error(Format("Assets: cannot load '{0}': this program has no resource loader", path));
}

std::shared_ptr<const Texture> AssetSource::LoadTexture(std::string_view path) {
    if (path.empty()) return nullptr;
    if (!mTextures) {
        ReportNoLoader(path);
        return nullptr;
    }
    return mTextures(path);
}

std::shared_ptr<const Sprite> AssetSource::LoadSprite(std::string_view path) {
    if (path.empty()) return nullptr;
    if (!mSprites) {
        ReportNoLoader(path);
        return nullptr;
    }
    return mSprites(path);
}

} // namespace Platform
