/*
 * Turns moments of play into analytics events and hands them to the platform's analytics service.
 * Each sender takes a fresh list from GetAchievementParametersBase, may append one parameter, and
 * passes it to Send, the single way out to the service. The list holds values, not links to the
 * profile, so whatever an event should show has to be updated before its sender runs.
 */
#include "services/AnalyticsEventManager.h"

#include "game/flow/LevelState.h"
#include "game/flow/UserManager.h"
#include "platform/sdk/DeviceIdService.h"
#include "platform/sdk/Services.h"

namespace Orin {

VELMORA_REGISTER(AnalyticsEventManager)

using Platform::AnalyticsParameter;
using Velmora::LevelState;
using Velmora::UserManager;

namespace {
// The three helpers fix the value's type before the parameter is built: a 32-bit section number,
// for example, goes out as a 64-bit integer.
AnalyticsParameter Int(const char* name, std::int64_t v) { return {name, v}; }
AnalyticsParameter Real(const char* name, double v) { return {name, v}; }
AnalyticsParameter Text(const char* name, std::string v) { return {name, std::move(v)}; }
} // namespace

void AnalyticsEventManager::OnStart() { SendEventGameStart(); }

std::string AnalyticsEventManager::chosenCarString() const {
    const LevelState* flow = LevelState::Current();
    const Velmora::CarType car = flow ? flow->ChosenCarType() : Velmora::CarType::None;
    // No level flow and a flow without a chosen car both give the word "null", so the event cannot
    // tell them apart.
    if (car == Velmora::CarType::None) return "null";
    return std::string(Platform::EnumName(car));
}

std::vector<AnalyticsParameter> AnalyticsEventManager::GetAchievementParametersBase() const {
    // A fresh profile and the value-0 length stand in while the owners are not there (an event sent before
    // the level flow started), rather than failing the event.
    static const Velmora::UserData kEmpty;
    UserManager* users = UserManager::Inst();
    const Velmora::UserData& u = users ? users->UserData() : kEmpty;
    // Checked apart from the profile: without a flow the event still carries the real profile
    // figures, with P100_Default as recipe and "null" as car.
    LevelState* flow = LevelState::Current();
    const Velmora::RecipeType recipe = flow ? flow->chosenRecipeType : Velmora::RecipeType::P100_Default;
    std::vector<AnalyticsParameter> p;
    // Twelve base entries plus one spare, so a sender can append its own without the list growing.
    p.reserve(13);
    p.push_back(Text("UDID", Platform::Services::Of(GetWorld()).DeviceId().Identifier()));
    p.push_back(Int("Stage", u.Stage()));
    p.push_back(Text("Car", chosenCarString()));
    p.push_back(Text("Recipe", std::string(Platform::EnumName(recipe))));
    p.push_back(Real("TotalPlayTime", static_cast<double>(u.totalPlayTime())));
    p.push_back(Int("TotalGetMoney", u.totalGetMoney()));
    p.push_back(Real("LevelPlayTime", static_cast<double>(u.nowCarPlayTime())));
    p.push_back(Int("UnlockedWCoinCount", u.unlockedWCoinCount()));
    p.push_back(Int("UnlockedWAdCount", u.unlockedWAdCount()));
    p.push_back(Int("UnlockedCount", u.unlockedCount()));
    p.push_back(Int("SeenIntersAdCount", u.seenInterstitialAdCount()));
    p.push_back(Int("SeenRewardAdCount", u.seenRewardAdCount()));
    return p;
}

void AnalyticsEventManager::Send(std::string_view event, std::vector<AnalyticsParameter> parameters) const {
    // The service is looked up through the component's world at each send; no pointer to it is
    // kept here.
    Platform::Services::Of(GetWorld()).Analytics().LogEvent(event, parameters);
}

void AnalyticsEventManager::SendEventGameStart() {
    Send(Platform::AnalyticsEvents::LEVEL_START, GetAchievementParametersBase());
}

void AnalyticsEventManager::SendEventSectionStart(std::int32_t sectionNum) {
    auto p = GetAchievementParametersBase();
    p.push_back(Int("Section", sectionNum));
    Send(Platform::AnalyticsEvents::LEVEL_UP, std::move(p));
}

void AnalyticsEventManager::SendEventLevelClear() {
    Send(Platform::AnalyticsEvents::LEVEL_END, GetAchievementParametersBase());
}

void AnalyticsEventManager::SendEventLevelRetry() { Send("level_retry", GetAchievementParametersBase()); }

void AnalyticsEventManager::SendEventUnlockPart(const Velmora::CarPartPair& cp) {
    auto p = GetAchievementParametersBase();
    // Item is text in this event but an integer index in the garage parts event, so its type
    // depends on the event name.
    p.push_back(Text("Item", cp.ToString()));
    Send(Platform::AnalyticsEvents::PURCHASE, std::move(p));
}

void AnalyticsEventManager::SetdEventUnlockGarageParts(std::int32_t garagePartsIndex) {
    auto p = GetAchievementParametersBase();
    p.push_back(Int("Item", garagePartsIndex));
    Send(Platform::AnalyticsEvents::SELECT_CONTENT, std::move(p));
}

void AnalyticsEventManager::SendEventRewardAdComplete(RewardAdType rewardType) {
    // The event's count includes the video that paid out.
    if (UserManager* users = UserManager::Inst()) users->UserData().AddSeenRewardAdCount();
    // Must stay below the count: a list built earlier would already hold the old number.
    auto p = GetAchievementParametersBase();
    // The text comes from the name table in the header, so FreeMoney (4) is sent as "FreeMoney"; a
    // new reason needs an entry there too.
    p.push_back(Text("RewardType", std::string(Platform::EnumName(rewardType))));
    Send(Platform::AnalyticsEvents::VIEW_PROMOTION, std::move(p));
}

void AnalyticsEventManager::SendEventInterstitialAdComplete() {
    // Counted before the list is built, as for rewarded videos; without a UserManager nothing is
    // counted, yet the event is still sent.
    if (UserManager* users = UserManager::Inst()) users->UserData().AddSeenInterstitialAdCount();
    Send(Platform::AnalyticsEvents::AD_IMPRESSION, GetAchievementParametersBase());
}

void AnalyticsEventManager::SendEventItemScroll() {
    Send(Platform::AnalyticsEvents::SEARCH, GetAchievementParametersBase());
}

} // namespace Orin
