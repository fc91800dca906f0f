// The data folder of the browser build: an in-memory folder that the page mounts over IndexedDB before the
// game starts (Page.js: filled from the last session, so the profile is there when the store opens). What
// the game writes stays in memory until flushed; Watch() flushes after every change of the save file that
// is whole (no rollback journal beside it: the save point has committed), so a closed tab loses nothing
// that was committed. One flush at a time; changes meanwhile are flushed when it ends.
#pragma once

#include <cstdint>
#include <filesystem>

namespace Platform {

class PersistedFolder {
public:
    /// Where Page.js mounts the folder.
    static constexpr const char* MOUNT = "/velmora";

    explicit PersistedFolder(std::filesystem::path folder);

    /// Once per frame: flushes when the save file changed and is whole.
    void Watch();
    /// True when every committed change has reached IndexedDB (what the page asks before a reload).
    bool Idle();
    /// Flushes now, whatever changed (the page is being hidden).
    void Flush();

    const std::filesystem::path& Folder() const { return mFolder; }

private:
    struct Seen {
        std::int64_t modified = -1;
        std::int64_t size = -1;
        bool operator==(const Seen&) const = default;
    };
    /// The save file as it is now; nullopt-like `whole` false while a journal says a save is under way.
    Seen Look(bool& whole) const;

    std::filesystem::path mFolder;
    Seen mFlushed;
};

} // namespace Platform
