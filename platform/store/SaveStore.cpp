#include "platform/store/SaveStore.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <span>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/core/Check.h"
#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/store/WriterLock.h"

namespace Platform {

namespace fs = std::filesystem;

namespace {

// The whole file format. WITHOUT ROWID: the key is the row's only identity, so it is stored once.
constexpr const char* SCHEMA_SQL =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value BLOB NOT NULL) WITHOUT ROWID";

constexpr const char* UPSERT_SQL = "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
                                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* SELECT_SQL = "SELECT type, value FROM kv WHERE key = ?1";
constexpr const char* DELETE_SQL = "DELETE FROM kv WHERE key = ?1";
constexpr const char* ROWS_SQL = "SELECT key, type, value FROM kv ORDER BY key";

/// The row holding the checksum of every other row, rewritten by each commit: damage that leaves the pages
/// sound (a flipped byte inside a value) still shows. Callers' keys may not hold a NUL byte, so no value can
/// take its place.
constexpr std::string_view CHECKSUM_KEY{"\0checksum", 9};
/// Not a SaveType: the row is no value of the caller's.
constexpr int CHECKSUM_TYPE = 0;

/// The largest file read whole when a journal has to be replayed into a copy (a profile is a few KB).
constexpr std::size_t COPY_LIMIT = std::size_t{64} << 20;

// Files SQLite may keep beside the store; they travel with it when it is moved aside, so that a stale
// journal is never replayed into the fresh store.
constexpr const char* SIDECAR_SUFFIXES[] = {"-journal", "-wal", "-shm"};

enum class Mode { Closed, ReadOnly, ReadWrite };

enum class CheckResult { Ok, Empty, Unreadable, Failed };

/// Resets a statement and drops its bindings at the end of the scope, so that no statement keeps a read
/// lock or a pointer to the caller's key between calls.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : mStatement(statement) {}
    ~StatementUse() {
        sqlite3_reset(mStatement);
        sqlite3_clear_bindings(mStatement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* mStatement;
};

std::string TypeName(int code) {
    std::string_view name = EnumName(static_cast<SaveType>(code));
    return name.empty() ? Format("unknown type {0}", code) : std::string(name);
}

/// The key as a log line can show it: control characters and bytes that are not UTF-8 escaped.
std::string KeyText(std::string_view key) { return LogSafe(key); }

/// A path (from the command line or the environment) as a log line can show it.
std::string PathText(const fs::path& path) { return LogSafe(path.string()); }

/// FNV-1a over the rows in key order, each field with its length, so that no change of bytes, lengths or
/// order gives the same stream. A single changed byte always changes the sum.
class RowSum {
public:
    void Bytes(const void* data, std::size_t size) {
        Number(size);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) Byte(bytes[i]);
    }
    void Number(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    std::uint64_t Value() const { return mHash; }

private:
    void Byte(std::uint8_t b) { mHash = (mHash ^ b) * 0x100000001b3ull; }
    std::uint64_t mHash = 0xcbf29ce484222325ull;
};

/// What the rows of a file add up to, and what its checksum row says.
struct RowsSeen {
    int rc = SQLITE_OK;
    std::uint64_t sum = 0;
    bool hasChecksum = false;
    /// The checksum row is there but is not an integer of the checksum type.
    bool badChecksumRow = false;
    std::uint64_t stored = 0;
};

RowsSeen SumRows(sqlite3_stmt* rows) {
    RowsSeen seen;
    RowSum sum;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        const void* keyData = sqlite3_column_blob(rows, 0);
        const auto keySize = static_cast<std::size_t>(sqlite3_column_bytes(rows, 0));
        const std::string_view key(keyData ? static_cast<const char*>(keyData) : "", keySize);
        const std::int64_t type = sqlite3_column_int64(rows, 1);
        if (key == CHECKSUM_KEY) {
            seen.hasChecksum = true;
            seen.badChecksumRow = type != CHECKSUM_TYPE || sqlite3_column_type(rows, 2) != SQLITE_INTEGER;
            seen.stored = static_cast<std::uint64_t>(sqlite3_column_int64(rows, 2));
            continue;
        }
        sum.Bytes(key.data(), key.size());
        sum.Number(static_cast<std::uint64_t>(sqlite3_column_type(rows, 1)));
        sum.Number(static_cast<std::uint64_t>(type));
        const int kind = sqlite3_column_type(rows, 2);
        sum.Number(static_cast<std::uint64_t>(kind));
        if (kind == SQLITE_INTEGER) {
            sum.Number(static_cast<std::uint64_t>(sqlite3_column_int64(rows, 2)));
        } else if (kind == SQLITE_FLOAT) {
            sum.Number(std::bit_cast<std::uint64_t>(sqlite3_column_double(rows, 2)));
        } else if (kind != SQLITE_NULL) {
            const void* value = sqlite3_column_blob(rows, 2);
            sum.Bytes(value ? value : "", static_cast<std::size_t>(sqlite3_column_bytes(rows, 2)));
        }
    }
    seen.rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    seen.sum = sum.Value();
    return seen;
}

/// Whether the file's header asks for write-ahead logging (its read and write versions, bytes 18 and 19, are
/// 2). The store never writes such a file, and SQLite reads one only by making its -wal and -shm files.
bool HeaderAsksForWal(const fs::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    unsigned char versions[2] = {};
    const bool read = pread(fd, versions, sizeof versions, 18) == static_cast<ssize_t>(sizeof versions);
    close(fd);
    return read && (versions[0] == 2 || versions[1] == 2);
}

bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

/// Failures that come from around the file (a lock, I/O, access rights), not from its bytes. Anything
/// else while checking the file is the file's doing: a header SQLite cannot read ("unsupported file
/// format") is as unreadable as damaged pages, and so is a record claiming gigabytes, which SQLite reports
/// as running out of memory.
bool IsCircumstance(int code) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
    case SQLITE_PROTOCOL:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

/// Renames without ever replacing an existing file. 0 on success, else an errno value.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // Filesystems without that flag: a hard link refuses an existing name, then the old name goes.
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST) return errno;
    std::error_code error;
    if (fs::exists(to, error) || error) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

