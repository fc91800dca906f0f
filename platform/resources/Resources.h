// Packaged resources of a world, read from its content folder (WorldOptions::contentDir) and kept once
// loaded: images by resource path ("Texture/Parts/icon_Part_008" → Texture/Parts/icon_Part_008.png) and
// data assets by name ("_DataSO" → Data/_DataSO.json). A path that names nothing yields empty and one
// error line the first time it is asked for. Paths come from data, so they may reach only files below the
// content folder: "..", absolute paths and symbolic links leading out are refused the same way.
//
// Every program that links this room has it: the first frame (World::Boot) installs it as the world's
// asset source, so render data finds its sprites and textures through it.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace Platform {

class World;

class Resources {
public:
    explicit Resources(World& world);
    static Resources& Of(World& world);

    /// The whole image at `path` as a sprite (pivot at the centre), or null.
    std::shared_ptr<const Sprite> LoadSprite(std::string_view path);
    std::shared_ptr<const Texture> LoadTexture(std::string_view path);
    /// The JSON text of the data asset `name`, or null (also when the file is not valid JSON).
    std::shared_ptr<const std::string> LoadData(std::string_view name);

    /// The file for resource `path` with `extension` ("Texture/x" + ".png"), or empty with the reason in `why`
    /// when the path is not allowed. Whether the file exists is not checked.
    std::optional<std::filesystem::path> Locate(std::string_view path, std::string_view extension,
                                                std::string* why = nullptr) const;

    static constexpr const char* IMAGE_EXTENSION = ".png";
    static constexpr const char* DATA_FOLDER = "Data/";
    static constexpr const char* DATA_EXTENSION = ".json";

private:
    /// The bytes of the file for `path`, or empty after logging why (the caller logs nothing more).
    std::optional<std::string> ReadFile(std::string_view path, std::string_view extension, std::string_view what);
    void Report(std::string_view text);

    World& mWorld;
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> mTextures;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> mSprites;
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> mData;
};

} // namespace Platform
