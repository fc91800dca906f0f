// One colour choice of a vehicle's colour step: the colour applied, the colour of its button, and whether
// it is locked behind a rewarded video.
#pragma once

#include "game/flow/CatalogTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Orin::Velmora {

class CarColoring : public Platform::Behaviour {
    VELMORA_COMPONENT(CarColoring, Platform::Behaviour)
public:
    /// Applied to the vehicle when chosen.
    Platform::Color albedoColor = Platform::Color::White();
    /// The colour of the choice's button.
    Platform::Color iconColor = Platform::Color::White();
    /// `None`: free. Any other value: a video colour, unlocked by the pair (vehicle, `ColorSP1`) whatever the
    /// value stored here.
    PartType RewardUnlockPart = PartType::None;

    /// Whether the colour needs the vehicle's reward-colour unlock.
    bool IsRewardColor() const { return RewardUnlockPart != PartType::None; }

    void Fields(Platform::FieldVisitor& v) override;
};

} // namespace Orin::Velmora
