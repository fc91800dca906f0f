/*
 * Runs a level change as one tween sequence. Both public entries wrap a load with Deferred and
 * hand it to Begin, which freezes the clock, detaches the overlay and queues an optional shake,
 * the fade to the peak colour, the unfreeze, the load and the fade back. The Transition slot in
 * the world holds the sequence and a serial number, since the handler itself may go with its
 * scene. The sequence's kill step destroys the overlay unless a newer transition has claimed it.
 */
#include "kit/NextSceneLoadHandler.h"

#include <charconv>

#include "kit/EX_SceneObject.h"
#include "kit/KitSettings.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/tween/PlacementTweens.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/UiTweens.h"

namespace Orin {

using namespace Platform;

void NextSceneLoadHandler::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("blackoutImage", blackoutImage);
    v("canvas", canvas);
}

void NextSceneLoadHandler::OnSingletonAwake() {
    const std::string& name = GetWorld().Scenes().ActiveName();
    const std::optional<std::int32_t> level = ParseLevel(name);
    // The flag is needed besides the number, because a scene named "Level_00000" is a real level
    // 0.
    isTestScene = !level.has_value();
    currentLevel = level.value_or(0);

    // A handler inside its own overlay would ride along into the next scene, hold the slot there and empty
    // it when the overlay is destroyed.
    if (Canvas* layer = canvas.Get())
        if (&layer->Owner() == &Owner() || Owner().IsDescendantOf(layer->Owner()))
            LogError("NextSceneLoadHandler on {0}: the handler sits inside its overlay canvas {1}; put it outside, "
                     "or the next scene has no handler once the overlay is gone",
                     Owner().Path(), layer->Owner().Path());
}

// "Level_00007" gives 7 and "Level_+7" gives 7 too, while "Level_", "Level_7b" and a number too
// large for 32 bits give none.
std::optional<std::int32_t> NextSceneLoadHandler::ParseLevel(std::string_view sceneName) {
    const std::size_t underscore = sceneName.rfind('_');
    std::string_view digits = underscore == std::string_view::npos ? sceneName : sceneName.substr(underscore + 1);
    // A leading plus is a valid sign for the game's integer texts; from_chars refuses it.
    if (digits.size() > 1 && digits[0] == '+' && digits[1] >= '0' && digits[1] <= '9') digits.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it cannot use without reporting an error, so the end
    // position has to be checked as well.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::string NextSceneLoadHandler::NextLevelName(std::string_view sceneName, std::int32_t level, bool testScene) {
    const std::size_t underscore = sceneName.rfind('_');
    if (underscore == std::string_view::npos)
        LogInfo("NextSceneLoadHandler: scene name \"{0}\" has no \"_\"; the next level is named after all of it",
                sceneName);
    // "Level_00007" with level 7 has the base "Level" and leads to "Level_00008"; a test scene
    // "Sandbox" leads to "Sandbox_00001".
    const std::string base(underscore == std::string_view::npos ? sceneName : sceneName.substr(0, underscore));
    if (testScene) return base + "_00001";
    // Widened so that the last representable level does not overflow; such a name is simply not in the build.
    return Format("{0}_{1:00000}", base, static_cast<long long>(level) + 1);
}

void NextSceneLoadHandler::BeginRetry(bool shake) {
    Begin(shake, Deferred(&NextSceneLoadHandler::RetryLevel_WithoutAnim, "retry"));
}

void NextSceneLoadHandler::BeginNextLevel() {
    Begin(false, Deferred(&NextSceneLoadHandler::GotoNextLevel_WithoutAnim, "next level"));
}

Tween NextSceneLoadHandler::ShakeCamera() {
    Camera* camera = Camera::Main();
    if (!camera) {
        LogInfo("NextSceneLoadHandler: no main camera to shake");
        return {};
    }
    return ShakePosition(camera->Place(), SHAKE_SEC, SHAKE_STRENGTH, SHAKE_VIBRATO, SHAKE_RANDOMNESS, true);
}

Sequence NextSceneLoadHandler::Seq(World& world) {
    const Transition* running = world.Service<Transition>();
    return running ? running->seq : Sequence{};
}

// The text is kept as a bare pointer, so it must outlive the sequence; both callers pass string
// literals.
std::function<void()> NextSceneLoadHandler::Deferred(void (NextSceneLoadHandler::*load)(), const char* what) {
    return [self = Handle<NextSceneLoadHandler>(this), load, what] {
        if (NextSceneLoadHandler* handler = self.Get())
            (handler->*load)();
        else
            LogInfo("NextSceneLoadHandler: the handler was gone before the {0} load; nothing loaded", what);
    };
}