enum class Entry { Absent, Regular, Folder, Other };

/// What `path` is. Symbolic links are followed, as SQLite follows them.
Entry EntryKind(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return Entry::Absent;
    if (S_ISREG(info.st_mode)) return Entry::Regular;
    return S_ISDIR(info.st_mode) ? Entry::Folder : Entry::Other;
}

} // namespace

struct SaveStore::Impl {
    fs::path folder;
    fs::path file;
    /// What SQLite opens: the file, or a private copy of it and its journal (see ReadCommittedCopy).
    fs::path openPath;
    /// The folder of that copy, removed with the store.
    fs::path copyDir;
    SaveStoreOptions options;
    /// The SQLite code of the last failed step of a check: a hot journal is told apart by it.
    int lastCode = SQLITE_OK;

    sqlite3* db = nullptr;
    Mode mode = Mode::Closed;
    /// Set when SQLite reported damage during use: the next call outside a transaction checks the file again.
    bool recheck = false;
    std::vector<fs::path> movedAside;

    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* rows = nullptr;

    /// The open outermost transaction (0: none). Transactions compare it to know whether they still own it.
    std::uint64_t txSerial = 0;
    std::uint64_t nextSerial = 1;
    /// The open transaction lost a save: the rest of its saves are dropped and it will not commit.
    bool txFailed = false;

    std::vector<std::uint8_t> scratch;

    ~Impl() {
        RollbackIfOpen();
        Close();
        RemoveCopy();
    }

    void RemoveCopy() {
        if (copyDir.empty()) return;
        std::error_code ignored;
        fs::remove_all(copyDir, ignored);
        copyDir.clear();
    }

    // --- opening ---------------------------------------------------------------------------------------

    void Close() {
        for (sqlite3_stmt** statement : {&upsert, &select, &remove, &begin, &commit, &rollback, &rows}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        sqlite3_close(db);
        db = nullptr;
        mode = Mode::Closed;
    }

    std::string Describe(int code) const {
        const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        // SQLite's messages may quote names from the file.
        return Format("{0} (SQLite {1})", LogSafe(message ? message : ""), code);
    }

    bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    bool Prepare(const char* sql, sqlite3_stmt*& statement) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
    }

