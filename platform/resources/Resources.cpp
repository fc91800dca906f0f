/*
 * Loads images, sprites, JSON data and meshes from the world's content folder by relative path.
 * Each request goes through Locate, which turns the path into a file name or refuses it. Images,
 * sprites and data are kept by the path asked for, failures included, and their errors go to the
 * world's log. Meshes are decoded anew on each call and hand their error back to the caller
 * instead. The constructor plugs these loaders into AssetSource and MeshLibrary, so code there can
 * load files without calling this class directly.
 */
#include "platform/resources/Resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/FileRead.h"
#include "platform/core/LogText.h"
#include "platform/core/World.h"
#include "platform/render/AssetSource.h"
#include "platform/render/MeshLibrary.h"
#include "platform/resources/GltfCodec.h"
#include "platform/resources/PngCodec.h"

namespace Platform {

namespace fs = std::filesystem;

namespace {

// Registers the callback during static initialisation; the comma operator only gives the constant
// its value. The callback creates the Resources, and its constructor installs the loaders.
const bool kInstalled = (World::RegisterStartup([](World& world) { Resources::Of(world); }), true);

// Compares whole path components, so with root /a/content the target /a/content2/x is refused,
// though a plain text prefix test would let it pass. Both paths must already be resolved; the root
// itself counts as under.
bool IsUnder(const fs::path& root, const fs::path& target) {
    return std::mismatch(root.begin(), root.end(), target.begin(), target.end()).first == root.end();
}

} // namespace

Resources::Resources(World& world) : mWorld(world) {
    // The lambdas hold the world, not `this`, and look the Resources up again on each call.
    AssetSource::Of(world).SetLoaders(
        [&world](std::string_view path) { return Resources::Of(world).LoadTexture(path); },
        [&world](std::string_view path) { return Resources::Of(world).LoadSprite(path); });
    MeshLibrary::Of(world).SetAssetLoader(
        [&world](std::string_view path, std::string& error) { return Resources::Of(world).LoadMesh(path, error); });
}

Resources& Resources::Of(World& world) { return world.Ensure<Resources>(); }

void Resources::Report(std::string_view text) { mWorld.GetLog().Error(text); }

// Refuses by the text of the path first and touches the disk only after that. `why` may be null
// and is written only on refusal.
std::optional<fs::path> Resources::Locate(std::string_view path, std::string_view extension, std::string* why) const {
    const auto refuse = [&](const char* reason) -> std::optional<fs::path> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (path.empty()) return refuse("the path is empty");
    if (path.find('\0') != std::string_view::npos) return refuse("the path holds a null character");
    // A backslash separates folders on Windows but is an ordinary character elsewhere, so one path
    // could mean different files.
    if (path.find('\\') != std::string_view::npos) return refuse("folders are separated by '/', not '\\'");
    const fs::path relative{std::string(path)};
    if (relative.has_root_path()) return refuse("absolute paths are not resource paths");
    for (const fs::path& part : relative)
        if (part == "..") return refuse("'..' would leave the content folder");

    std::string file(path);
    // The extension is added only when absent, so `a/b` and `a/b.png` reach the same file if it is
    // `.png`.
    if (!file.ends_with(extension)) file += extension;
    const fs::path full = mWorld.Options().contentDir / file;
    // Symbolic links are followed before the check, so a link inside that leads out is refused as well.
    std::error_code ec;
    // The weak form accepts a path whose last parts do not exist. A missing file therefore passes
    // here and is reported by ReadFile as missing, not as refused.
    const fs::path root = fs::weakly_canonical(mWorld.Options().contentDir, ec);
    if (ec) return refuse("the content folder cannot be resolved");
    const fs::path target = fs::weakly_canonical(full, ec);
    if (ec) return refuse("the path cannot be resolved");
    if (!IsUnder(root, target)) return refuse("a symbolic link leads out of the content folder");
    return full;
}

// Logs the reason before it returns nullopt, so callers add no message of their own for that. An
// empty file gives an empty string, not nullopt.
std::optional<std::string> Resources::ReadFile(std::string_view path, std::string_view extension,
                                               std::string_view what) {
    std::string why;
    const auto file = Locate(path, extension, &why);
    if (!file) {
        Report(Format("Resources: refused the {0} path '{1}': {2}", what, path, why));
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    std::error_code ec;
    // On some platforms a directory opens as a stream without error, hence the separate test.
    if (!in || fs::is_directory(*file, ec)) {
        Report(Format("Resources: no {0} '{1}' (no file {2})", what, path, file->string()));
        return std::nullopt;
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        Report(Format("Resources: cannot read the {0} '{1}' ({2})", what, path, file->string()));
        return std::nullopt;
    }
    return bytes;
}

std::shared_ptr<const Texture> Resources::LoadTexture(std::string_view path) {
    if (auto it = mTextures.find(path); it != mTextures.end()) return it->second;
    std::shared_ptr<const Texture> texture;
    if (auto bytes = ReadFile(path, IMAGE_EXTENSION, "image")) {
        std::string error;
        texture = PngCodec::Decode({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()},
                                   std::string(path), &error);
        if (!texture) Report(Format("Resources: the image '{0}' is {1}", path, error));
    }
    // A null is stored too: a missing or broken image is logged once and not tried again. The key
    // is the path as written, so the same file asked for with and without its extension has two
    // entries.
    mTextures.emplace(std::string(path), texture);
    return texture;
}

std::shared_ptr<const Sprite> Resources::LoadSprite(std::string_view path) {
    if (auto it = mSprites.find(path); it != mSprites.end()) return it->second;
    // Goes through the texture cache, so a sprite and a direct request for the same path share one
    // texture.
    auto sprite = Sprite::Whole(LoadTexture(path));
    mSprites.emplace(std::string(path), sprite);
    return sprite;
}

// Returns the text, not a parsed document, but only once it is known to be valid JSON. The cache
// key is the bare name, without the folder put in front for reading.
std::shared_ptr<const std::string> Resources::LoadData(std::string_view name) {
    if (auto it = mData.find(name); it != mData.end()) return it->second;
    std::shared_ptr<const std::string> text;
    if (auto bytes = ReadFile(std::string(DATA_FOLDER) + std::string(name), DATA_EXTENSION, "data asset")) {
        if (nlohmann::json::accept(*bytes)) {
            text = std::make_shared<const std::string>(std::move(*bytes));
        } else {
            // Parse again only to learn where it breaks.
            std::string where = "unreadable";
            try {
                [[maybe_unused]] const auto parsed = nlohmann::json::parse(*bytes);
            } catch (const nlohmann::json::parse_error& e) {
                where = e.what();
            }
            Report(Format("Resources: the data asset '{0}' is not valid JSON: {1}", name, where));
        }
    }
    mData.emplace(std::string(name), text);
    return text;
}

// Logs nothing and caches nothing; `error` is written only when the result is null.
std::shared_ptr<const Mesh> Resources::LoadMesh(std::string_view path, std::string& error) const {
    std::string why;
    const auto file = Locate(path, MESH_EXTENSION, &why);
    if (!file) {
        error = Format("refused the mesh asset path '{0}': {1}", LogSafe(path), why);
        return nullptr;
    }
    const FileText read = ReadRegularFile(*file, MESH_READ_LIMIT);
    if (!read.Ok()) {
        error = Format("the mesh asset '{0}' cannot be read: the file {1} is {2}", LogSafe(path),
                       LogSafe(file->string()), Describe(read.status));
        return nullptr;
    }
    // Decode gets a view of the bytes in `read`, which lives until the end of this call. `why` is
    // reused for its reason.
    auto mesh = GltfCodec::Decode({reinterpret_cast<const std::uint8_t*>(read.text.data()), read.text.size()},
                                  std::string(path), &why);
    if (!mesh)
        error =
            Format("the mesh asset '{0}' is broken: the file {1} is {2}", LogSafe(path), LogSafe(file->string()), why);
    return mesh;
}

} // namespace Platform