void NextSceneLoadHandler::Begin(bool shake, std::function<void()> callback) {
    World& world = GetWorld();
    const KitSettings& settings = KitSettings::Of(world);
    Transition& running = world.Ensure<Transition>();

    // Claim the overlay before the old sequence's kill step looks at it.
    const Handle<Canvas> overlay = canvas;
    // If a retry interrupts transition 1, the serial becomes 2 while the slot names the same
    // canvas. The kill step of transition 1 then sees a newer owner and leaves the canvas alone;
    // killing first would destroy the overlay this call is about to use.
    const std::uint64_t serial = ++running.serial;
    running.overlay = overlay;
    if (running.seq.IsActive() && running.seq.IsPlaying()) running.seq.Kill();

    world.GetClock().timeScale = 0;

    // The overlay starts from its resting colour even when an interrupted fade left it partly
    // dark.
    Image* image = blackoutImage.Get();
    if (image)
        image->SetColor(settings.nextSceneLoadHandler_defaultColor);
    else
        LogError("NextSceneLoadHandler on {0}: blackoutImage is not set; the scene changes without a fade",
                 Owner().Path());

    if (Canvas* layer = overlay.Get()) {
        SceneObject& layerObject = layer->Owner();
        // As a root object the canvas no longer depends on a parent that goes away with the old
        // scene.
        layerObject.SetParent(nullptr, false);
        layerObject.SetKeepOnLoad(true);
        EX_SceneObject::SetActiveSelf(layerObject, true);
    } else {
        LogError("NextSceneLoadHandler on {0}: canvas is not set; the overlay does not outlive the load",
                 Owner().Path());
    }

    Sequence seq = TweenEngine::Of(world).NewSequence();
    // The clock was just stopped, so a sequence on scaled time would stand still and never reach
    // the step that restarts it.
    seq.SetUnscaled(true);
    // Stored in the world, so that Seq and a later Begin from another scene's handler can find it.
    running.seq = seq;

    // With the default settings the load comes after 0.3 + 0.5 + 0.15 = 0.95 seconds with a shake,
    // and after 0.15 seconds without.
    if (shake) {
        // Without a camera the shake's time still passes, so the transition keeps its length.
        if (Tween shaking = ShakeCamera(); shaking.IsActive())
            seq.Append(shaking);
        else
            seq.AppendInterval(SHAKE_SEC);
        seq.AppendInterval(settings.nextSceneLoadHandler_shakeSec);
    }
    if (image)
        seq.Append(
            TweenColor(*image, settings.nextSceneLoadHandler_peakColor, settings.nextSceneLoadHandler_fadeoutSec));
    else
        seq.AppendInterval(settings.nextSceneLoadHandler_fadeoutSec);
    // Time runs again before the load step, so the new scene does not start frozen, and this
    // happens even if the handler is gone by then.
    seq.AppendCallback([&world] { world.GetClock().timeScale = 1; });
    seq.AppendCallback(std::move(callback));
    if (image)
        seq.Append(
            TweenColor(*image, settings.nextSceneLoadHandler_defaultColor, settings.nextSceneLoadHandler_fadeinSec));
    else
        seq.AppendInterval(settings.nextSceneLoadHandler_fadeinSec);

    // This can run after the handler is destroyed, so it uses captured values only. A newer serial
    // alone does not spare the canvas: if the next scene's handler starts a transition with its
    // own canvas, this one is still destroyed.
    seq.OnKill([&world, overlay, serial] {
        Canvas* layer = overlay.Get();
        if (!layer) return;
        const Transition* newest = world.Service<Transition>();
        const bool handedOver = newest && newest->serial != serial && newest->overlay == layer;
        if (!handedOver) world.Destroy(&layer->Owner());
    });
}

void NextSceneLoadHandler::RetryLevel_WithoutAnim() {
    SceneManager& scenes = GetWorld().Scenes();
    scenes.Load(scenes.ActiveName());
}

// The level number is the one read when the handler awoke. If the next name cannot be loaded, as
// after the last level, the scene at index 0 is loaded instead.
void NextSceneLoadHandler::GotoNextLevel_WithoutAnim() {
    SceneManager& scenes = GetWorld().Scenes();
    const std::string name = NextLevelName(scenes.ActiveName(), currentLevel, isTestScene);
    if (scenes.CanLoad(name))
        scenes.Load(name);
    else
        scenes.Load(0);
}

VELMORA_REGISTER_WITH(NextSceneLoadHandler, [](auto& t) {
    t.Operation("BeginRetry", &NextSceneLoadHandler::BeginRetry);
    t.Operation("BeginNextLevel", &NextSceneLoadHandler::BeginNextLevel);
})

} // namespace Orin
