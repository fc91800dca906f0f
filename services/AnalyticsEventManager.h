// Progress events for the main analytics service. Every event carries the twelve base parameters read from
// the profile and the level flow at the moment of sending; some add one more at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/CatalogTypes.h"
#include "kit/SceneSingleton.h"
#include "platform/sdk/AnalyticsService.h"

namespace Orin {

class AnalyticsEventManager : public SceneSingleton<AnalyticsEventManager> {
    VELMORA_COMPONENT(AnalyticsEventManager, SceneSingleton<AnalyticsEventManager>)

public:
    /// The reason sent with a paid-out rewarded video.
    enum class RewardAdType : std::int32_t {
        Haggle = 0,
        BestOffer = 1,
        Unlock = 2,
        Color = 3,
        FreeMoney = 4,
        Max = 5,
        None = -1
    };

    void SendEventGameStart();
    void SendEventSectionStart(std::int32_t sectionNum);
    void SendEventLevelClear();
    void SendEventLevelRetry();
    void SendEventUnlockPart(const Velmora::CarPartPair& cp);
    void SetdEventUnlockGarageParts(std::int32_t garagePartsIndex);
    void SendEventRewardAdComplete(RewardAdType rewardType);
    void SendEventInterstitialAdComplete();
    void SendEventItemScroll();

    /// The base set, a new list each call.
    std::vector<Platform::AnalyticsParameter> GetAchievementParametersBase() const;
    std::vector<Platform::AnalyticsParameter> GetAchievementParameters() const {
        return GetAchievementParametersBase();
    }

    void OnStart() override;

protected:
    void OnSingletonAwake() override {}

private:
    std::string chosenCarString() const;
    void Send(std::string_view event, std::vector<Platform::AnalyticsParameter> parameters) const;
};

VELMORA_ENUM_NAMES(AnalyticsEventManager::RewardAdType, {0, "Haggle"}, {1, "BestOffer"}, {2, "Unlock"}, {3, "Color"},
                   {4, "FreeMoney"}, {5, "Max"}, {-1, "None"})

} // namespace Orin
