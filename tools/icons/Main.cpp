// velmora-icons: draws the game's packaged pictures (the item icons, the buyer portraits, the part sets' and the
// HUD's pictures) into a content folder. Usage: velmora-icons [--out DIR | DIR]; the repository's content/ by
// default. The pictures go to DIR/Texture/...; the content test writes them elsewhere to compare with the checkout.
// The pictures come out the same byte for byte on every run, so regenerating them changes no file unless the drawing
// changed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/icons/GaugeFrames.h"
#include "tools/icons/ItemIcons.h"
#include "tools/icons/Portraits.h"
#include "tools/icons/RoomPictures.h"
#include "tools/icons/SetIcons.h"
#include "tools/icons/UiSprites.h"

namespace fs = std::filesystem;

namespace {

/// "7" → "007": the numbering of the packaged picture names.
std::string ThreeDigits(int n) {
    std::string s = std::to_string(n);
    // Only short numbers are padded: 7 gives "007" and 27 gives "027", while 1000 stays "1000".
    // The size test has to come first, because 3 - s.size() is unsigned and would wrap to a huge
    // count for a longer string.
    return s.size() < 3 ? std::string(3 - s.size(), '0') + s : s;
}

// `path` is relative to `content` and carries no extension. The folder must already exist, since
// opening a stream creates the file but no directories; main makes the folders before its first
// call.
bool Write(const fs::path& content, const std::string& path, const Icons::Canvas& canvas, const std::string& what) {
    const std::vector<std::uint8_t> png = canvas.Png();
    const fs::path file = content / (path + ".png");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing before the test flushes the buffer, so an error that shows up only then, such as a
    // full disk, still marks the stream as failed. A failed open is caught by the same test,
    // because writing to such a stream does nothing.
    out.close();
    if (png.empty() || !out) {
        std::fprintf(stderr, "velmora-icons: could not write %s\n", file.string().c_str());
        return false;
    }
    std::printf("%s.png  %6zu bytes  %s\n", path.c_str(), png.size(), what.c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    fs::path content = VELMORA_CONTENT_DIR;
    bool chosen = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::printf("usage: velmora-icons [--out DIR | DIR]   (default: %s)\n", VELMORA_CONTENT_DIR);
            return 0;
        }
        const bool named = arg == "--out";
        // Rejects a second folder, an "--out" with nothing after it, and any other argument that
        // starts with a dash.
        if (chosen || (named && i + 1 == argc) || (!named && arg.rfind("-", 0) == 0)) {
            std::fprintf(stderr, "usage: velmora-icons [--out DIR | DIR]\n");
            return 2;
        }
        // The increment consumes the value after "--out", so that value is never tested as an
        // option: "--out -x" writes into a folder named "-x", while "-x" alone is a usage error.
        content = named ? fs::path(argv[++i]) : fs::path(arg);
        chosen = true;
    }
    for (const char* folder :
         {"Texture/Parts", "Texture/Chara", "Texture/Sets", "Texture/UI", "Texture/Paint", "Texture/Room"}) {
        std::error_code ec;
        // A folder that already exists is no error here, so repeated runs into the same place
        // work.
        fs::create_directories(content / folder, ec);
        if (ec) {
            std::fprintf(stderr, "velmora-icons: cannot make %s: %s\n", (content / folder).string().c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    bool ok = true;
    // Write stands to the left of `&& ok` here and in the loops below: with the operands swapped,
    // the first failure would short-circuit the rest and leave those pictures unwritten.
    for (int n = 0; n < Icons::ItemIcons::COUNT; ++n)
        ok = Write(content, "Texture/Parts/icon_Part_" + ThreeDigits(n), Icons::ItemIcons::Draw(n),
                   Icons::ItemIcons::Describe(n)) &&
             ok;
    const std::vector<Icons::Buyer> buyers = Icons::Portraits::Buyers();
    for (std::size_t i = 0; i < buyers.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (Icons::Portraits::Differences(buyers[i], buyers[j]) < Icons::Portraits::MIN_DIFFERENCES) {
                std::fprintf(stderr, "velmora-icons: buyers %zu and %zu look too much alike\n", j + 1, i + 1);
                ok = false;
            }
    for (int n = Icons::Portraits::FIRST; n <= Icons::Portraits::LAST; ++n) {
        // The number is turned into an index from zero, so Buyers() must return at least LAST -
        // FIRST + 1 entries, in numbering order.
        const Icons::Buyer& buyer = buyers[static_cast<std::size_t>(n - Icons::Portraits::FIRST)];
        ok = Write(content, "Texture/Chara/icon_Chara_" + ThreeDigits(n), Icons::Portraits::Draw(buyer),
                   Icons::Portraits::Describe(buyer)) &&
             ok;
    }
    const std::vector<Icons::SetIcon> sets = Icons::SetIcons::All();
    for (const Icons::SetIcon& set : sets) ok = Write(content, "Texture/Sets/" + set.kind, set.picture, set.what) && ok;
    ok = Icons::WriteGaugeFrames(content) && ok;
    const std::vector<Icons::UiSprite> hud = Icons::UiSprites::All();
    for (const Icons::UiSprite& sprite : hud) ok = Write(content, sprite.path, sprite.picture, sprite.what) && ok;
    for (const Icons::UiSprite& room : Icons::RoomPictures::All())
        ok = Write(content, room.path, room.picture, room.what) && ok;
    if (ok)
        std::printf("%d item icons, %d portraits, %zu part set pictures and %zu HUD pictures in %s\n",
                    Icons::ItemIcons::COUNT, Icons::Portraits::LAST - Icons::Portraits::FIRST + 1, sets.size(),
                    hud.size(), content.string().c_str());
    // Exit status 1 covers failed folders, failed writes and look-alike buyers; 2 is kept for
    // wrong usage.
    return ok ? 0 : 1;
}