    /// Runs a one-row query; `text` gets its first column. A lock or an I/O error reads as Failed, since
    /// that says nothing about the file's contents; any other error as Unreadable.
    CheckResult QueryText(const char* sql, std::string& text, std::string& whyNot) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                const unsigned char* value = sqlite3_column_text(statement, 0);
                text = value ? reinterpret_cast<const char*>(value) : "";
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                text.clear();
                rc = SQLITE_OK;
            }
        }
        if (rc != SQLITE_OK) {
            whyNot = Describe(rc);
            lastCode = rc;
        }
        sqlite3_finalize(statement);
        if (rc == SQLITE_OK) return CheckResult::Ok;
        return IsCircumstance(rc) ? CheckResult::Failed : CheckResult::Unreadable;
    }

    /// Whether the rows match the checksum saved with them. A file from before the checksum has none; it
    /// gets one with its next commit.
    CheckResult CheckSum(std::string& whyNot) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db, ROWS_SQL, -1, &statement, nullptr);
        RowsSeen seen;
        if (rc == SQLITE_OK) {
            seen = SumRows(statement);
            rc = seen.rc;
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_OK) {
            whyNot = Describe(rc);
            lastCode = rc;
            return IsCircumstance(rc) ? CheckResult::Failed : CheckResult::Unreadable;
        }
        if (seen.badChecksumRow || (seen.hasChecksum && seen.stored != seen.sum)) {
            whyNot = "its values do not match the checksum saved with them";
            return CheckResult::Unreadable;
        }
        return CheckResult::Ok;
    }

    /// Whether the open file is a store of ours: the right version, exactly our one table, sound pages, values
    /// that match their checksum. All in one read transaction, so that a commit of another connection in
    /// between cannot make a sound file look damaged (version 0 read before its table was made, the table after).
    CheckResult CheckFile(std::string& whyNot) {
        if (!Exec("BEGIN")) {
            whyNot = Describe(sqlite3_errcode(db));
            return CheckResult::Failed;
        }
        CheckResult result = CheckFileInside(whyNot);
        if (!sqlite3_get_autocommit(db)) Exec("COMMIT");
        return result;
    }

    CheckResult CheckFileInside(std::string& whyNot) {
        std::string version;
        if (CheckResult r = QueryText("PRAGMA user_version", version, whyNot); r != CheckResult::Ok) return r;
        // Every object in the file; a store has exactly its table, so nothing else can run when it is read.
        std::string objects;
        const char* objectsSql = "SELECT group_concat(type || ' ' || name || ': ' || ifnull(sql, ''), '; ') "
                                 "FROM sqlite_master";
        if (CheckResult r = QueryText(objectsSql, objects, whyNot); r != CheckResult::Ok) return r;
        // A new file: no table yet. Its pages are checked all the same, as they are written next.
        const bool empty = version == "0" && objects.empty();
        if (!empty && version != std::to_string(SCHEMA_VERSION)) {
            whyNot = Format("schema version {0}, expected {1}", version, SCHEMA_VERSION);
            return CheckResult::Unreadable;
        }
        if (!empty && objects != std::string("table kv: ") + SCHEMA_SQL) {
            whyNot = Format("unexpected schema: {0}", objects.empty() ? std::string("no tables") : LogSafe(objects));
            return CheckResult::Unreadable;
        }
        std::string verdict;
        // The full check: the quick one does not look at key order or NOT NULL in a WITHOUT ROWID table, and
        // a file out of key order makes reads miss rows and saves land beside them. A save file is small.
        if (CheckResult r = QueryText("PRAGMA integrity_check(1)", verdict, whyNot); r != CheckResult::Ok) return r;
        if (verdict != "ok") {
            whyNot = Format("damaged pages: {0}", LogSafe(verdict));
            return CheckResult::Unreadable;
        }
        if (empty) return CheckResult::Empty;
        return CheckSum(whyNot);
    }

    /// SQLITE_OK when the table was made or `madeMeanwhile` (another connection made the file a store between
    /// the check and the write lock: it is checked again), else the failure's code (and `whyNot`).
    int CreateSchema(std::string& whyNot, bool& madeMeanwhile) {
        madeMeanwhile = false;
        char* message = nullptr;
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, &message);
        if (rc == SQLITE_OK) {
            std::string objects;
            std::string ignored;
            if (QueryText("SELECT count(*) FROM sqlite_master", objects, ignored) == CheckResult::Ok &&
                objects != "0") {
                madeMeanwhile = true;
                Exec("COMMIT");
                return SQLITE_OK;
            }
            std::string sql = Format("{0}; PRAGMA user_version = {1}; COMMIT", SCHEMA_SQL, SCHEMA_VERSION);
            rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
        }
        if (rc == SQLITE_OK) return rc;
        whyNot = Format("could not create the store: {0} (SQLite {1})", LogSafe(message ? message : ""), rc);
        sqlite3_free(message);
        if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
        return rc;
    }

    /// One attempt at connecting and checking the file.
    CheckResult Connect(int flags, std::string& whyNot) {
        Close();
        int rc = sqlite3_open_v2(openPath.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            whyNot = Describe(rc);
            lastCode = rc;
            Close();
            return CheckResult::Failed;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, static_cast<int>(options.busyTimeout.count()));
        // The file may be hand-edited or damaged: it gets no say in what runs, and cells are bounds-checked.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        Exec("PRAGMA cell_size_check = ON");
        // A private copy made only to be read needs no syncs when its journal is rolled back.
        if (openPath != file) Exec("PRAGMA synchronous = OFF");

        CheckResult check = CheckFile(whyNot);
        if (check == CheckResult::Unreadable || check == CheckResult::Failed) {
            Close();
            return check;
        }
        bool writable = !sqlite3_db_readonly(db, "main");
        // SQLite also opens a file for reading only when its header names a write format it does not know.
        // With the file and its folder writable that is the file's doing, and saving would never work.
        if (!writable && (flags & SQLITE_OPEN_READWRITE) && access(openPath.c_str(), W_OK) == 0 &&
            access(openPath.parent_path().c_str(), W_OK) == 0) {
            whyNot = "SQLite will only read it, though it can be written (an unknown file format version)";
            Close();
            return CheckResult::Unreadable;
        }
        if (writable) {
            // A rollback journal with full syncs: see docs/save-store.md.
            Exec("PRAGMA journal_mode = DELETE");
            Exec("PRAGMA synchronous = FULL");
            if (check == CheckResult::Empty) {
                bool madeMeanwhile = false;
                if (int code = CreateSchema(whyNot, madeMeanwhile); code != SQLITE_OK) {
                    Close();
                    // An empty-looking file can show its damage only once it is written.
                    return IsCircumstance(code) ? CheckResult::Failed : CheckResult::Unreadable;
                }
                if (madeMeanwhile) {
                    check = CheckFile(whyNot);
                    if (check != CheckResult::Ok) {
                        Close();
                        return check == CheckResult::Failed ? check : CheckResult::Unreadable;
                    }
                }
            }
        }
        // An empty file opened read-only has no table yet: it reads as a store with no keys.
        bool hasTable = writable || check == CheckResult::Ok;
        if (hasTable && !(Prepare(UPSERT_SQL, upsert) && Prepare(SELECT_SQL, select) && Prepare(DELETE_SQL, remove) &&
                          Prepare("BEGIN IMMEDIATE", begin) && Prepare("COMMIT", commit) &&
                          Prepare("ROLLBACK", rollback) && Prepare(ROWS_SQL, rows))) {
            whyNot = Describe(sqlite3_errcode(db));
            Close();
            return CheckResult::Failed;
        }
        mode = writable ? Mode::ReadWrite : Mode::ReadOnly;
        return CheckResult::Ok;
    }

    /// Moves the unreadable file (and its sidecars) to a fresh name beside it. Logs the one line that
    /// tells the player where their old file went.
    bool MoveAside(const std::string& reason, std::string& whyNot) {
        Close();
        std::string stamp = TimeStamp();
        for (int n = 0; n < 1000; ++n) {
            fs::path target = WithSuffix(file, ".corrupt-" + stamp + (n > 0 ? Format("-{0}", n) : std::string()));
            bool taken = false;
            std::error_code error;
            for (const char* suffix : SIDECAR_SUFFIXES) taken = taken || fs::exists(WithSuffix(target, suffix), error);
            if (taken) continue;
            struct stat info {};
            // Only a sidecar may be there (a FIFO named like the journal): it goes aside alone.
            const bool fileThere = lstat(file.c_str(), &info) == 0 || errno != ENOENT;
            int failure = fileThere ? RenameNoReplace(file, target) : 0;
            if (failure == EEXIST) continue;
            if (failure != 0) {
                whyNot = Format("{0} is not a readable store ({1}) and could not be moved aside: {2}", PathText(file),
                                LogSafe(reason), std::strerror(failure));
                return false;
            }
            for (const char* suffix : SIDECAR_SUFFIXES) {
                fs::path sidecar = WithSuffix(file, suffix);
                if (fs::exists(sidecar, error)) RenameNoReplace(sidecar, WithSuffix(target, suffix));
            }
            LogError("SaveStore: {0} is not a readable store ({1}); moved it to {2} and started an empty store",
                     PathText(file), LogSafe(reason), PathText(target));
            movedAside.push_back(target);
            return true;
        }
        whyNot =
            Format("{0} is not a readable store ({1}) and every aside name is taken", PathText(file), LogSafe(reason));
        return false;
    }

    /// The file or one of its sidecars is there but not as a regular file: a FIFO would hang the open, a
    /// device is no save. Folder (nothing can be saved until it goes, and it is left where it is) or Other.
    Entry NotRegular(std::string& whyNot) const {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
            const Entry kind = EntryKind(WithSuffix(file, suffix));
            if (kind == Entry::Absent || kind == Entry::Regular) continue;
            const std::string what = *suffix ? Format("its {0} file", suffix + 1) : std::string("it");
            whyNot =
                Format("{0} is {1}, not a regular file", what, kind == Entry::Folder ? "a folder" : "a FIFO or device");
            return kind;
        }
        return Entry::Regular;
    }

    /// Reading only, beside the journal of a save that was cut off: SQLite must roll it back before reading,
    /// which a read-only connection may not do, and the player's files are not ours to change here. The
    /// file and its journal are copied while no writer can change them, and the copy is rolled back and read.
    bool ReadCommittedCopy(std::string& whyNot) {
        for (int attempt = 0;; ++attempt) {
            // Without a lock file no game has written here since the lock came in, and reading must not make
            // one. Rolling a journal back is idempotent, so a game starting meanwhile cannot make the copy torn.
            std::error_code error;
            std::optional<WriterLock> writer;
            if (fs::exists(folder / WriterLock::FILE_NAME, error)) writer.emplace(folder);
            if (!writer || writer->GetState() != WriterLock::State::Taken) {
                // No writer, or none possible (a folder nobody may write): the files stay as they are.
                if (!CopyForReading(whyNot)) return false;
                if (Connect(SQLITE_OPEN_READWRITE, whyNot) != CheckResult::Ok) return false;
                mode = Mode::ReadOnly;
                LogInfo("SaveStore: {0} has the journal of an interrupted save; read its last committed values from a "
                        "copy, leaving the files as they are",
                        PathText(file));
                return true;
            }
            // A game is running: it rolls the journal back as it opens the file, moments from now.
            if (attempt == 50) {
                whyNot = "a running game has not yet rolled back the journal of an interrupted save";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (Connect(SQLITE_OPEN_READONLY, whyNot) == CheckResult::Ok) return true;
            if (lastCode != SQLITE_READONLY_ROLLBACK) return false;
        }
    }

    bool CopyForReading(std::string& whyNot) {
        RemoveCopy();
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "velmora-save-copy-XXXXXX").string();
        if (error || !mkdtemp(pattern.data())) {
            whyNot = "the journal of an interrupted save needs a copy, and no temporary folder could be made";
            return false;
        }
        copyDir = pattern;
        for (const char* suffix : {"", "-journal"}) {
            // The reader fills its whole limit before reading: the file's own size (and some room) is enough.
            const std::uintmax_t size = fs::file_size(WithSuffix(file, suffix), error);
            const std::size_t limit =
                error ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(size + 4096, COPY_LIMIT));
            const FileText bytes = ReadRegularFile(WithSuffix(file, suffix), limit);
            if (!bytes.Ok()) {
                whyNot = Format("could not copy {0} to read it: {1}", PathText(WithSuffix(file, suffix)),
                                Platform::Describe(bytes.status));
                return false;
            }
            const fs::path to = WithSuffix(copyDir / FILE_NAME, suffix);
            std::FILE* out = std::fopen(to.c_str(), "wb");
            bool written = out && std::fwrite(bytes.text.data(), 1, bytes.text.size(), out) == bytes.text.size();
            written = out && std::fclose(out) == 0 && written;
            if (!written) {
                whyNot = Format("could not copy {0} to read it", PathText(WithSuffix(file, suffix)));
                return false;
            }
        }
        openPath = copyDir / FILE_NAME;
        return true;
    }

    /// The whole open: connect, move an unreadable file aside, fall back to reading only.
    bool Open(std::string& whyNot) {
        recheck = false;
        openPath = file;
        std::error_code error;
        fs::create_directories(folder, error); // A failure shows up as the open failing.
        if (options.readOnly) {
            if (NotRegular(whyNot) != Entry::Regular) return false;
            // Reading must leave the folder as it was.
            if (HeaderAsksForWal(file)) {
                whyNot = "a write-ahead-log file, which SQLite can read only by adding files beside it";
                return false;
            }
            if (Connect(SQLITE_OPEN_READONLY, whyNot) == CheckResult::Ok) return true;
            return lastCode == SQLITE_READONLY_ROLLBACK && ReadCommittedCopy(whyNot);
        }

        std::string notRegular;
        switch (NotRegular(notRegular)) {
        case Entry::Folder:
            whyNot = notRegular;
            return false;
        case Entry::Other:
            if (!MoveAside(notRegular, whyNot)) return false;
            break;
        default:
            break;
        }
        CheckResult result = Connect(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, whyNot);
        if (result == CheckResult::Unreadable) {
            if (!MoveAside(whyNot, whyNot)) return false;
            result = Connect(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, whyNot);
        }
        if (result == CheckResult::Ok) return true;
        // A folder we cannot write: still read what the player has. `whyNot` keeps why writing failed.
        std::string readOnlyWhyNot;
        if (!fs::exists(file, error)) return false;
        if (Connect(SQLITE_OPEN_READONLY, readOnlyWhyNot) == CheckResult::Ok) return true;
        return lastCode == SQLITE_READONLY_ROLLBACK && ReadCommittedCopy(readOnlyWhyNot);
    }

    bool EnsureReadable(std::string& whyNot) {
        if (txSerial == 0 && (mode == Mode::Closed || recheck)) return Open(whyNot);
        if (mode == Mode::Closed) whyNot = "the store is not open";
        return mode != Mode::Closed;
    }

    bool EnsureWritable(std::string& whyNot) {
        if (mode == Mode::ReadWrite && !recheck) return true;
        if (options.readOnly) {
            whyNot = "the store was opened read-only";
            return false;
        }
        if (txSerial != 0) {
            whyNot = "the store is not writable";
            return false;
        }
        if (!Open(whyNot)) return false;
        if (mode == Mode::ReadWrite) return true;
        // Why writing failed, when the open said (a full disk is full, not read-only).
        whyNot = whyNot.empty() ? Format("{0} can only be read (its folder or the file is read-only)", PathText(file))
                                : Format("{0} cannot be written: {1}", PathText(file), whyNot);
        return false;
    }

    // --- transactions ----------------------------------------------------------------------------------

    void RollbackIfOpen() {
        if (!db || sqlite3_get_autocommit(db)) return;
        if (rollback) {
            StatementUse use(rollback);
            sqlite3_step(rollback);
        } else {
            Exec("ROLLBACK");
        }
    }

    /// A save inside the open transaction failed: undo it now, so no part of the group can commit.
    void FailTransaction() {
        RollbackIfOpen();
        txFailed = true;
    }

    bool CommitTransaction() {
        bool failed = txFailed;
        txSerial = 0;
        txFailed = false;
        if (failed) {
            RollbackIfOpen();
            return false;
        }
        int rc = SQLITE_OK;
        std::string message;
        if (rc = WriteChecksum(); rc != SQLITE_DONE) {
            message = Describe(rc);
        } else {
            StatementUse use(commit);
            rc = sqlite3_step(commit);
            if (rc != SQLITE_DONE) message = Describe(rc);
        }
        if (rc == SQLITE_DONE) return true;
        LogError("SaveStore: could not commit to {0}: {1}; the saved values are unchanged", PathText(file), message);
        RollbackIfOpen();
        recheck = recheck || IsDamage(rc);
        return false;
    }

    /// The checksum of the rows as this transaction leaves them, into the same commit. SQLITE_DONE on success.
    int WriteChecksum() {
        RowsSeen seen;
        {
            StatementUse use(rows);
            seen = SumRows(rows);
        }
        if (seen.rc != SQLITE_OK) return seen.rc;
        StatementUse use(upsert);
        BindKey(upsert, CHECKSUM_KEY);
        sqlite3_bind_int(upsert, 2, CHECKSUM_TYPE);
        sqlite3_bind_int64(upsert, 3, static_cast<std::int64_t>(seen.sum));
        return sqlite3_step(upsert);
    }

    void RollbackTransaction() {
        txSerial = 0;
        txFailed = false;
        RollbackIfOpen();
    }

    // --- values ----------------------------------------------------------------------------------------

    bool CheckKey(std::string_view key, const char* action) const {
        if (key.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            LogError("SaveStore: a key of {0} bytes is too long; not {1}", key.size(), action);
            return false;
        }
        if (key.find('\0') == std::string_view::npos) return true;
        LogError("SaveStore: key '{0}' contains a NUL byte; not {1}", KeyText(key), action);
        return false;
    }

    static void BindKey(sqlite3_stmt* statement, std::string_view key) {
        // An empty view may have no data pointer, which SQLite would bind as NULL.
        sqlite3_bind_text(statement, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
    }

    /// Runs a bound write statement under the store's rules; `bind` fills in everything but the key.
    template <class Bind>
    bool Write(sqlite3_stmt* SaveStore::Impl::*which, std::string_view key, const char* action, Bind&& bind) {
        // A group that already lost a save takes no more: committing part of it would mix old and new.
        if (txSerial != 0 && txFailed) return false;
        if (!CheckKey(key, action)) {
            if (txSerial != 0) FailTransaction();
            return false;
        }
        std::string whyNot;
        if (!EnsureWritable(whyNot)) {
            LogError("SaveStore: '{0}' not {1}: {2}", KeyText(key), action, whyNot);
            if (txSerial != 0) FailTransaction();
            return false;
        }
        int rc = SQLITE_OK;
        std::string message;
        // A save on its own is a group of one, so that the checksum goes into its commit.
        const bool alone = txSerial == 0;
        if (alone) {
            {
                StatementUse use(begin);
                rc = sqlite3_step(begin);
                if (rc != SQLITE_DONE) message = Describe(rc);
            }
            if (rc != SQLITE_DONE) {
                LogError("SaveStore: '{0}' not {1} in {2}: {3}", KeyText(key), action, PathText(file), message);
                recheck = recheck || IsDamage(rc);
                return false;
            }
            txSerial = nextSerial++;
            txFailed = false;
        }
        sqlite3_stmt* statement = this->*which;
        {
            StatementUse use(statement);
            BindKey(statement, key);
            bind(statement);
            rc = sqlite3_step(statement);
            if (rc != SQLITE_DONE) message = Describe(rc);
        }
        if (rc != SQLITE_DONE) {
            LogError("SaveStore: '{0}' not {1} in {2}: {3}", KeyText(key), action, PathText(file), message);
            FailTransaction();
            recheck = recheck || IsDamage(rc);
        }
        // The group of one commits here; a failure above makes it roll back without a second line.
        if (alone) return CommitTransaction();
        return rc == SQLITE_DONE;
    }

    bool Put(std::string_view key, SaveType type, std::int64_t value) {
        return Write(&Impl::upsert, key, "saved", [&](sqlite3_stmt* statement) {
            sqlite3_bind_int(statement, 2, static_cast<int>(type));
            sqlite3_bind_int64(statement, 3, value);
        });
    }

    bool Put(std::string_view key, SaveType type, std::span<const std::uint8_t> bytes) {
        return Write(&Impl::upsert, key, "saved", [&](sqlite3_stmt* statement) {
            sqlite3_bind_int(statement, 2, static_cast<int>(type));
            sqlite3_bind_blob(statement, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
        });
    }

    /// Looks the key up. `decode` reads the value columns and returns false (with a reason) for bad data.
    /// True only when a value of `want` was found and decoded.
    template <class Decode>
    bool Read(std::string_view key, SaveType want, Decode&& decode) {
        if (!CheckKey(key, "read")) return false;
        std::string whyNot;
        if (!EnsureReadable(whyNot)) {
            LogError("SaveStore: '{0}' not read: {1}; using the default", KeyText(key), whyNot);
            return false;
        }
        if (!select) return false; // An empty file that we may not write: no keys yet.
        StatementUse use(select);
        BindKey(select, key);
        int rc = sqlite3_step(select);
        if (rc == SQLITE_DONE) return false;
        if (rc != SQLITE_ROW) {
            LogError("SaveStore: '{0}' not read from {1}: {2}; using the default", KeyText(key), PathText(file),
                     Describe(rc));
            recheck = recheck || IsDamage(rc);
            return false;
        }
        int type = sqlite3_column_int(select, 0);
        if (type != static_cast<int>(want)) {
            LogError("SaveStore: key '{0}' holds {1}, not {2}; using the default", KeyText(key), TypeName(type),
                     TypeName(static_cast<int>(want)));
            return false;
        }
        std::string bad;
        if (decode(select, bad)) return true;
        LogError("SaveStore: key '{0}' has a damaged {1} value ({2}); using the default", KeyText(key), TypeName(type),
                 bad);
        return false;
    }

    /// The INTEGER value column within [low, high].
    static bool IntegerColumn(sqlite3_stmt* statement, std::int64_t low, std::int64_t high, std::int64_t& value,
                              std::string& bad) {
        if (sqlite3_column_type(statement, 1) != SQLITE_INTEGER) {
            bad = "not stored as an integer";
            return false;
        }
        value = sqlite3_column_int64(statement, 1);
        if (value < low || value > high) {
            bad = Format("{0} is out of range", value);
            return false;
        }
        return true;
    }

    static bool BlobColumn(sqlite3_stmt* statement, std::span<const std::uint8_t>& bytes, std::string& bad) {
        if (sqlite3_column_type(statement, 1) != SQLITE_BLOB) {
            bad = "not stored as bytes";
            return false;
        }
        const void* data = sqlite3_column_blob(statement, 1);
        int size = sqlite3_column_bytes(statement, 1);
        bytes = {static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size)};
        return true;
    }
};

