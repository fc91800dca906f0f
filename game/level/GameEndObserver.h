// Debugging shortcuts, acting only in developer mode (the engine's editor in the original; `velmora --dev`
// here): retry, next level, clear, game over, and the two ad test hooks on A and S. Keys come from the
// tuning record `Debugs`. It calls the level flow, so it lives with it although its namespace is the kit's.
#pragma once

#include "platform/core/Component.h"

namespace Orin {

class GameEndObserver : public Platform::Behaviour {
    VELMORA_COMPONENT(GameEndObserver, Platform::Behaviour)
public:
    /// Test hook: an interstitial through the mediation wrapper, with no callback.
    void ShowAd();
    /// Test hook: a rewarded video whose reward is ObtainAdReward; `waitTime` is not used.
    void ShowRewardVideo(float waitTime);
    /// Logs "リワード".
    static void ObtainAdReward();

    void OnUpdate() override;
};

} // namespace Orin
