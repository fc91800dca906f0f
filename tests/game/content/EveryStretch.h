// Every length each vehicle's stretch buttons offer: the cases of the content tests that go through every
// vehicle and length of the shipped level scene.
#pragma once

#include <string>
#include <vector>

#include "game/build/MoveRearManager.h"
#include "game/flow/CatalogTypes.h"
#include "platform/core/Enum.h"

namespace Orin::Velmora::ContentCases {

struct Stretch {
    CarType car;
    RecipeType recipe;
};

/// "Audi_P075_Default": a test name for the case.
inline std::string Name(const Stretch& s) {
    return std::string(Platform::EnumName(s.car)) + "_" + std::string(Platform::EnumName(s.recipe));
}

/// Every length every vehicle's stretch buttons offer, at any stage.
inline std::vector<Stretch> EveryStretch() {
    std::vector<Stretch> all;
    for (int i = 0; i < static_cast<int>(CarType::Max); ++i)
        for (const auto& b : MoveRearManager::StretchButtons(static_cast<CarType>(i), 5))
            all.push_back({static_cast<CarType>(i), b.recipe});
    return all;
}

} // namespace Orin::Velmora::ContentCases