// --- SaveStore -------------------------------------------------------------------------------------------

SaveStore::SaveStore(const fs::path& folder, SaveStoreOptions options) : mImpl(std::make_shared<Impl>()) {
    Impl& s = *mImpl;
    s.folder = folder;
    s.file = folder / FILE_NAME;
    s.options = options;
    std::string whyNot;
    if (!s.Open(whyNot)) {
        if (options.readOnly)
            LogError("SaveStore: could not read {0}: {1}", PathText(s.file), whyNot);
        else
            LogError("SaveStore: could not open {0}: {1}; starting from defaults", PathText(s.file), whyNot);
    } else if (s.mode == Mode::ReadOnly && !options.readOnly) {
        // A full disk is named as such: only a folder or file without write access is "read-only".
        if (whyNot.empty())
            LogError("SaveStore: {0} can only be read (the file or its folder is read-only); progress will not be "
                     "saved",
                     PathText(s.file));
        else
            LogError("SaveStore: {0} cannot be written ({1}); progress will not be saved", PathText(s.file), whyNot);
    }
}

SaveStore::~SaveStore() = default;

const fs::path& SaveStore::FilePath() const { return mImpl->file; }

bool SaveStore::IsWritable() const { return mImpl->mode == Mode::ReadWrite; }
bool SaveStore::IsReadable() const { return mImpl->mode != Mode::Closed; }

