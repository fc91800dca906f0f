// Where the player's files live.
#pragma once

#include <filesystem>

namespace Platform {

/// VELMORA_DATA_DIR when set, else $XDG_DATA_HOME/velmora, else ~/.local/share/velmora. Only resolves the
/// path: the save store creates the folder when it opens.
std::filesystem::path DefaultDataDir();

} // namespace Platform
