// Packaged resources of a world, read from its content folder (WorldOptions::contentDir) and kept once
// loaded: images by resource path ("Texture/Parts/icon_Part_008" → Texture/Parts/icon_Part_008.png) and
// data assets by name ("_DataSO" → Data/_DataSO.json) and meshes by resource path ("Mesh/Audi_BodyHead" →
// Mesh/Audi_BodyHead.glb, a glTF 2.0 binary). A path that names nothing yields empty and one
// error line the first time it is asked for. Paths come from data, so they may reach only files below the
// content folder: "..", absolute paths and symbolic links leading out are refused the same way.
//
// Every program that links this room has it: the first frame (World::Boot) installs it as the world's
// asset source and mesh loader, so render data finds its sprites, textures and mesh assets through it.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Mesh.h"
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
    /// The mesh asset at `path`, or null with the reason (naming the file) in `error`; logs nothing, as the
    /// mesh library's users name the object that asked. Not kept here: the mesh library keeps it.
    std::shared_ptr<const Mesh> LoadMesh(std::string_view path, std::string& error) const;

    /// The file for resource `path` with `extension` ("Texture/x" + ".png"), or empty with the reason in `why`
    /// when the path is not allowed. Whether the file exists is not checked.
    std::optional<std::filesystem::path> Locate(std::string_view path, std::string_view extension,
                                                std::string* why = nullptr) const;

    static constexpr const char* IMAGE_EXTENSION = ".png";
    static constexpr const char* DATA_FOLDER = "Data/";
    static constexpr const char* DATA_EXTENSION = ".json";
    static constexpr const char* MESH_EXTENSION = ".glb";
    /// Far above any mesh the game ships (at most a few hundred kilobytes).
    static constexpr std::size_t MESH_READ_LIMIT = std::size_t{4} << 20;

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