const std::vector<std::filesystem::path>& SaveStore::MovedAside() const { return mImpl->movedAside; }

bool SaveStore::SaveInt(std::string_view key, std::int32_t value) { return mImpl->Put(key, SaveType::Int, value); }

bool SaveStore::SaveFloat(std::string_view key, float value) {
    // The bit pattern: exact for every float, NaN payloads and -0 included.
    return mImpl->Put(key, SaveType::Float, static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(value)));
}

bool SaveStore::SaveBool(std::string_view key, bool value) {
    return mImpl->Put(key, SaveType::Bool, static_cast<std::int64_t>(value ? 1 : 0));
}

bool SaveStore::SaveBoolMap(std::string_view key, const BoolMap& value) {
    EncodeBoolMap(value, mImpl->scratch);
    return mImpl->Put(key, SaveType::BoolMap, std::span<const std::uint8_t>(mImpl->scratch));
}

bool SaveStore::SaveBoolList(std::string_view key, const BoolList& value) {
    EncodeBoolList(value, mImpl->scratch);
    return mImpl->Put(key, SaveType::BoolList, std::span<const std::uint8_t>(mImpl->scratch));
}

std::int32_t SaveStore::LoadInt(std::string_view key, std::int32_t fallback) const {
    std::int64_t value = 0;
    bool found = mImpl->Read(key, SaveType::Int, [&](sqlite3_stmt* statement, std::string& bad) {
        return Impl::IntegerColumn(statement, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max(), value, bad);
    });
    return found ? static_cast<std::int32_t>(value) : fallback;
}

