// The profile's thirteen keys in the save store: their order, types and defaults, loaded, saved and shown the
// same way everywhere (the level scene, `velmora profile`), from one table.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "game/flow/UserData.h"
#include "platform/store/SaveStore.h"

namespace Orin::Velmora {

/// Money of a new player.
inline constexpr std::int32_t DEFAULT_MONEY = 1000;

inline constexpr std::size_t PROFILE_KEY_COUNT = 13;
/// The keys in save order: the names of the one table (ProfileStore.cpp) that loads, saves, deletes and shows them.
extern const std::array<const char*, PROFILE_KEY_COUNT> PROFILE_KEYS;

/// The sound switch, kept beside the thirteen keys (not one of them): a save from before it loads with sound on.
inline constexpr const char* SOUND_KEY = "soundEnabled";

/// A profile read in the fixed load order; absent keys give their defaults. "nowCarPlayTime" is never read:
/// it starts at 0 with every load.
UserData LoadProfile(const Platform::SaveStore& store);
/// All thirteen keys and the sound switch in one transaction: the file holds the old profile or the new one,
/// never a mix.
bool SaveProfile(Platform::SaveStore& store, const UserData& data);
/// Removes the thirteen keys and the sound switch.
bool DeleteProfile(Platform::SaveStore& store);
/// A new player's profile, as a load from an empty store gives it.
UserData DefaultProfile();
/// A profile as one JSON object: the thirteen keys in save order, then the sound switch.
std::string ProfileJson(const UserData& profile, float storedNowCarPlayTime);
/// The stored profile as one JSON object (absent keys as their defaults).
std::string ProfileJson(const Platform::SaveStore& store);
/// What `velmora profile show` prints for the data folder, read without writing anything there: a new
/// player's profile when there is no save file, else the last committed one. Nothing (after one error line)
/// when a save file is there but cannot be read: defaults would pass for the player's profile.
std::optional<std::string> ShowStoredProfile(const std::filesystem::path& dataDir);

} // namespace Orin::Velmora
