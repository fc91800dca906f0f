// The black fade between two loads of a level scene: freeze the game, fade the overlay in, load, and fade
// it out again over the new scene. The overlay's layer leaves its scene for the length of the transition,
// and the running sequence is kept per world, so both outlive the scene that started them.
//
// Level scenes are named "<base>_<number>" with at least five digits ("{0}_{1:00000}"): "Level_00007".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "kit/SceneSingleton.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace Orin {

class NextSceneLoadHandler : public SceneSingleton<NextSceneLoadHandler> {
    VELMORA_COMPONENT(NextSceneLoadHandler, SceneSingleton<NextSceneLoadHandler>)
public:
    /// The full-screen fade overlay; its colour is tweened.
    Platform::Handle<Platform::Image> blackoutImage;
    /// The layer holding `blackoutImage`: kept across the load during a transition, destroyed after it.
    Platform::Handle<Platform::Canvas> canvas;

    /// Parsed from the scene's name at creation; 0 in a test scene.
    std::int32_t currentLevel = 0;
    /// The scene's name carries no level number.
    bool isTestScene = false;

    void Fields(Platform::FieldVisitor& v) override;

    /// Transition, then load the running scene again (retry, and the next stage: the stage lives in the
    /// profile, not in the scene).
    void BeginRetry(bool shake);
    /// Transition without shake, then load the scene of the next level number.
    void BeginNextLevel();

    static constexpr float SHAKE_SEC = 0.3f;
    static constexpr float SHAKE_STRENGTH = 0.3f;
    static constexpr int SHAKE_VIBRATO = 10;
    static constexpr float SHAKE_RANDOMNESS = 90;

    /// Shakes the main camera's position for SHAKE_SEC, fading out. Inactive when there is no main camera.
    static Platform::Tween ShakeCamera();

    /// The transition running in `world` (inactive when none).
    static Platform::Sequence Seq(Platform::World& world);

    /// The number after the last "_" of a scene name (the whole name when it has none); none when that
    /// text is not a decimal integer.
    static std::optional<std::int32_t> ParseLevel(std::string_view sceneName);
    /// The scene that follows `sceneName`: its base with "_00001" in a test scene, else with the next level
    /// number.
    static std::string NextLevelName(std::string_view sceneName, std::int32_t level, bool testScene);

protected:
    void OnSingletonAwake() override;

private:
    // The per-world slot of the running transition.
    struct Transition {
        explicit Transition(Platform::World&) {}
        Platform::Sequence seq;
        // The overlay of the newest transition and its serial number: a transition restarted in the same
        // scene takes over the same overlay, which the killed one must then leave in place.
        Platform::Handle<Platform::Canvas> overlay;
        std::uint64_t serial = 0;
    };

    void Begin(bool shake, std::function<void()> callback);
    void RetryLevel_WithoutAnim();
    void GotoNextLevel_WithoutAnim();
    /// Calls `load` on this handler if it still exists when the sequence gets there.
    std::function<void()> Deferred(void (NextSceneLoadHandler::*load)(), const char* what);
};

} // namespace Orin
