#include "game/flow/ProfileStore.h"

#include <nlohmann/json.hpp>

#include "platform/core/LogText.h"

namespace Orin::Velmora {

UserData LoadProfile(const Platform::SaveStore& store) {
    UserData u;
    // The loaded money is added to the fresh profile, so totalGetMoney starts equal to it.
    u.AddMoney(store.LoadInt("Money", DEFAULT_MONEY));
    u.InitUnlocks(store.LoadBoolMap("IsUnlockedPart", {}));
    u.SetStage(store.LoadInt("Stage", 1));
    u.SetTotalPlayTime(store.LoadFloat("totalPlayTime", 0));
    u.SetCarPlayTime(0);
    u.SetAdTimer(store.LoadFloat("adTimer", 0));
    const std::int32_t inters = store.LoadInt("seenInterstitialAdCount", 0);
    const std::int32_t reward = store.LoadInt("seenRewardAdCount", 0);
    u.SetSeenAdCounts(inters, reward);
    const std::int32_t wCoin = store.LoadInt("unlockedWCoinCount", 0);
    const std::int32_t wAd = store.LoadInt("unlockedWAdCount", 0);
    u.SetUnlockCounts(wCoin, wAd);
    u.SetGaugeProgress(store.LoadInt("gaugeProgress", 0));
    u.SetVibrationEnabled(store.LoadBool("vibrationEnabled", true));
    u.SetIsUnlockedGarageParts(store.LoadBoolList("unlockedGarageParts", {}));
    u.SetSoundEnabled(store.LoadBool(SOUND_KEY, true));
    return u;
}

bool SaveProfile(Platform::SaveStore& store, const UserData& u) {
    Platform::SaveStore::Transaction tx = store.Begin();
    store.SaveInt("Money", u.Money());
    store.SaveBoolMap("IsUnlockedPart", u.IsUnlockedPart());
    store.SaveInt("Stage", u.Stage());
    store.SaveFloat("totalPlayTime", u.totalPlayTime());
    store.SaveFloat("nowCarPlayTime", u.nowCarPlayTime());
    store.SaveFloat("adTimer", u.adTimer());
    store.SaveInt("seenInterstitialAdCount", u.seenInterstitialAdCount());
    store.SaveInt("seenRewardAdCount", u.seenRewardAdCount());
    store.SaveInt("unlockedWCoinCount", u.unlockedWCoinCount());
    store.SaveInt("unlockedWAdCount", u.unlockedWAdCount());
    store.SaveInt("gaugeProgress", u.gaugeProgress());
    store.SaveBool("vibrationEnabled", u.vibrationEnabled());
    store.SaveBoolList("unlockedGarageParts", u.unlockedGarageParts());
    store.SaveBool(SOUND_KEY, u.soundEnabled());
    return tx.Commit();
}

bool DeleteProfile(Platform::SaveStore& store) {
    Platform::SaveStore::Transaction tx = store.Begin();
    for (const char* key : PROFILE_KEYS) store.DeleteKey(key);
    store.DeleteKey(SOUND_KEY);
    return tx.Commit();
}

UserData DefaultProfile() {
    UserData u;
    u.AddMoney(DEFAULT_MONEY);
    return u;
}

std::string ProfileJson(const Platform::SaveStore& store) {
    return ProfileJson(LoadProfile(store), store.LoadFloat("nowCarPlayTime", 0));
}

std::string ProfileJson(const UserData& u, float storedNowCarPlayTime) {
    nlohmann::ordered_json j;
    j["Money"] = u.Money();
    nlohmann::ordered_json unlocks = nlohmann::ordered_json::object();
    // A key from the file need not be UTF-8, which JSON text must be: such a key is shown with its stray
    // bytes as \xNN, the same way every time.
    for (const auto& [key, value] : u.IsUnlockedPart())
        unlocks[Platform::IsValidUtf8(key) ? key : Platform::LogSafe(key)] = value;
    j["IsUnlockedPart"] = std::move(unlocks);
    j["Stage"] = u.Stage();
    j["totalPlayTime"] = u.totalPlayTime();
    j["nowCarPlayTime"] = storedNowCarPlayTime;
    j["adTimer"] = u.adTimer();
    j["seenInterstitialAdCount"] = u.seenInterstitialAdCount();
    j["seenRewardAdCount"] = u.seenRewardAdCount();
    j["unlockedWCoinCount"] = u.unlockedWCoinCount();
    j["unlockedWAdCount"] = u.unlockedWAdCount();
    j["gaugeProgress"] = u.gaugeProgress();
    j["vibrationEnabled"] = u.vibrationEnabled();
    nlohmann::ordered_json garage = nlohmann::ordered_json::array();
    for (bool b : u.unlockedGarageParts()) garage.push_back(b);
    j["unlockedGarageParts"] = std::move(garage);
    return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<std::string> ShowStoredProfile(const std::filesystem::path& dataDir) {
    // Showing must not create a save where there is none (a link to a missing file counts as one).
    std::error_code error;
    const std::filesystem::path file = dataDir / Platform::SaveStore::FILE_NAME;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)) && !error)
        return ProfileJson(DefaultProfile(), 0);
    // The store logs the one line that says why it cannot be read.
    Platform::SaveStore store(dataDir, {.readOnly = true});
    if (!store.IsReadable()) return std::nullopt;
    return ProfileJson(store);
}

} // namespace Orin::Velmora
