// Where render data finds textures and sprites named by resource path in scene data. The resources room
// installs its loaders here when it is part of the program; without them every look-up yields empty.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace Platform {

class World;

class AssetSource {
public:
    using TextureLoader = std::function<std::shared_ptr<const Texture>(std::string_view path)>;
    using SpriteLoader = std::function<std::shared_ptr<const Sprite>(std::string_view path)>;

    explicit AssetSource(World& world) : mWorld(world) {}
    static AssetSource& Of(World& world);

    void SetLoaders(TextureLoader textures, SpriteLoader sprites);
    bool HasLoaders() const { return static_cast<bool>(mTextures); }

    /// Null when the path names nothing (the loader reports why, once per path).
    std::shared_ptr<const Texture> LoadTexture(std::string_view path);
    std::shared_ptr<const Sprite> LoadSprite(std::string_view path);

private:
    void ReportNoLoader(std::string_view path);

    World& mWorld;
    TextureLoader mTextures;
    SpriteLoader mSprites;
    std::set<std::string, std::less<>> mReported;
};

} // namespace Platform
