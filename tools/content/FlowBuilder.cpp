// The level flow, the profile owner, the scene flow (fade, debugging keys, capture) and the service gateways.
// Runs last, so it can hand the level flow what the other builders made: the camera's animator, the tutorial
// hand, the HUD canvas and the vehicle catalogue. A piece another builder has not made yet is left unset;
// the flow names it in the log when it would have used it.
#include "tools/content/Builders.h"

#include "game/build/CarList.h"
#include "game/flow/UserManager.h"
#include "game/level/GameEndObserver.h"
#include "game/level/GameLoopManager.h"
#include "kit/CaptureTool.h"
#include "kit/HandTutorial.h"
#include "kit/NextSceneLoadHandler.h"
#include "kit/SceneLoaderSO.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "services/AdManager.h"
#include "services/AdMediationManager.h"
#include "services/AnalyticsEventManager.h"
#include "services/AttributionManager.h"
#include "services/DesignEventManager.h"
#include "tools/content/UiKit.h"

namespace Orin::Velmora::Content {

using namespace Platform;

namespace {

/// Drawn over every other canvas while a transition runs.
constexpr std::int32_t FADE_SORT_ORDER = 1000;

/// The first T in `roots` and below, inactive objects included.
template <class T>
T* FindIn(std::initializer_list<SceneObject*> roots, const std::vector<SceneObject*>& more) {
    for (SceneObject* root : roots)
        if (root)
            if (T* found = root->GetInChildren<T>(true)) return found;
    for (SceneObject* root : more)
        if (T* found = root->GetInChildren<T>(true)) return found;
    return nullptr;
}

/// The fade overlay: its own canvas inside the holder, hidden at rest (it would take the HUD's taps) and
/// shown by the handler, which also lifts it out of the HUD for the load, so it is never drawn twice.
void BuildFade(SceneKit& kit, LevelObjects& level, NextSceneLoadHandler& handler) {
    UiKit ui(kit.GetWorld());
    SceneObject* overlay = level.hud.overlay;
    auto* canvas = overlay->Add<Canvas>();
    canvas->sortOrder = FADE_SORT_ORDER;
    SceneObject* blackout = ui.Image(overlay, "Blackout", UiKit::Stretch(), "", Color{0, 0, 0, 0});
    overlay->SetActive(false);
    handler.canvas = canvas;
    handler.blackoutImage = blackout->Get<Image>();
}

} // namespace

void BuildFlow(SceneKit& kit, LevelObjects& level) {
    SystemObjects& s = level.systems;

    auto* flow = s.gameLoop->Add<GameLoopManager>();
    if (auto* animator = level.garage.camera->Get<Animator>()) flow->cameraAnimator = animator;
    if (auto* hand = level.hud.tutorial->GetInChildren<HandTutorial>(true)) flow->mTutorialHand = hand;
    if (auto* canvas = level.hud.canvas->Get<Canvas>()) flow->mainCanvas = canvas;
    if (auto* cars = FindIn<CarList>({level.garage.carFolder, level.garage.garage, s.root}, level.extraRoots))
        flow->carFolder = cars;

    s.user->Add<UserManager>();

    auto* handler = s.sceneFlow->Add<NextSceneLoadHandler>();
    BuildFade(kit, level, *handler);
    s.sceneFlow->Add<GameEndObserver>();
    // For a button that jumps to a named scene; the level itself goes on through the handler.
    s.sceneFlow->Add<SceneLoaderSO>()->SceneName = LEVEL_SCENE_NAME;
    s.capture->Add<CaptureTool>();

    s.ads->Add<AdManager>();
    s.ads->Add<ShowMediationDebugger>();
    s.adMediation->Add<AdMediationManager>();
    s.analytics->Add<AnalyticsEventManager>();
    s.designEvents->Add<DesignEventManager>();
    s.attribution->Add<AttributionManager>();
    // The reminder is a static helper over the device's notifications: nothing lives on its holder.
}

} // namespace Orin::Velmora::Content
