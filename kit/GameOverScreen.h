// The game-over screen. The level flow has no failure path; only a debugging shortcut shows it.
#pragma once

#include "kit/SceneSingleton.h"

namespace Orin {

class GameOverScreen : public SceneSingleton<GameOverScreen> {
    VELMORA_COMPONENT(GameOverScreen, SceneSingleton<GameOverScreen>)
public:
    /// The screen; hidden in scene data until Show.
    Platform::Handle<Platform::SceneObject> view;

    void Fields(Platform::FieldVisitor& v) override;

    void Show();

protected:
    void OnSingletonAwake() override {}
};

} // namespace Orin
