// The tuning data asset "_DataSO": level design values, kit settings, debug keys, ad unit identifiers and
// the attribution key. Loaded on first use and shared, read-only, for the rest of the run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace Orin {

enum class GameMode : std::int32_t { Capture = 0, Build = 1 };
VELMORA_ENUM_NAMES(GameMode, {0, "Capture"}, {1, "Build"})

namespace DataContents {

class Contents {
public:
    virtual ~Contents() = default;
};

class LevelDesigns : public Contents {
public:
    // Debug
    bool placeAdvanceOnDone = false;
    bool turboSpecialCarIncrement = false;
    std::int32_t specialCarIncrement = 25;
    // Ads
    float adIntervalTime = 30;
    // General UI
    float buttonFadeDelay = 1;
    float placeUIIntervalSec = 1;
    float moneyUIScalingTime = 0.5f;
    float moneyCountTime = 1;
    float moneyUIScale = 1.5f;
    // Selling
    std::string sellingTitle = "I'll Buy";
    std::string nextOfferText = "Next\nOffer";
    std::string bestOfferText = "Best\nOffer";
    float minimumPriceRatio = -0.15f;
    float maximumPriceRatio = 0.15f;
    float minimumHaggleRatio = 0.1f;
    float maximumHaggleRatio = 0.3f;
    float minimumBestPriceRatio = 0.2f;
    float maximumBestPriceRatio = 0.25f;
    std::int32_t maximumNextOfferCount = 3;
    float BestScorePrice = 1;
    float MidScorePrice = 0.75f;
    float PoorScorePrice = 0.25f;
    std::vector<std::string> sellTitlesBest;
    std::vector<std::string> sellTitlesMid;
    std::vector<std::string> sellTitlesPoor;
    // Economy (present in the layout, not read: prices come from the vehicles)
    std::vector<std::int32_t> costToUnlockCar;
    std::vector<std::int32_t> costToStretchP050;
    std::vector<std::int32_t> costToStretchP075;
    std::vector<std::int32_t> costToStretchP100;
    std::vector<std::int32_t> salePriceForP050;
    std::vector<std::int32_t> salePriceForP075;
    std::vector<std::int32_t> salePriceForP100;
    // Push Notifications
    std::vector<std::string> pushTexts;
    std::int32_t pushAtStage = 0;
    // Rank
    std::vector<std::int32_t> requireNumList;
    std::vector<std::int32_t> bonusPercent;

    void Fields(Platform::FieldVisitor& v);
};

class Templates : public Contents {
public:
    GameMode gameMode = GameMode::Capture;
    float nextSceneLoadHandler_shakeSec = 0.5f;
    float nextSceneLoadHandler_fadeoutSec = 0.15f;
    float nextSceneLoadHandler_fadeinSec = 0.4f;
    Platform::Color nextSceneLoadHandler_defaultColor{0, 0, 0, 0};
    Platform::Color nextSceneLoadHandler_peakColor{0, 0, 0, 1};
    float fingerRange = 0.4f;
    float sensivityOnEditor = 4;
    bool activeTimescaleChanger = true;
    float timescale_R = 2;
    float timescale_C = 3;
    float characterWalkSpeed = 0;
    float characterAdjRotParameter = 0;

    void Fields(Platform::FieldVisitor& v);
};

class Debugs : public Contents {
public:
    Platform::Key debugKey_retry = Platform::Key::R;
    Platform::Key debugKey_next = Platform::Key::N;
    Platform::Key debugKey_clear = Platform::Key::C;
    Platform::Key debugKey_kill = Platform::Key::K;

    void Fields(Platform::FieldVisitor& v);
};

/// Ad unit identifiers and SDK keys. Secrets: never logged or written out.
class MediationAdID {
public:
    std::string mediationSDK_Key;
    std::string mediationReport_Key;
    std::string mediationEvent_Key;
    std::string mediationAdReview_Key;
    std::string mediationInterstitialAdId;
    std::string mediationRewardAdId;
    std::string mediationBannerAdId;
    std::string ios_MediationInterstitialAdId;
    std::string ios_MediationRewardAdId;
    std::string ios_MediationBannerAdId;

    void Fields(Platform::FieldVisitor& v);
};

class AttributionKey {
public:
    std::string attributionSDK_Key;

    void Fields(Platform::FieldVisitor& v);
};

} // namespace DataContents

class Data;

/// Base of the tuning asset; `Inst` loads "_DataSO" on first use.
class _Data_ForReadability {
public:
    virtual ~_Data_ForReadability() = default;

    DataContents::Templates _Templates;

    static const Data* Inst();
    static const Data* Ins() { return Inst(); }
    static const DataContents::Templates& Templates();
};

class Data : public _Data_ForReadability {
public:
    /// In the player's data folder: replaces `_mediationAdIDs` and `_attributionIDs` (either, or any of their
    /// fields) of the shipped asset, whose values are placeholders for the local stand-ins.
    static constexpr const char* SERVICE_KEYS_FILE = "service-keys.json";

    DataContents::Debugs _Debugs;
    DataContents::LevelDesigns _LevelDesigns;
    DataContents::MediationAdID _mediationAdIDs;
    DataContents::AttributionKey _attributionIDs;

    static const DataContents::Debugs& Debugs() { return Inst()->_Debugs; }
    static const DataContents::LevelDesigns& LevelDesigns() { return Inst()->_LevelDesigns; }
    static const DataContents::MediationAdID& mediationAdIDs() { return Inst()->_mediationAdIDs; }
    static const DataContents::AttributionKey& attributionIDs() { return Inst()->_attributionIDs; }

    void Fields(Platform::FieldVisitor& v);

    /// Reads the asset's JSON text; null (and the reason in `error`) when refused.
    static std::shared_ptr<const Data> Parse(std::string_view jsonText, std::string_view label, std::string* error);
    /// Makes `data` the asset of the current world (tests; settings that replace identifiers).
    static void Override(std::shared_ptr<const Data> data);
};

} // namespace Orin
