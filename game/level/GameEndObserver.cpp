/*
 * Polls the keyboard each frame in developer mode and turns key presses into calls on scene
 * singletons: the scene loader, the level flow, the game-over screen and the ad mediation. Each
 * singleton is looked up through Need at the moment of the press, so an absent one costs a log
 * line and that key's action only. The two ad hooks serve the A and S keys and are also registered
 * as named operations.
 */
#include "game/level/GameEndObserver.h"

#include "game/flow/Data.h"
#include "game/level/GameLoopManager.h"
#include "kit/GameOverScreen.h"
#include "kit/NextSceneLoadHandler.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "services/AdMediationManager.h"

namespace Orin {

VELMORA_REGISTER_WITH(GameEndObserver, [](auto& t) {
    t.Operation("ShowAd", &GameEndObserver::ShowAd);
    t.Operation("ShowRewardVideo", &GameEndObserver::ShowRewardVideo);
})

namespace {

// T alone decides the lookup; `type` and `key` only fill the log text, so they must be kept in
// step with the template argument by hand.
template <class T>
T* Need(const char* type, const char* key) {
    T* instance = T::Inst();
    if (!instance) Platform::LogError("GameEndObserver: no {0} in the scene; the {1} key does nothing", type, key);
    return instance;
}

} // namespace

void GameEndObserver::OnUpdate() {
    if (!GetWorld().DeveloperMode()) return;
    const Platform::Input& input = GetWorld().Ensure<Platform::Input>();
    const DataContents::Debugs& keys = Data::Debugs();
    // Each key independently: several may act in one frame.
    if (input.KeyPressed(keys.debugKey_retry)) {
        Platform::LogInfo("Rを押されたので再読込します");
        if (auto* loader = Need<NextSceneLoadHandler>("NextSceneLoadHandler", "retry")) loader->BeginRetry(true);
    }
    if (input.KeyPressed(keys.debugKey_next)) {
        Platform::LogInfo("Nを押されたので次のステージへ進みます");
        if (auto* loader = Need<NextSceneLoadHandler>("NextSceneLoadHandler", "next")) loader->BeginNextLevel();
    }
    if (input.KeyPressed(keys.debugKey_clear)) {
        Platform::LogInfo("Cを押されたのでクリアしたことになります");
        // Jumps straight to completion: the clear screen shows the stars and money held at this
        // moment, because the stars are computed in StartSelling, which this key does not run.
        if (auto* flow = Need<Velmora::GameLoopManager>("GameLoopManager", "clear")) flow->CompleteLevel();
    }
    if (input.KeyPressed(keys.debugKey_kill)) {
        Platform::LogInfo("Kを押されたのでゲームオーバーになります");
        if (auto* over = Need<GameOverScreen>("GameOverScreen", "kill")) over->Show();
    }
    if (input.KeyPressed(Platform::Key::A)) ShowAd();
    if (input.KeyPressed(Platform::Key::S)) ShowRewardVideo(0);
}

void GameEndObserver::ShowAd() {
    if (auto* ads = Need<AdMediationManager>("AdMediationManager", "ad")) ads->ShowInterstitialAd(nullptr);
}

void GameEndObserver::ShowRewardVideo(float /*waitTime*/) {
    // ObtainAdReward is static, so its plain address serves as the callback and does not depend on
    // this component still existing.
    if (auto* ads = Need<AdMediationManager>("AdMediationManager", "reward video")) ads->ShowRewardAd(&ObtainAdReward);
}

void GameEndObserver::ObtainAdReward() { Platform::LogInfo("リワード"); }

} // namespace Orin
