/*
 * Compares the save file's time and size with the pair last handed over for flushing, and asks the
 * page to flush when they differ. Look() takes the snapshot, Watch() acts on it and stores it in
 * mFlushed, and Idle() runs Watch() first, then asks the page whether its flush has ended.
 */
#include "platform/web/PersistedFolder.h"

#include <utility>

#include <sys/stat.h>

#include <emscripten/emscripten.h>

#include "platform/store/SaveStore.h"

namespace Platform {

PersistedFolder::PersistedFolder(std::filesystem::path folder) : mFolder(std::move(folder)) {
    bool whole = false;
    mFlushed = Look(whole); // what the mount brought back is already in IndexedDB
}

PersistedFolder::Seen PersistedFolder::Look(bool& whole) const {
    const std::string file = (mFolder / SaveStore::FILE_NAME).string();
    struct stat journal {};
    whole = ::stat((file + "-journal").c_str(), &journal) != 0;
    // stat() hands whole seconds; the file system keeps milliseconds, which tell two save points apart.
    const double modified = EM_ASM_DOUBLE(
        {
            try {
                return FS.stat(UTF8ToString($0)).mtime.getTime();
            } catch (e) {
                return -1;
            }
        },
        file.c_str());
    struct stat s {};
    // Without a save file the result is -1, -1, equal to a fresh Seen, so a first session flushes
    // nothing until a save exists.
    if (modified < 0 || ::stat(file.c_str(), &s) != 0) return {};
    return {static_cast<std::int64_t>(modified), static_cast<std::int64_t>(s.st_size)};
}

void PersistedFolder::Watch() {
    bool whole = false;
    const Seen now = Look(whole);
    if (!whole || now == mFlushed) return;
    // Recorded before the flush starts, so a save that lands while it runs differs again at the
    // next Watch().
    mFlushed = now;
    Flush();
}

bool PersistedFolder::Idle() {
    Watch();
    bool whole = false;
    const Seen now = Look(whole);
    return whole && now == mFlushed && EM_ASM_INT({ return Module["velmoraFlushIdle"]() ? 1 : 0; }) != 0;
}

void PersistedFolder::Flush() {
    EM_ASM({ Module["velmoraFlush"](); });
}

} // namespace Platform
