// The profile save: 13 values in one transaction, through the save store and through bare SQLite with the
// same schema, pragmas and prepared statements. The store should cost at most twice the bare version.
// "Disk" uses the temp folder (real syncs), "Tmpfs" /dev/shm, where syncs are free and only CPU cost shows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sqlite3.h>
#include <string>

#include "platform/store/SaveStore.h"

namespace {

namespace fs = std::filesystem;
using Platform::BoolList;
using Platform::BoolMap;
using Platform::SaveStore;

enum class Place { Disk, Tmpfs };

/// A fresh folder for one benchmark, removed afterwards.
class BenchFolder {
public:
    // mkdtemp replaces the six X characters in place, hence the writable string. When it fails,
    // mPath stays empty, which is how the save benchmarks detect that there is no folder.
    explicit BenchFolder(Place place) {
        fs::path base = place == Place::Tmpfs ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "velmora-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) mPath = pattern;
    }
    ~BenchFolder() {
        // The error_code overload reports a failed removal through its argument instead of
        // throwing a filesystem error out of the destructor.
        std::error_code ignored;
        if (!mPath.empty()) fs::remove_all(mPath, ignored);
    }
    const fs::path& Path() const { return mPath; }

private:
    fs::path mPath;
};

// Thirty flags with every third one false, starting at part.0: 10 false and 20 true.
BoolMap ProfileParts() {
    BoolMap parts;
    for (int i = 0; i < 30; ++i) parts["part." + std::to_string(i)] = i % 3 != 0;
    return parts;
}

BoolList ProfileLevels() {
    BoolList levels(60);
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = i < 25;
    return levels;
}

void StoreSave(benchmark::State& state, Place place) {
    BenchFolder folder(place);
    if (folder.Path().empty()) {
        state.SkipWithError("no folder");
        return;
    }
    // Declared after the folder, so it is destroyed first and the folder is removed only once the
    // store is gone.
    SaveStore store(folder.Path());
    BoolMap parts = ProfileParts();
    const BoolList levels = ProfileLevels();
    int generation = 0;
    for (auto _ : state) {
        ++generation;
        // Flips one flag per round, false on the first and true on the second, so the map never
        // equals the one saved just before.
        parts["part.0"] = generation % 2 == 0;
        SaveStore::Transaction group = store.Begin();
        store.SaveInt("coins", 5000 + generation);
        store.SaveInt("level", generation % 40);
        store.SaveInt("car", 3);
        store.SaveInt("xp", generation * 7);
        store.SaveFloat("volume.music", 0.8f);
        store.SaveFloat("volume.effects", 0.6f);
        store.SaveFloat("zoom", 1.25f);
        store.SaveFloat("bestTime", 93.5f - static_cast<float>(generation % 10));
        store.SaveBool("sound", true);
        store.SaveBool("vibration", generation % 2 == 0);
        store.SaveBool("tutorialDone", true);
        store.SaveBoolMap("parts", parts);
        store.SaveBoolList("levels", levels);
        if (!group.Commit()) {
            state.SkipWithError("commit failed");
            return;
        }
    }
}

/// The same upserts with nothing in between: values bound straight, the two blobs encoded beforehand.
void BareSave(benchmark::State& state, Place place) {
    BenchFolder folder(place);
    sqlite3* db = nullptr;
    // Without a folder the open is not tried and db stays null, which sqlite3_close accepts. A
    // failed open can still hand back a connection, so the close is needed there too.
    if (folder.Path().empty() ||
        sqlite3_open_v2((folder.Path() / "save.db").c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open");
        sqlite3_close(db);
        return;
    }
    // A plain CREATE TABLE is enough because the folder is new on each run. It must come before
    // the upsert is prepared, since preparing resolves the table's name.
    sqlite3_exec(db,
                 "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; CREATE TABLE kv(key TEXT PRIMARY KEY NOT "
                 "NULL, type INTEGER NOT NULL, value BLOB NOT NULL) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    // The first round inserts the 13 keys; later rounds update the same rows, so the table stops
    // growing.
    sqlite3_prepare_v2(db,
                       "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) DO UPDATE SET type = "
                       "excluded.type, value = excluded.value",
                       -1, &upsert, nullptr);
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);

    std::vector<std::uint8_t> parts;
    std::vector<std::uint8_t> levels;
    Platform::EncodeBoolMap(ProfileParts(), parts);
    Platform::EncodeBoolList(ProfileLevels(), levels);
    // None of these statements returns rows, so one step runs each to its end. The reset makes it
    // ready for reuse but keeps its bindings, which is why the helpers below bind all three
    // parameters every time.
    auto run = [](sqlite3_stmt* statement) {
        sqlite3_step(statement);
        sqlite3_reset(statement);
    };
    auto putInt = [&](const char* key, int type, std::int64_t value) {
        sqlite3_bind_text(upsert, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, type);
        sqlite3_bind_int64(upsert, 3, value);
        run(upsert);
    };
    // SQLITE_STATIC means SQLite keeps the pointer without copying, so the bytes must stay alive
    // and in place until the statement has run. Both vectors outlive the loop and are not resized
    // in it.
    auto putBlob = [&](const char* key, int type, const std::vector<std::uint8_t>& bytes) {
        sqlite3_bind_text(upsert, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, type);
        sqlite3_bind_blob(upsert, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
        run(upsert);
    };
    int generation = 0;
    for (auto _ : state) {
        ++generation;
        // The index depends on the layout EncodeBoolMap writes, so a change to that encoding has
        // to be carried over here.
        parts[14] = generation % 2 == 0; // part.0's value byte, as the store's run flips it
        run(begin);
        putInt("coins", 1, 5000 + generation);
        putInt("level", 1, generation % 40);
        putInt("car", 1, 3);
        putInt("xp", 1, generation * 7);
        // Floats go in as the integer value of their bits: 0x3f4ccccd is the 0.8f that StoreSave
        // writes. For bestTime the subtraction acts on those bits, giving ten different stored
        // values.
        putInt("volume.music", 2, 0x3f4ccccd);
        putInt("volume.effects", 2, 0x3f19999a);
        putInt("zoom", 2, 0x3fa00000);
        putInt("bestTime", 2, 0x42bb0000 - generation % 10);
        putInt("sound", 3, 1);
        putInt("vibration", 3, generation % 2);
        putInt("tutorialDone", 3, 1);
        putBlob("parts", 4, parts);
        putBlob("levels", 5, levels);
        run(commit);
    }
    // Statements are finalized first because sqlite3_close refuses a connection that still has
    // some. The folder goes last, when its destructor runs.
    sqlite3_finalize(upsert);
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_close(db);
}

// Saves three values once, untimed, then reads them back; the reported time covers all three loads
// together.
void StoreLoad(benchmark::State& state) {
    BenchFolder folder(Place::Tmpfs);
    SaveStore store(folder.Path());
    store.SaveInt("coins", 5000);
    store.SaveBoolMap("parts", ProfileParts());
    store.SaveBoolList("levels", ProfileLevels());
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.LoadInt("coins"));
        benchmark::DoNotOptimize(store.LoadBoolMap("parts"));
        benchmark::DoNotOptimize(store.LoadBoolList("levels"));
    }
}

// Each capture passes its Place as the second argument and adds the name, as in StoreSave/Disk.
// Real time is used because waiting for a sync takes hardly any CPU time and would otherwise
// barely show.
BENCHMARK_CAPTURE(StoreSave, Disk, Place::Disk)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BareSave, Disk, Place::Disk)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(StoreSave, Tmpfs, Place::Tmpfs)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BareSave, Tmpfs, Place::Tmpfs)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(StoreLoad)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
