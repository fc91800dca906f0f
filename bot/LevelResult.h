// What one played level left behind, as the bot read it from the HUD and the profile.
#pragma once

#include <cstdint>

#include "game/flow/CatalogTypes.h"

namespace Orin::Velmora {

struct LevelResult {
    /// 1 for the first level the bot played.
    std::int32_t level = 0;
    /// The stage the level was played at.
    std::int32_t stage = 0;
    CarType vehicle = CarType::None;
    RecipeType length = RecipeType::None;
    std::int32_t stars = 0;
    /// The accepted offer.
    std::int32_t earned = 0;
    /// Money after the level (sale and garage bonus).
    std::int32_t money = 0;
    std::int32_t garageRank = 0;
    /// The unlock gauge counter after the level's going on.
    std::int32_t gauge = 0;
    bool planeUnlocked = false;
    bool tankUnlocked = false;
    bool bikeUnlocked = false;
    /// Frames the level took, from the scene start to the next.
    std::int64_t frames = 0;
};

} // namespace Orin::Velmora
