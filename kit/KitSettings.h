// The kit's share of the game's tuning record "Templates": the few values the kit's input, cursor and
// walking components read. The kit cannot see the game's data asset, so each world keeps its own copy
// with the record's initial values, and the game copies its loaded values in at start:
//
//     Orin::KitSettings& kit = Orin::KitSettings::Of(world);
//     const auto& t = Orin::_Data_ForReadability::Templates();
//     kit.gameMode = static_cast<Orin::KitSettings::GameMode>(t.gameMode);
//     kit.fingerRange = t.fingerRange;
//     kit.characterWalkSpeed = t.characterWalkSpeed;
//     kit.characterAdjRotParameter = t.characterAdjRotParameter;
//     kit.nextSceneLoadHandler_fadeoutSec = t.nextSceneLoadHandler_fadeoutSec;   // and the other four
#pragma once

#include <cstdint>

#include "platform/core/Enum.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace Orin {

class KitSettings {
public:
    /// Same values as the record's game mode, so the game can cast one to the other.
    enum class GameMode : std::int32_t { Capture = 0, Build = 1 };

    KitSettings() = default;
    explicit KitSettings(Platform::World&) {}

    /// Anything but Capture hides the on-screen finger cursor.
    GameMode gameMode = GameMode::Capture;
    /// Finger travel, as a fraction of the screen width, that gives a full input direction.
    float fingerRange = 0.4f;
    /// Units per second of the input-driven mover.
    float characterWalkSpeed = 0;
    /// Turning rate factor of the input-driven mover.
    float characterAdjRotParameter = 0;

    // The scene transition (NextSceneLoadHandler), read at the start of each transition.
    /// Pause after the camera shake.
    float nextSceneLoadHandler_shakeSec = 0.5f;
    /// Fade to the peak colour.
    float nextSceneLoadHandler_fadeoutSec = 0.15f;
    /// Fade back to the default colour, over the newly loaded scene.
    float nextSceneLoadHandler_fadeinSec = 0.4f;
    /// The overlay at rest: transparent black.
    Platform::Color nextSceneLoadHandler_defaultColor{0, 0, 0, 0};
    /// The overlay while the scene loads: opaque black.
    Platform::Color nextSceneLoadHandler_peakColor{0, 0, 0, 1};

    /// The settings of `world`, made with the record's initial values on first use.
    static KitSettings& Of(Platform::World& world) { return world.Ensure<KitSettings>(); }
    /// The current world's settings; the initial values when no world is current.
    static const KitSettings& Templates();
};

VELMORA_ENUM_NAMES(KitSettings::GameMode, {0, "Capture"}, {1, "Build"})

} // namespace Orin
