// The player's saved values: typed entries under text keys, kept in one SQLite file (save.db) in the data
// folder. Nothing here throws. A failed save is logged once, returns false and leaves the last committed
// values as they were; the next call tries again. A file that cannot be read as a store is moved aside,
// never overwritten, and the game starts from defaults.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Enum.h"
#include "platform/store/SaveCodec.h"

namespace Platform {

/// The tag stored with every value. The numbers are part of the file format.
enum class SaveType { Int = 1, Float = 2, Bool = 3, BoolMap = 4, BoolList = 5 };
VELMORA_ENUM_NAMES(SaveType, {1, "Int"}, {2, "Float"}, {3, "Bool"}, {4, "BoolMap"}, {5, "BoolList"})

struct SaveStoreOptions {
    /// How long a save waits for a lock held by another connection (a second game window) before failing.
    std::chrono::milliseconds busyTimeout{250};
    /// Only read the file (tools that inspect a save); every save then fails.
    bool readOnly = false;
};

/// Use from one thread. Loads are plain reads of the file; there is no cache to go stale.
class SaveStore {
    struct Impl;

public:
    static constexpr const char* FILE_NAME = "save.db";
    /// Kept in PRAGMA user_version; a file with another number is not ours to read.
    static constexpr int SCHEMA_VERSION = 1;

    /// Opens `folder`/save.db, creating the folder and the file when they are missing. A folder that cannot
    /// be written still gives read access to what is there.
    explicit SaveStore(const std::filesystem::path& folder, SaveStoreOptions options = {});
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    const std::filesystem::path& FilePath() const;
    /// False while the file is open read-only or not at all; the next save retries.
    bool IsWritable() const;
    /// False while the file could not be opened at all (loads then answer their defaults).
    bool IsReadable() const;
    /// Where this store moved unreadable files aside, oldest first (a headless run tells the player).
    const std::vector<std::filesystem::path>& MovedAside() const;

    // Each save commits on its own, or joins the open transaction.
    bool SaveInt(std::string_view key, std::int32_t value);
    bool SaveFloat(std::string_view key, float value);
    bool SaveBool(std::string_view key, bool value);
    bool SaveBoolMap(std::string_view key, const BoolMap& value);
    bool SaveBoolList(std::string_view key, const BoolList& value);

    // An absent key gives the fallback silently; a value of another type or a damaged one gives it with
    // one error line.
    std::int32_t LoadInt(std::string_view key, std::int32_t fallback = 0) const;
    float LoadFloat(std::string_view key, float fallback = 0.0f) const;
    bool LoadBool(std::string_view key, bool fallback = false) const;
    BoolMap LoadBoolMap(std::string_view key, const BoolMap& fallback = {}) const;
    BoolList LoadBoolList(std::string_view key, const BoolList& fallback = {}) const;

    bool HasKey(std::string_view key) const;
    /// True when the key is gone afterwards (also when it was never there).
    bool DeleteKey(std::string_view key);

    /// Groups the saves and deletes made while it is open into one atomic commit.
    class Transaction {
    public:
        Transaction(Transaction&& other) noexcept;
        Transaction& operator=(Transaction&&) = delete;
        /// Rolls back when not committed: none of the group's saves reach the file.
        ~Transaction();

        /// True when every save of the group is on disk. False when any of them failed, or the commit
        /// did: then none are, and the error was logged once.
        bool Commit();

    private:
        friend class SaveStore;
        Transaction(std::weak_ptr<Impl> impl, std::uint64_t serial, bool outermost);
        void Abandon();

        std::weak_ptr<Impl> mImpl;
        std::uint64_t mSerial = 0;
        bool mOutermost = false;
        bool mDone = false;
    };

    /// Starts a group. Beginning again while one is open joins it: the inner Commit only hands its saves to
    /// the outer one, and an inner one dropped uncommitted makes the outer roll back.
    [[nodiscard]] Transaction Begin();

private:
    std::shared_ptr<Impl> mImpl;
};

} // namespace Platform
