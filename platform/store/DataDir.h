// Where the player's files live.
#pragma once

#include <filesystem>
#include <string>

namespace Platform {

/// VELMORA_DATA_DIR when set, else $XDG_DATA_HOME/velmora, else ~/.local/share/velmora. Only resolves the
/// path: the save store creates the folder when it opens.
std::filesystem::path DefaultDataDir();

/// Whether `folder` can hold the player's files: a folder (symbolic links followed), or nothing yet, which
/// is then made when `create` is set. False with why not in `whyNot` (one line, the path made safe for it).
/// Nothing here throws: a file, a device or an unreachable path named as the data folder is refused.
bool PrepareDataDir(const std::filesystem::path& folder, bool create, std::string& whyNot);

} // namespace Platform
