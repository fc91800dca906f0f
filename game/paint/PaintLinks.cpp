/*
 * Forwards the colour step's requests to the level state, user profile, ads and analytics. The
 * controller is looked up anew on each call, so none is held across scene changes. When one is
 * absent, queries answer None, false or an empty list, while actions do nothing, some with a log
 * entry. GrantRewardColor ties the reward calls together.
 */
#include "game/paint/PaintLinks.h"

#include "game/flow/CarColoring.h"
#include "game/flow/LevelState.h"
#include "game/flow/UserManager.h"
#include "platform/core/Log.h"
#include "services/AdManager.h"
#include "services/AnalyticsEventManager.h"

namespace Orin::Velmora::PaintLinks {

CarType ChosenCarType() {
    const LevelState* flow = LevelState::Current();
    return flow ? flow->ChosenCarType() : CarType::None;
}

std::vector<CarColoring*> ChosenColorings() {
    std::vector<CarColoring*> out;
    const LevelState* flow = LevelState::Current();
    const std::vector<Platform::Handle<CarColoring>>* colorings = flow ? flow->ChosenCarColorings() : nullptr;
    // Covers both a missing level state and a level state that returns no list.
    if (!colorings) {
        Platform::LogError("colour step: no vehicle is chosen; no colourings are offered");
        return out;
    }
    // Absent colourings are dropped and the rest close up: if the second of three is gone, the
    // third becomes button 1.
    for (const auto& coloring : *colorings)
        if (CarColoring* c = coloring.Get()) out.push_back(c);
    return out;
}

RecipeType ChosenRecipeType() {
    LevelState* flow = LevelState::Current();
    return flow ? flow->chosenRecipeType : RecipeType::None;
}

void SetPaintSectionScore(float score) {
    if (LevelState* flow = LevelState::Current())
        flow->SetPaintSectionScore(score);
    else
        Platform::LogError("colour step: no GameLoopManager; the paint score {0} is dropped", score);
}

CarPartPair RewardColorPart() { return CarPartPair(ChosenCarType(), PartType::ColorSP1); }

bool IsUnlocked(const CarPartPair& pair) {
    const UserManager* users = UserManager::Inst();
    // Without a profile everything counts as locked.
    return users && users->UserData().IsUnlocked(pair);
}

void Unlock(const CarPartPair& pair) {
    if (UserManager* users = UserManager::Inst())
        users->UserData().Unlock(pair);
    else
        Platform::LogError("colour step: no UserManager; {0} is not unlocked", pair.ToString());
}

bool CanShowRewardAd() {
    const AdManager* ads = AdManager::Inst();
    return ads && ads->CanShowRewardAd();
}

void ShowRewardAd(std::function<void()> on_reward) {
    // Without an ad manager `on_reward` is dropped uncalled, so callers ask CanShowRewardAd()
    // first.
    if (AdManager* ads = AdManager::Inst()) ads->ShowRewardAd(std::move(on_reward));
}

void SendRewardColorComplete() {
    if (auto* analytics = Orin::AnalyticsEventManager::Inst())
        analytics->SendEventRewardAdComplete(Orin::AnalyticsEventManager::RewardAdType::Color);
}

void SendUnlockPart(const CarPartPair& pair) {
    if (auto* analytics = Orin::AnalyticsEventManager::Inst()) analytics->SendEventUnlockPart(pair);
}

void GrantRewardColor() {
    // Read once, so the unlock and its analytics event carry the same vehicle and part.
    const CarPartPair key = RewardColorPart();
    SendRewardColorComplete();
    Unlock(key);
    SendUnlockPart(key);
}

} // namespace Orin::Velmora::PaintLinks
