// What the colour step needs from the level flow, the profile, the ad gateway and analytics, in one place:
// each call is safe when the other controller is missing from the scene (logged, safe default).
#pragma once

#include <functional>
#include <vector>

#include "game/flow/CatalogTypes.h"

namespace Orin::Velmora {

class CarColoring;

namespace PaintLinks {

/// The chosen vehicle's type; None when no vehicle is chosen.
CarType ChosenCarType();
/// The chosen vehicle's colourings that are present, in button order.
std::vector<CarColoring*> ChosenColorings();
RecipeType ChosenRecipeType();
void SetPaintSectionScore(float score);
/// The reward-colour key of the chosen vehicle: (vehicle, ColorSP1).
CarPartPair RewardColorPart();
bool IsUnlocked(const CarPartPair& pair);
void Unlock(const CarPartPair& pair);
bool CanShowRewardAd();
void ShowRewardAd(std::function<void()> on_reward);
void SendRewardColorComplete();
void SendUnlockPart(const CarPartPair& pair);
/// What an earned rewarded video grants: the reward-complete event, the unlock of RewardColorPart() in the profile
/// and its unlock event, in this order.
void GrantRewardColor();

} // namespace PaintLinks
} // namespace Orin::Velmora