float SaveStore::LoadFloat(std::string_view key, float fallback) const {
    std::int64_t bits = 0;
    bool found = mImpl->Read(key, SaveType::Float, [&](sqlite3_stmt* statement, std::string& bad) {
        return Impl::IntegerColumn(statement, 0, std::numeric_limits<std::uint32_t>::max(), bits, bad);
    });
    return found ? std::bit_cast<float>(static_cast<std::uint32_t>(bits)) : fallback;
}

bool SaveStore::LoadBool(std::string_view key, bool fallback) const {
    std::int64_t value = 0;
    bool found = mImpl->Read(key, SaveType::Bool, [&](sqlite3_stmt* statement, std::string& bad) {
        return Impl::IntegerColumn(statement, 0, 1, value, bad);
    });
    return found ? value == 1 : fallback;
}

BoolMap SaveStore::LoadBoolMap(std::string_view key, const BoolMap& fallback) const {
    std::optional<BoolMap> value;
    mImpl->Read(key, SaveType::BoolMap, [&](sqlite3_stmt* statement, std::string& bad) {
        std::span<const std::uint8_t> bytes;
        if (!Impl::BlobColumn(statement, bytes, bad)) return false;
        value = DecodeBoolMap(bytes, &bad);
        return value.has_value();
    });
    return value ? std::move(*value) : fallback;
}

