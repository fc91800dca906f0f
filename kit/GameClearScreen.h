// The level-clear screen: the stars earned, the score, a new-record label, and the celebration that only
// plays for more than one star.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/SceneSingleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace Orin {

class GameClearScreen : public SceneSingleton<GameClearScreen> {
    VELMORA_COMPONENT(GameClearScreen, SceneSingleton<GameClearScreen>)
public:
    /// Shown for a new record only.
    Platform::Handle<Platform::Text> newRecord;
    Platform::Handle<Platform::Text> score;
    /// The whole screen; hidden in scene data until Show.
    Platform::Handle<Platform::SceneObject> screen;
    /// One object per star, in order.
    std::vector<Platform::Handle<Platform::SceneObject>> stars;
    /// The celebration effects.
    Platform::Handle<Platform::SceneObject> effects;
    /// The cheer's burst that plays when the screen appears.
    Platform::Handle<Platform::ParticleEmitter> cheer;
    /// The cheer's sound, played with the burst.
    Platform::Handle<Platform::AudioSource> cheerSound;
    /// Ticks while the score counts up (optional).
    Platform::Handle<Platform::AudioSource> countTick;

    void Fields(Platform::FieldVisitor& v) override;

    /// Shows the screen with `starCount` stars; one star or none plays no celebration.
    void Show(bool isNewRecord, std::string scoreText, std::int32_t starCount);
    /// Show(false, "", 3).
    void Show();
    /// Counts the score text from `start` to `end` over `duration` seconds, linearly, as "$" and the value
    /// rounded up.
    Platform::Tween DOScoreText(std::int32_t start, std::int32_t end, float duration);

protected:
    void OnSingletonAwake() override {}
};

} // namespace Orin
