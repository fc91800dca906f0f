// A save.db with a leftover journal beside it, as a save cut off by a crash leaves them, both of hostile
// bytes. The input is the database's length (4 bytes, little-endian), the database, then the journal.
// Reading only (`velmora profile show`) must leave both files as they are and read what the game then
// loads; the game's open must roll the journal back or move the pair aside, and then take saves. (What goes
// aside is the file as SQLite left it after replaying the journal, so it is not compared with the input.)
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzSupport.h"
#include "platform/core/World.h"
#include "platform/store/SaveStore.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    Fuzz::Broken("save journal fuzz", what, detail);
}

std::optional<std::string> ReadAll(const fs::path& path) {
    std::error_code error;
    if (!fs::exists(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// What a store holds under the seed files' keys, as text to compare.
std::string Values(const Platform::SaveStore& store) {
    std::string text = std::to_string(store.LoadInt("coins", -7)) + " " +
                       std::to_string(store.LoadFloat("volume", -7.0f)) + " " +
                       std::to_string(store.LoadBool("sound", true)) + " ";
    for (const auto& [key, value] : store.LoadBoolMap("unlocks", {{"none", true}}))
        text += key + "=" + std::to_string(value) + ",";
    text += " ";
    for (bool b : store.LoadBoolList("garage", {true, true, false})) text += b ? '1' : '0';
    return text;
}

std::size_t AsideFiles(const fs::path& folder) {
    std::size_t count = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.path().filename().string().starts_with("save.db.corrupt-")) ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The store's private copy of a file with a hot journal goes to the temporary folder: the scratch one,
    // in memory when scripts/fuzz runs it, rather than the disk.
    setenv("TMPDIR", Fuzz::MakeScratch("journal").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 4) return -1;
    Fuzz::InputScope scope;
    std::uint32_t dbSize = 0;
    std::memcpy(&dbSize, bytes, 4);
    const std::string_view rest(reinterpret_cast<const char*>(bytes) + 4, size - 4);
    const std::string_view db = rest.substr(0, std::min<std::size_t>(dbSize, rest.size()));
    const std::string_view journal = rest.substr(db.size());

    const fs::path& folder = Fuzz::Scratch();
    Fuzz::EmptyScratch();
    std::error_code error;
    const fs::path file = folder / Platform::SaveStore::FILE_NAME;
    const fs::path journalFile = folder / "save.db-journal";
    Fuzz::WriteFile(file, db);
    Fuzz::WriteFile(journalFile, journal);

    // Reading only: the files stay as they were, and what is read is what the game loads next.
    std::optional<std::string> shown;
    {
        Platform::SaveStore reader(folder, {.readOnly = true});
        if (reader.IsReadable()) shown = Values(reader);
    }
    if (ReadAll(file) != std::string(db)) Broken("reading changed the save file", std::to_string(db.size()));
    if (ReadAll(journalFile) != std::string(journal)) Broken("reading changed the journal", std::to_string(size));
    for (const Platform::LogLine& line : Fuzz::QuietWorld().GetLog().Lines())
        if (line.text.find('\n') != std::string::npos) Broken("a log line holds a line break", line.text);

    bool saved = false;
    {
        Platform::SaveStore store(folder);
        if (!store.IsReadable() || !store.IsWritable()) Broken("the game's store did not open for writing", "");
        const std::string loaded = Values(store);
        if (shown && AsideFiles(folder) == 0 && loaded != *shown)
            Broken("reading only showed other values than the game loads", *shown + " | " + loaded);
        saved = store.SaveInt("coins", 5);
    }
    {
        Platform::SaveStore reopened(folder);
        if (saved && reopened.LoadInt("coins", -1) != 5) Broken("a save reported as done was lost", "");
    }
    Fuzz::EmptyScratch();
    return 0;
}
