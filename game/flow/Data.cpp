/*
 * Supplies the tuning values to the rest of the game, loaded on demand and kept per world. The
 * first read in a world goes through Inst, which takes the parsed asset from a process-wide cache,
 * lays the service keys over a copy of it and keeps the result in the world's WorldData slot;
 * later reads return that slot. The Fields methods bind JSON names to members and serve both Parse
 * and the key file overlay. A current world must exist before a read, and a failed load ends in
 * defaults or placeholders instead of null.
 */
#include "game/flow/Data.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"
#include "platform/sdk/Services.h"

namespace Orin {

namespace DataContents {

// Each string is the name under which the asset stores the value, so changing one detaches the
// values already written under it; the member's own name plays no part in the match.
void LevelDesigns::Fields(Platform::FieldVisitor& v) {
    v("placeAdvanceOnDone", placeAdvanceOnDone);
    v("turboSpecialCarIncrement", turboSpecialCarIncrement);
    v("specialCarIncrement", specialCarIncrement);
    v("adIntervalTime", adIntervalTime);
    v("buttonFadeDelay", buttonFadeDelay);
    v("placeUIIntervalSec", placeUIIntervalSec);
    v("moneyUIScalingTime", moneyUIScalingTime);
    v("moneyCountTime", moneyCountTime);
    v("moneyUIScale", moneyUIScale);
    v("sellingTitle", sellingTitle);
    v("nextOfferText", nextOfferText);
    v("bestOfferText", bestOfferText);
    v("minimumPriceRatio", minimumPriceRatio);
    v("maximumPriceRatio", maximumPriceRatio);
    v("minimumHaggleRatio", minimumHaggleRatio);
    v("maximumHaggleRatio", maximumHaggleRatio);
    v("minimumBestPriceRatio", minimumBestPriceRatio);
    v("maximumBestPriceRatio", maximumBestPriceRatio);
    v("maximumNextOfferCount", maximumNextOfferCount);
    v("BestScorePrice", BestScorePrice);
    v("MidScorePrice", MidScorePrice);
    v("PoorScorePrice", PoorScorePrice);
    v("sellTitlesBest", sellTitlesBest);
    v("sellTitlesMid", sellTitlesMid);
    v("sellTitlesPoor", sellTitlesPoor);
    v("costToUnlockCar", costToUnlockCar);
    v("costToStretchP050", costToStretchP050);
    v("costToStretchP075", costToStretchP075);
    v("costToStretchP100", costToStretchP100);
    v("salePriceForP050", salePriceForP050);
    v("salePriceForP075", salePriceForP075);
    v("salePriceForP100", salePriceForP100);
    v("pushTexts", pushTexts);
    v("pushAtStage", pushAtStage);
    v("requireNumList", requireNumList);
    v("bonusPercent", bonusPercent);
}

void Templates::Fields(Platform::FieldVisitor& v) {
    v("gameMode", gameMode);
    v("nextSceneLoadHandler_shakeSec", nextSceneLoadHandler_shakeSec);
    v("nextSceneLoadHandler_fadeoutSec", nextSceneLoadHandler_fadeoutSec);
    v("nextSceneLoadHandler_fadeinSec", nextSceneLoadHandler_fadeinSec);
    v("nextSceneLoadHandler_defaultColor", nextSceneLoadHandler_defaultColor);
    v("nextSceneLoadHandler_peakColor", nextSceneLoadHandler_peakColor);
    v("fingerRange", fingerRange);
    v("sensivityOnEditor", sensivityOnEditor);
    v("activeTimescaleChanger", activeTimescaleChanger);
    v("timescale_R", timescale_R);
    v("timescale_C", timescale_C);
    v("characterWalkSpeed", characterWalkSpeed);
    v("characterAdjRotParameter", characterAdjRotParameter);
}

namespace {
// Keys are stored by name ("R"); an unknown name keeps the default key with one error line.
void KeyField(Platform::FieldVisitor& v, const char* name, Platform::Key& key) {
    // The text starts as the current key's name, so a visitor that leaves it untouched yields the
    // same key again and no error.
    std::string text(Platform::KeyName(key));
    v(name, text);
    const Platform::Key parsed = Platform::KeyFromName(text);
    if (parsed != Platform::Key::None) {
        key = parsed;
    } else {
        Platform::LogError("_DataSO: '{0}' is not a key name (field {1}); keeping {2}", Platform::OneLineText(text),
                           name, Platform::KeyName(key));
    }
}
} // namespace

void Debugs::Fields(Platform::FieldVisitor& v) {
    KeyField(v, "debugKey_retry", debugKey_retry);
    KeyField(v, "debugKey_next", debugKey_next);
    KeyField(v, "debugKey_clear", debugKey_clear);
    KeyField(v, "debugKey_kill", debugKey_kill);
}

void MediationAdID::Fields(Platform::FieldVisitor& v) {
    v("mediationSDK_Key", mediationSDK_Key);
    v("mediationReport_Key", mediationReport_Key);
    v("mediationEvent_Key", mediationEvent_Key);
    v("mediationAdReview_Key", mediationAdReview_Key);
    v("mediationInterstitialAdId", mediationInterstitialAdId);
    v("mediationRewardAdId", mediationRewardAdId);
    v("mediationBannerAdId", mediationBannerAdId);
    v("ios_MediationInterstitialAdId", ios_MediationInterstitialAdId);
    v("ios_MediationRewardAdId", ios_MediationRewardAdId);
    v("ios_MediationBannerAdId", ios_MediationBannerAdId);
}

void AttributionKey::Fields(Platform::FieldVisitor& v) { v("attributionSDK_Key", attributionSDK_Key); }

} // namespace DataContents

// One nested record per name; the key file overlay visits just the last two of these.
void Data::Fields(Platform::FieldVisitor& v) {
    v("_Templates", _Templates);
    v("_Debugs", _Debugs);
    v("_LevelDesigns", _LevelDesigns);
    v("_mediationAdIDs", _mediationAdIDs);
    v("_attributionIDs", _attributionIDs);
}

// Fills a fresh object whose members already hold their defaults and hands it out only once the
// whole text was accepted. A refused text drops the half-filled object, so a caller cannot see a
// mix of read and default values.
std::shared_ptr<const Data> Data::Parse(std::string_view jsonText, std::string_view label, std::string* error) {
    auto data = std::make_shared<Data>();
    if (!Platform::ReadJsonFields(
            jsonText, label, [&](Platform::FieldVisitor& v) { data->Fields(v); }, error))
        return nullptr;
    return data;
}

namespace {

constexpr const char* ASSET_NAME = "_DataSO";

/// The parsed asset is immutable, so every world of the process shares one copy per file.
struct AssetCache {
    // Guards byPath. LoadAsset holds it for the look-up and for the insertion, but not while it
    // reads and parses the file.
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Data>> byPath;
};
// C++ guarantees that the local static is constructed once, on the first call, even when several
// threads arrive together.
AssetCache& Cache() {
    static AssetCache cache;
    return cache;
}

/// The asset of one world, fixed at its first use.
struct WorldData {
    explicit WorldData(Platform::World&) {}
    // Null until the first Inst or Override in this world. It keeps alive the object behind the
    // pointers and references that Inst and the accessors hand out.
    std::shared_ptr<const Data> data;
};

std::shared_ptr<const Data> LoadAsset(Platform::World& world) {
    const std::filesystem::path path = world.Options().contentDir / "Data" / (std::string(ASSET_NAME) + ".json");
    // Normalising the path gives spellings such as "a/./Data" and "a/Data" the same cache entry.
    const std::string key = path.lexically_normal().string();
    {
        std::lock_guard lock(Cache().mutex);
        if (auto it = Cache().byPath.find(key); it != Cache().byPath.end()) return it->second;
    }
    std::ifstream in(path, std::ios::binary);
    std::shared_ptr<const Data> data;
    if (!in) {
        world.GetLog().Error(Platform::Format("{0}: the tuning asset is missing; using the built-in defaults", key));
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        data = Data::Parse(text.str(), key, &error);
        if (!data) world.GetLog().Error(error + "; using the built-in defaults");
    }
    // A missing or refused asset still gives every reader the record defaults instead of nothing.
    if (!data) data = std::make_shared<const Data>();
    // Another world may have loaded the same file while the lock was free. emplace keeps the entry
    // that got in first and returns it, so both end up with one object. Defaults are cached like a
    // parsed asset, so a missing or refused file is not tried again in this process.
    std::lock_guard lock(Cache().mutex);
    return Cache().byPath.emplace(key, data).first->second;
}

/// The asset with the publisher's keys and ad unit ids from the data folder's key file laid over its
/// placeholders. The keys stay out of the repository; a bad file keeps the placeholders (one error line
/// that names the file and the field, never a value).
std::shared_ptr<const Data> WithServiceKeys(Platform::World& world, std::shared_ptr<const Data> asset) {
    const auto* services = world.Service<Platform::Services>();
    if (!services || services->Settings().dataDir.empty()) return asset;
    const std::filesystem::path path = services->Settings().dataDir / Data::SERVICE_KEYS_FILE;
    std::ifstream in(path, std::ios::binary);
    if (!in) return asset; // no file: the placeholders, silently
    std::ostringstream text;
    text << in.rdbuf();
    // The asset is shared through the cache, so the overlay goes into a copy; writing into the
    // original would change the values of other worlds.
    auto keyed = std::make_shared<Data>(*asset);
    std::string error;
    const bool read = Platform::ReadJsonFields(
        text.str(), path.string(),
        [&](Platform::FieldVisitor& v) {
            // Only these two records are visited, so a key file cannot alter level design,
            // templates or debug keys.
            v("_mediationAdIDs", keyed->_mediationAdIDs);
            v("_attributionIDs", keyed->_attributionIDs);
        },
        &error);
    // A failed read may already have filled some fields; falling through to the untouched asset
    // discards them together with the copy.
    if (read) return keyed;
    // The parser quotes what it last read, which may be part of a key.
    if (const std::size_t json = error.find(": not valid JSON"); json != std::string::npos)
        error = error.substr(0, json + 16);
    // If the marker was found, the message now ends right after its 16 characters, and everything
    // the parser quoted behind it is gone.
    world.GetLog().Error(error + "; the identifiers of _DataSO stay");
    return asset;
}

} // namespace

// Fills the world's slot on the first call and returns a raw pointer to what it holds. The pointer
// is good only while the slot keeps that object, so read it at the moment of use and do not hold
// it across an Override.
const Data* _Data_ForReadability::Inst() {
    Platform::World* world = Platform::World::Current();
    VELMORA_CHECK(world != nullptr, "the tuning asset was read with no current world");
    WorldData& slot = world->Ensure<WorldData>();
    if (!slot.data) slot.data = WithServiceKeys(*world, LoadAsset(*world));
    return slot.data.get();
}

const DataContents::Templates& _Data_ForReadability::Templates() { return Inst()->_Templates; }

// Replaces the whole slot and skips the service key overlay, which Inst applies just when the slot
// is empty. Passing null empties the slot, so the next read loads from file again.
void Data::Override(std::shared_ptr<const Data> data) {
    Platform::World* world = Platform::World::Current();
    VELMORA_CHECK(world != nullptr, "the tuning asset was set with no current world");
    world->Ensure<WorldData>().data = std::move(data);
}

} // namespace Orin