BoolList SaveStore::LoadBoolList(std::string_view key, const BoolList& fallback) const {
    std::optional<BoolList> value;
    mImpl->Read(key, SaveType::BoolList, [&](sqlite3_stmt* statement, std::string& bad) {
        std::span<const std::uint8_t> bytes;
        if (!Impl::BlobColumn(statement, bytes, bad)) return false;
        value = DecodeBoolList(bytes, &bad);
        return value.has_value();
    });
    return value ? std::move(*value) : fallback;
}

bool SaveStore::HasKey(std::string_view key) const {
    Impl& s = *mImpl;
    if (!s.CheckKey(key, "read")) return false;
    std::string whyNot;
    if (!s.EnsureReadable(whyNot)) {
        LogError("SaveStore: '{0}' not read: {1}", KeyText(key), whyNot);
        return false;
    }
    if (!s.select) return false;
    StatementUse use(s.select);
    Impl::BindKey(s.select, key);
    int rc = sqlite3_step(s.select);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        LogError("SaveStore: '{0}' not read from {1}: {2}", KeyText(key), PathText(s.file), s.Describe(rc));
        s.recheck = s.recheck || IsDamage(rc);
    }
    return false;
}

bool SaveStore::DeleteKey(std::string_view key) {
    return mImpl->Write(&Impl::remove, key, "deleted", [](sqlite3_stmt*) {});
}

