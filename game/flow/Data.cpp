/*
 * Turns the "_DataSO" JSON into one read-only record that game code reaches through static
 * accessors. The first read in a world goes through Inst: LoadAsset takes the parsed file from a
 * process-wide cache or parses it, WithServiceKeys may lay the key file over a private copy, and
 * the result stays in that world's slot. Parse fills a record that already holds its defaults and
 * then lets KeepValuesInRange put back what makes no sense, so one bad number costs that field and
 * not the whole asset. Both Inst and Override need a current world.
 */
#include "game/flow/Data.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"
#include "platform/sdk/Services.h"

namespace Orin {

namespace DataContents {

// Each string is the field's name in the asset and has to match it letter for letter. The range
// tables further down repeat some of these names for their log lines only; they reach the value
// through a member pointer. A new number with limits therefore needs a line here and an entry in
// the matching table.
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

// The floats, the two colours and the mode are checked after reading, each by its own part of
// KeepValuesInRange. The spelling of sensivityOnEditor is part of the stored format.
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
    // Starting from the current key's name means that a field the visitor leaves untouched parses
    // back to the same key.
    std::string text(Platform::KeyName(key));
    v(name, text);
    // None doubles as the "unknown name" result, so a debug key cannot be switched off by storing
    // None: the key from before stays.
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

// Runs for the asset and again for the key file. The second time the record already holds the
// asset's values, so an identifier the key file leaves out keeps the one from the asset.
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

// _Templates lives in the base class but is stored beside the others. WithServiceKeys reads the
// last two under the same names, so the key file has the shape of that part of the asset.
void Data::Fields(Platform::FieldVisitor& v) {
    v("_Templates", _Templates);
    v("_Debugs", _Debugs);
    v("_LevelDesigns", _LevelDesigns);
    v("_mediationAdIDs", _mediationAdIDs);
    v("_attributionIDs", _attributionIDs);
}

namespace {

// The range in which each tuning value means something. Beyond it a value breaks the game in ways no author
// intends: a price ratio below -1 makes a sale cost the player money, a huge one overflows the prices.
template <class Record, class T>
struct Range {
    // Used for the log line only; the value itself is found through the member pointer.
    const char* name;
    T Record::*member;
    // Both ends are allowed values. The record's default must lie between them too, because a
    // default that is put back is not checked again.
    T lo;
    T hi;
};

using LD = DataContents::LevelDesigns;
using TP = DataContents::Templates;

// With the offer rule noted below, a ratio of -0.9 turns a price of 1000 into an offer of 100, and
// a ratio of 1 turns it into 2000.
constexpr Range<LD, float> LEVEL_DESIGN_FLOATS[] = {
    {"adIntervalTime", &LD::adIntervalTime, 0, 3600},
    {"buttonFadeDelay", &LD::buttonFadeDelay, 0, 60},
    {"placeUIIntervalSec", &LD::placeUIIntervalSec, 0, 60},
    {"moneyUIScalingTime", &LD::moneyUIScalingTime, 0, 60},
    {"moneyCountTime", &LD::moneyCountTime, 0, 60},
    {"moneyUIScale", &LD::moneyUIScale, 0.1f, 10},
    // An offer is (1 + ratio) times the price: it must stay above nothing and below a few times the price.
    {"minimumPriceRatio", &LD::minimumPriceRatio, -0.9f, 1},
    {"maximumPriceRatio", &LD::maximumPriceRatio, -0.9f, 1},
    {"minimumHaggleRatio", &LD::minimumHaggleRatio, 0, 1},
    {"maximumHaggleRatio", &LD::maximumHaggleRatio, 0, 1},
    {"minimumBestPriceRatio", &LD::minimumBestPriceRatio, -0.9f, 1},
    {"maximumBestPriceRatio", &LD::maximumBestPriceRatio, -0.9f, 1},
    {"BestScorePrice", &LD::BestScorePrice, 0, 10},
    {"MidScorePrice", &LD::MidScorePrice, 0, 10},
    {"PoorScorePrice", &LD::PoorScorePrice, 0, 10},
};

constexpr Range<LD, std::int32_t> LEVEL_DESIGN_INTS[] = {
    {"specialCarIncrement", &LD::specialCarIncrement, 0, 1'000'000},
    {"maximumNextOfferCount", &LD::maximumNextOfferCount, 0, 100},
    {"pushAtStage", &LD::pushAtStage, 0, 1'000'000},
};

/// Every entry of the list must lie in the range.
struct ListRange {
    const char* name;
    std::vector<std::int32_t> LD::*member;
    std::int32_t lo;
    std::int32_t hi;
};
// The record's defaults for these lists are empty, so a refused list ends up empty and not
// shortened or clamped. Code that indexes one of them has to allow for that.
const ListRange LEVEL_DESIGN_LISTS[] = {
    {"costToUnlockCar", &LD::costToUnlockCar, 0, 100'000'000},
    {"costToStretchP050", &LD::costToStretchP050, 0, 100'000'000},
    {"costToStretchP075", &LD::costToStretchP075, 0, 100'000'000},
    {"costToStretchP100", &LD::costToStretchP100, 0, 100'000'000},
    {"salePriceForP050", &LD::salePriceForP050, 0, 100'000'000},
    {"salePriceForP075", &LD::salePriceForP075, 0, 100'000'000},
    {"salePriceForP100", &LD::salePriceForP100, 0, 100'000'000},
    {"requireNumList", &LD::requireNumList, 0, 10'000},
    {"bonusPercent", &LD::bonusPercent, 0, 1000},
};

/// Lower and upper bound of one random draw: the lower must not lie above the upper.
struct RangePair {
    const char* lower;
    float LD::*lo;
    const char* upper;
    float LD::*hi;
};
// Both members of each pair also stand in LEVEL_DESIGN_FLOATS, so by the time they are compared
// each one is a real number within its own range.
constexpr RangePair LEVEL_DESIGN_PAIRS[] = {
    {"minimumPriceRatio", &LD::minimumPriceRatio, "maximumPriceRatio", &LD::maximumPriceRatio},
    {"minimumHaggleRatio", &LD::minimumHaggleRatio, "maximumHaggleRatio", &LD::maximumHaggleRatio},
    {"minimumBestPriceRatio", &LD::minimumBestPriceRatio, "maximumBestPriceRatio", &LD::maximumBestPriceRatio},
};

constexpr Range<TP, float> TEMPLATE_FLOATS[] = {
    {"nextSceneLoadHandler_shakeSec", &TP::nextSceneLoadHandler_shakeSec, 0, 10},
    {"nextSceneLoadHandler_fadeoutSec", &TP::nextSceneLoadHandler_fadeoutSec, 0, 10},
    {"nextSceneLoadHandler_fadeinSec", &TP::nextSceneLoadHandler_fadeinSec, 0, 10},
    // A share of the screen width; the input divides by it.
    {"fingerRange", &TP::fingerRange, 0.01f, 1},
    {"sensivityOnEditor", &TP::sensivityOnEditor, 0, 100},
    {"timescale_R", &TP::timescale_R, 0, 100},
    {"timescale_C", &TP::timescale_C, 0, 100},
    {"characterWalkSpeed", &TP::characterWalkSpeed, 0, 1000},
    {"characterAdjRotParameter", &TP::characterAdjRotParameter, -1000, 1000},
};

constexpr std::pair<const char*, Platform::Color TP::*> TEMPLATE_COLOURS[] = {
    {"nextSceneLoadHandler_defaultColor", &TP::nextSceneLoadHandler_defaultColor},
    {"nextSceneLoadHandler_peakColor", &TP::nextSceneLoadHandler_peakColor},
};

// Gives "[10, 20]" for two entries and "[]" for an empty list, which is what the log shows for the
// default lists.
std::string ListText(const std::vector<std::int32_t>& list) {
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i) text += (i ? ", " : "") + std::to_string(list[i]);
    return text + "]";
}

// The two overloads let the one generic check below print floats and integers alike.
std::string ValueText(float value) { return Platform::FloatText(value); }
std::string ValueText(std::int32_t value) { return std::to_string(value); }

/// Puts every value outside its range back to the record's default, with one line per field naming the file.
void KeepValuesInRange(Data& data, std::string_view label) {
    const LD designDefaults;
    const TP templateDefaults;
    // Generic over record and number type, so the same check serves all three tables. The object
    // and the defaults must be of the record type the table's member pointers belong to.
    const auto single = [&](const char* record, auto& object, const auto& defaults, const auto& range) {
        auto& value = object.*range.member;
        // Written as "inside" and not as "outside" so that a NaN, for which both comparisons are
        // false, also falls through to the default.
        if (value >= range.lo && value <= range.hi) return;
        const auto fallback = defaults.*range.member;
        Platform::LogError("{0}: {1}.{2} = {3} is outside its range ({4} to {5}); keeping the default {6}", label,
                           record, range.name, ValueText(value), ValueText(range.lo), ValueText(range.hi),
                           ValueText(fallback));
        value = fallback;
    };
    for (const auto& range : LEVEL_DESIGN_FLOATS) single("_LevelDesigns", data._LevelDesigns, designDefaults, range);
    for (const auto& range : LEVEL_DESIGN_INTS) single("_LevelDesigns", data._LevelDesigns, designDefaults, range);
    for (const auto& range : TEMPLATE_FLOATS) single("_Templates", data._Templates, templateDefaults, range);
    for (const ListRange& range : LEVEL_DESIGN_LISTS) {
        std::vector<std::int32_t>& list = data._LevelDesigns.*range.member;
        // Only the first bad entry is reported, but it costs the whole list. For bonusPercent =
        // [10, 2000, -5] the line names index 1 with 2000, and the list becomes empty.
        const auto bad =
            std::find_if(list.begin(), list.end(), [&](std::int32_t v) { return v < range.lo || v > range.hi; });
        if (bad == list.end()) continue;
        const std::vector<std::int32_t>& fallback = designDefaults.*range.member;
        Platform::LogError(
            "{0}: _LevelDesigns.{1}[{2}] = {3} is outside its range ({4} to {5}); keeping the default {6}", label,
            range.name, bad - list.begin(), *bad, range.lo, range.hi, ListText(fallback));
        // Has to follow the log line, because the assignment invalidates the iterator that the
        // line reads from.
        list = fallback;
    }
    for (const RangePair& pair : LEVEL_DESIGN_PAIRS) {
        LD& design = data._LevelDesigns;
        // Equal bounds pass and simply fix the draw to one value. Example: minimumPriceRatio 0.5
        // is in range, but maximumPriceRatio 5 was just put back to 0.15; 0.5 is above 0.15, so
        // both return to -0.15 and 0.15.
        if (design.*pair.lo <= design.*pair.hi) continue;
        Platform::LogError("{0}: _LevelDesigns.{1} = {2} is above {3} = {4}; keeping the defaults {5} and {6}", label,
                           pair.lower, ValueText(design.*pair.lo), pair.upper, ValueText(design.*pair.hi),
                           ValueText(designDefaults.*pair.lo), ValueText(designDefaults.*pair.hi));
        // Both bounds go back together, since one default next to one authored value could still
        // be the wrong way round.
        design.*pair.lo = designDefaults.*pair.lo;
        design.*pair.hi = designDefaults.*pair.hi;
    }
    for (const auto& [name, member] : TEMPLATE_COLOURS) {
        Platform::Color& colour = data._Templates.*member;
        bool inside = true;
        // A NaN component fails here as well. One bad component replaces the whole colour, so
        // authored and default channels never mix.
        for (float c : {colour.r, colour.g, colour.b, colour.a}) inside = inside && c >= 0 && c <= 1;
        if (inside) continue;
        const Platform::Color& fallback = templateDefaults.*member;
        Platform::LogError(
            "{0}: _Templates.{1} has a component outside 0 to 1; keeping the default [{2}, {3}, {4}, {5}]", label, name,
            ValueText(fallback.r), ValueText(fallback.g), ValueText(fallback.b), ValueText(fallback.a));
        colour = fallback;
    }
    GameMode& mode = data._Templates.gameMode;
    // An enum with a fixed underlying type can hold any number of that type, so the value has to
    // be compared with the known modes.
    if (mode != GameMode::Capture && mode != GameMode::Build) {
        Platform::LogError("{0}: _Templates.gameMode = {1} is neither Capture nor Build; keeping the default {2}",
                           label, static_cast<std::int32_t>(mode), Platform::EnumName(templateDefaults.gameMode));
        mode = templateDefaults.gameMode;
    }
}

} // namespace

// Null is returned only when the text cannot be read into the fields; values out of range are
// repaired and logged, and the call still succeeds. The record can be changed up to the return and
// is const for the callers.
std::shared_ptr<const Data> Data::Parse(std::string_view jsonText, std::string_view label, std::string* error) {
    auto data = std::make_shared<Data>();
    if (!Platform::ReadJsonFields(
            jsonText, label, [&](Platform::FieldVisitor& v) { data->Fields(v); }, error))
        return nullptr;
    KeepValuesInRange(*data, Platform::LogSafe(label));
    return data;
}

namespace {

constexpr const char* ASSET_NAME = "_DataSO";

/// The parsed asset is immutable, so every world of the process shares one copy per file.
struct AssetCache {
    std::mutex mutex;
    // Entries are never removed, so a file changed on disk during the run is not read again.
    std::map<std::string, std::shared_ptr<const Data>> byPath;
};
AssetCache& Cache() {
    static AssetCache cache;
    return cache;
}

/// The asset of one world, fixed at its first use.
struct WorldData {
    explicit WorldData(Platform::World&) {}
    std::shared_ptr<const Data> data;
};

// Does not return null: a file that cannot be read or parsed yields the defaults. The result is
// shared between worlds and must not be changed, which is why keys are added to a copy.
std::shared_ptr<const Data> LoadAsset(Platform::World& world) {
    const std::filesystem::path path = world.Options().contentDir / "Data" / (std::string(ASSET_NAME) + ".json");
    // Normalising the path lets spellings such as "a/./Data" and "a/Data" share one entry. It
    // works on the text alone and does not resolve symbolic links.
    const std::string key = path.lexically_normal().string();
    {
        // The lock ends with this block, so reading and parsing a file does not hold up another
        // world's lookup.
        std::lock_guard lock(Cache().mutex);
        if (auto it = Cache().byPath.find(key); it != Cache().byPath.end()) return it->second;
    }
    const Platform::FileText file = Platform::ReadRegularFile(path);
    std::shared_ptr<const Data> data;
    if (!file.Ok()) {
        world.GetLog().Error(Platform::Format("{0}: the tuning asset is {1}; using the built-in defaults",
                                              Platform::LogSafe(key), Platform::Describe(file.status)));
    } else {
        std::string error;
        data = Data::Parse(file.text, key, &error);
        if (!data) world.GetLog().Error(error + "; using the built-in defaults");
    }
    // A missing or refused asset still gives every reader the record defaults instead of nothing.
    if (!data) data = std::make_shared<const Data>();
    // Another world may have loaded the same file in the meantime. emplace then keeps the earlier
    // entry and returns it, so both worlds share one object. Defaults used after a failure are
    // stored too, so later worlds get them without a new attempt or a second error line.
    std::lock_guard lock(Cache().mutex);
    return Cache().byPath.emplace(key, data).first->second;
}

/// The asset with the publisher's keys and ad unit ids from the data folder's key file laid over its
/// placeholders. The keys stay out of the repository; a bad file keeps the placeholders (one error line
/// that names the file and the field, never a value).
std::shared_ptr<const Data> WithServiceKeys(Platform::World& world, std::shared_ptr<const Data> asset) {
    const auto* services = world.Service<Platform::Services>();
    // Without the service or a data folder there is nowhere to look, and the shared asset is used
    // as it is.
    if (!services || services->Settings().dataDir.empty()) return asset;
    const std::filesystem::path path = services->Settings().dataDir / Data::SERVICE_KEYS_FILE;
    const Platform::FileText file = Platform::ReadRegularFile(path);
    if (file.status == Platform::ReadStatus::Missing) return asset; // no file: the placeholders, silently
    if (!file.Ok()) {
        world.GetLog().Error(Platform::Format("{0}: the key file is {1}; the identifiers of _DataSO stay",
                                              Platform::LogSafe(path.string()), Platform::Describe(file.status)));
        return asset;
    }
    // A copy for this world alone: the cached object is shared, and another world may use a
    // different data folder.
    auto keyed = std::make_shared<Data>(*asset);
    std::string error;
    // Only the two identifier records are offered to the reader, so the key file cannot change
    // tuning values.
    const bool read = Platform::ReadJsonFields(
        file.text, path.string(),
        [&](Platform::FieldVisitor& v) {
            v("_mediationAdIDs", keyed->_mediationAdIDs);
            v("_attributionIDs", keyed->_attributionIDs);
        },
        &error);
    // All or nothing: after a failed read the half-filled copy is dropped and the untouched asset
    // returned.
    if (read) return keyed;
    // The parser quotes what it last read, which may be part of a key.
    if (const std::size_t json = error.find(": not valid JSON"); json != std::string::npos)
        error = error.substr(0, json + 16);
    // For a JSON error the text now ends right after the 16 characters of ": not valid JSON".
    world.GetLog().Error(error + "; the identifiers of _DataSO stay");
    return asset;
}

} // namespace

const Data* _Data_ForReadability::Inst() {
    Platform::World* world = Platform::World::Current();
    VELMORA_CHECK(world != nullptr, "the tuning asset was read with no current world");
    WorldData& slot = world->Ensure<WorldData>();
    // Filled once per world; later calls return the same object without touching the files.
    if (!slot.data) slot.data = WithServiceKeys(*world, LoadAsset(*world));
    // The slot keeps ownership. Callers must not hold the pointer beyond the world or across a
    // call to Override, which releases the slot's object.
    return slot.data.get();
}

// Defined here because Data is still an incomplete type where the header declares the base class.
const DataContents::Templates& _Data_ForReadability::Templates() { return Inst()->_Templates; }

// Replaces only this world's slot; the cache and other worlds keep theirs. The data is taken as
// given, with no range check and no key file. Passing null empties the slot, so the next Inst
// loads the asset again.
void Data::Override(std::shared_ptr<const Data> data) {
    Platform::World* world = Platform::World::Current();
    VELMORA_CHECK(world != nullptr, "the tuning asset was set with no current world");
    world->Ensure<WorldData>().data = std::move(data);
}

} // namespace Orin
