// A whole save.db of hostile bytes, opened by the save store in a scratch folder. Whatever the bytes, the
// store must open (moving a file it cannot read aside, byte for byte, and starting empty), answer loads of
// every type and take saves, without crashing or hanging. The keys read are the ones the seed files hold,
// so mutations of a real store reach the value decoders through SQLite.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzSupport.h"
#include "platform/core/World.h"
#include "platform/store/SaveStore.h"

namespace {

namespace fs = std::filesystem;

/// Shows the store's log lines of this input, which say what it made of the file.
[[noreturn]] void Broken(const char* what, const std::string& detail) { Fuzz::Broken("save file fuzz", what, detail); }

/// The files a store moved aside in `folder` (not counting their journals).
std::size_t AsideFiles(const fs::path& folder) {
    std::size_t count = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const bool sidecar = name.ends_with("-journal") || name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with("save.db.corrupt-") && !sidecar) ++count;
    }
    return count;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

volatile std::size_t gSink = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One scratch folder per process, emptied around every input; it goes when the fuzzer exits normally.
    Fuzz::MakeScratch("save");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Fuzz::InputScope scope;
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const fs::path file = Fuzz::FreshFile(Platform::SaveStore::FILE_NAME, input);
    const fs::path& folder = Fuzz::Scratch();
    std::error_code error;

    bool saved = false;
    std::size_t aside = 0;
    {
        Platform::SaveStore store(folder);
        if (!store.IsReadable()) Broken("the store did not open", std::to_string(size) + " bytes");
        // The scratch folder can be written, so whatever the file held, saving must be possible.
        if (!store.IsWritable()) Broken("the store opened for reading only", std::to_string(size) + " bytes");
        // A file moved aside keeps the player's bytes exactly.
        aside = AsideFiles(folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            const bool sidecar = name.ends_with("-journal") || name.ends_with("-wal") || name.ends_with("-shm");
            if (name.starts_with("save.db.corrupt-") && !sidecar && ReadAll(entry.path()) != input)
                Broken("the file moved aside is not the player's file", name);
        }
        std::size_t seen = 0;
        seen += static_cast<std::size_t>(store.LoadInt("coins", 1));
        seen += static_cast<std::size_t>(store.LoadFloat("volume", 0.5f) > 0);
        seen += store.LoadBool("sound", true) ? 1 : 0;
        seen += store.LoadBoolMap("unlocks").size();
        seen += store.LoadBoolList("garage").size();
        // The same keys read as every other type (each gives the default with one line).
        seen += store.LoadBoolList("unlocks").size() + store.LoadBoolMap("garage").size();
        seen += static_cast<std::size_t>(store.LoadInt("volume")) + (store.HasKey("stage") ? 1 : 0);
        saved = store.SaveInt("coins", 5);
        {
            Platform::SaveStore::Transaction group = store.Begin();
            store.SaveBoolMap("unlocks", {{"red", true}});
            store.SaveBoolList("garage", {true, false});
            store.DeleteKey("sound");
            group.Commit();
        }
        gSink = seen;
    }
    // Whatever happened to the first file, the folder now opens as a store, and a save it reported as
    // done is there, unless damage found later sent that file aside too.
    {
        Platform::SaveStore reopened(folder);
        if (!reopened.IsReadable()) Broken("the store did not open a second time", std::to_string(size) + " bytes");
        const std::int32_t coins = reopened.LoadInt("coins", -1);
        if (saved && AsideFiles(folder) == aside && coins != 5)
            Broken("a save reported as done was lost", "coins read back as " + std::to_string(coins));
    }
    // Nothing stays behind between inputs, nor after a process that ends without its exit handlers.
    Fuzz::EmptyScratch();
    return 0;
}
