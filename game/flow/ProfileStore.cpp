#include "game/flow/ProfileStore.h"

#include <nlohmann/json.hpp>

#include "platform/core/LogText.h"

namespace Orin::Velmora {

namespace {

using Store = Platform::SaveStore;
using Json = nlohmann::ordered_json;

/// One key of the profile: how it is read into the profile, saved from it and shown by `velmora profile show`.
struct ProfileKey {
    const char* name;
    void (*load)(const Store& store, const char* key, UserData& u);
    void (*save)(Store& store, const char* key, const UserData& u);
    /// `stored` is the stored "nowCarPlayTime", which a load does not read.
    Json (*show)(const UserData& u, float stored);
};

// In save order, which is also the load order and the order `profile show` prints.
constexpr std::array<ProfileKey, PROFILE_KEY_COUNT> KEYS{{
    // The loaded money is added to the fresh profile, so totalGetMoney starts equal to it.
    {"Money", [](const Store& s, const char* k, UserData& u) { u.AddMoney(s.LoadInt(k, DEFAULT_MONEY)); },
     [](Store& s, const char* k, const UserData& u) { s.SaveInt(k, u.Money()); },
     [](const UserData& u, float) { return Json(u.Money()); }},
    {"IsUnlockedPart", [](const Store& s, const char* k, UserData& u) { u.InitUnlocks(s.LoadBoolMap(k, {})); },
     [](Store& s, const char* k, const UserData& u) { s.SaveBoolMap(k, u.IsUnlockedPart()); },
     [](const UserData& u, float) {
         Json unlocks = Json::object();
         // A key from the file need not be UTF-8, which JSON text must be: such a key is shown with its stray
         // bytes as \xNN, the same way every time.
         for (const auto& [key, value] : u.IsUnlockedPart())
             unlocks[Platform::IsValidUtf8(key) ? key : Platform::LogSafe(key)] = value;
         return unlocks;
     }},
    {"Stage", [](const Store& s, const char* k, UserData& u) { u.SetStage(s.LoadInt(k, 1)); },
     [](Store& s, const char* k, const UserData& u) { s.SaveInt(k, u.Stage()); },
     [](const UserData& u, float) { return Json(u.Stage()); }},
    {"totalPlayTime", [](const Store& s, const char* k, UserData& u) { u.SetTotalPlayTime(s.LoadFloat(k, 0)); },
     [](Store& s, const char* k, const UserData& u) { s.SaveFloat(k, u.totalPlayTime()); },
     [](const UserData& u, float) { return Json(u.totalPlayTime()); }},
    // Never read: it starts at 0 with every load.
    {"nowCarPlayTime", [](const Store&, const char*, UserData& u) { u.SetCarPlayTime(0); },
     [](Store& s, const char* k, const UserData& u) { s.SaveFloat(k, u.nowCarPlayTime()); },
     [](const UserData&, float stored) { return Json(stored); }},
    {"adTimer", [](const Store& s, const char* k, UserData& u) { u.SetAdTimer(s.LoadFloat(k, 0)); },
     [](Store& s, const char* k, const UserData& u) { s.SaveFloat(k, u.adTimer()); },
     [](const UserData& u, float) { return Json(u.adTimer()); }},
    {"seenInterstitialAdCount",
     [](const Store& s, const char* k, UserData& u) { u.SetSeenAdCounts(s.LoadInt(k, 0), u.seenRewardAdCount()); },
     [](Store& s, const char* k, const UserData& u) { s.SaveInt(k, u.seenInterstitialAdCount()); },
     [](const UserData& u, float) { return Json(u.seenInterstitialAdCount()); }},
    {"seenRewardAdCount",
     [](const Store& s, const char* k, UserData& u) {
         u.SetSeenAdCounts(u.seenInterstitialAdCount(), s.LoadInt(k, 0));
     },
     [](Store& s, const char* k, const UserData& u) { s.SaveInt(k, u.seenRewardAdCount()); },
     [](const UserData& u, float) { return Json(u.seenRewardAdCount()); }},
    {"unlockedWCoinCount",
     [](const Store& s, const char* k, UserData& u) { u.SetUnlockCounts(s.LoadInt(k, 0), u.unlockedWAdCount()); },
     [](Store& s, const char* k, const UserData& u) { s.SaveInt(k, u.unlockedWCoinCount()); },
     [](const UserData& u, float) { return Json(u.unlockedWCoinCount()); }},
    {"unlockedWAdCount",
     [](const Store& s, const char* k, UserData& u) { u.SetUnlockCounts(u.unlockedWCoinCount(), s.LoadInt(k, 0)); },
     [](Store& s, const char* k, const UserData& u) { s.SaveInt(k, u.unlockedWAdCount()); },
     [](const UserData& u, float) { return Json(u.unlockedWAdCount()); }},
    {"gaugeProgress", [](const Store& s, const char* k, UserData& u) { u.SetGaugeProgress(s.LoadInt(k, 0)); },
     [](Store& s, const char* k, const UserData& u) { s.SaveInt(k, u.gaugeProgress()); },
     [](const UserData& u, float) { return Json(u.gaugeProgress()); }},
    {"vibrationEnabled", [](const Store& s, const char* k, UserData& u) { u.SetVibrationEnabled(s.LoadBool(k, true)); },
     [](Store& s, const char* k, const UserData& u) { s.SaveBool(k, u.vibrationEnabled()); },
     [](const UserData& u, float) { return Json(u.vibrationEnabled()); }},
    {"unlockedGarageParts",
     [](const Store& s, const char* k, UserData& u) { u.SetIsUnlockedGarageParts(s.LoadBoolList(k, {})); },
     [](Store& s, const char* k, const UserData& u) { s.SaveBoolList(k, u.unlockedGarageParts()); },
     [](const UserData& u, float) {
         Json garage = Json::array();
         for (bool b : u.unlockedGarageParts()) garage.push_back(b);
         return garage;
     }},
}};

constexpr std::array<const char*, PROFILE_KEY_COUNT> NamesOf(const std::array<ProfileKey, PROFILE_KEY_COUNT>& keys) {
    std::array<const char*, PROFILE_KEY_COUNT> names{};
    for (std::size_t i = 0; i < keys.size(); ++i) names[i] = keys[i].name;
    return names;
}

} // namespace

constexpr std::array<const char*, PROFILE_KEY_COUNT> PROFILE_KEYS = NamesOf(KEYS);

UserData LoadProfile(const Platform::SaveStore& store) {
    UserData u;
    for (const ProfileKey& key : KEYS) key.load(store, key.name, u);
    u.SetSoundEnabled(store.LoadBool(SOUND_KEY, true));
    return u;
}

bool SaveProfile(Platform::SaveStore& store, const UserData& u) {
    Platform::SaveStore::Transaction tx = store.Begin();
    for (const ProfileKey& key : KEYS) key.save(store, key.name, u);
    store.SaveBool(SOUND_KEY, u.soundEnabled());
    return tx.Commit();
}

bool DeleteProfile(Platform::SaveStore& store) {
    Platform::SaveStore::Transaction tx = store.Begin();
    for (const ProfileKey& key : KEYS) store.DeleteKey(key.name);
    store.DeleteKey(SOUND_KEY);
    return tx.Commit();
}

UserData DefaultProfile() {
    UserData u;
    u.AddMoney(DEFAULT_MONEY);
    return u;
}

std::string ProfileJson(const Platform::SaveStore& store) {
    // LoadProfile zeroes the per-car time, so it is read here separately: a stored 42.5 prints as
    // 42.5, not 0.
    return ProfileJson(LoadProfile(store), store.LoadFloat("nowCarPlayTime", 0));
}

std::string ProfileJson(const UserData& u, float storedNowCarPlayTime) {
    Json j;
    for (const ProfileKey& key : KEYS) j[key.name] = key.show(u, storedNowCarPlayTime);
    j[SOUND_KEY] = u.soundEnabled();
    return j.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::string> ShowStoredProfile(const std::filesystem::path& dataDir) {
    // Showing must not create a save where there is none (a link to a missing file counts as one).
    // Not found is reported as an error as well as a type: the type alone decides.
    std::error_code error;
    const std::filesystem::path file = dataDir / Platform::SaveStore::FILE_NAME;
    if (std::filesystem::symlink_status(file, error).type() == std::filesystem::file_type::not_found)
        return ProfileJson(DefaultProfile(), 0);
    // The store logs the one line that says why it cannot be read.
    Platform::SaveStore store(dataDir, {.readOnly = true});
    if (!store.IsReadable()) return std::nullopt;
    return ProfileJson(store);
}

} // namespace Orin::Velmora