SaveStore::Transaction SaveStore::Begin() {
    Impl& s = *mImpl;
    if (s.txSerial != 0) return Transaction(mImpl, s.txSerial, false);
    std::string whyNot;
    bool writable = s.EnsureWritable(whyNot);
    s.txSerial = s.nextSerial++;
    s.txFailed = false;
    if (!writable) {
        LogError("SaveStore: could not start saving to {0}: {1}", PathText(s.file), whyNot);
        s.txFailed = true;
    } else {
        StatementUse use(s.begin);
        int rc = sqlite3_step(s.begin);
        if (rc != SQLITE_DONE) {
            LogError("SaveStore: could not start saving to {0}: {1}", PathText(s.file), s.Describe(rc));
            s.txFailed = true;
            s.recheck = s.recheck || IsDamage(rc);
        }
    }
    return Transaction(mImpl, s.txSerial, true);
}

// --- Transaction -----------------------------------------------------------------------------------------

SaveStore::Transaction::Transaction(std::weak_ptr<Impl> impl, std::uint64_t serial, bool outermost)
    : mImpl(std::move(impl)), mSerial(serial), mOutermost(outermost) {}

SaveStore::Transaction::Transaction(Transaction&& other) noexcept
    : mImpl(std::move(other.mImpl)), mSerial(other.mSerial), mOutermost(other.mOutermost), mDone(other.mDone) {
    other.mDone = true;
}

SaveStore::Transaction::~Transaction() {
    if (!mDone) Abandon();
}

bool SaveStore::Transaction::Commit() {
    VELMORA_CHECK(!mDone, "save transaction committed twice");
    mDone = true;
    std::shared_ptr<Impl> impl = mImpl.lock();
    // The store is gone, or the enclosing transaction already ended: nothing of this group is saved.
    if (!impl || impl->txSerial != mSerial) return false;
    if (!mOutermost) return !impl->txFailed;
    return impl->CommitTransaction();
}

void SaveStore::Transaction::Abandon() {
    mDone = true;
    std::shared_ptr<Impl> impl = mImpl.lock();
    if (!impl || impl->txSerial != mSerial) return;
    if (mOutermost) {
        impl->RollbackTransaction();
    } else if (!impl->txFailed) {
        LogError("SaveStore: a nested save group was dropped uncommitted; its enclosing group will roll back");
        impl->FailTransaction();
    }
}

} // namespace Platform
