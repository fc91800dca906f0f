// The second analytics service: started with the level scene, linked to the ad network's revenue reports,
// and told when a level is cleared.
#pragma once

#include "kit/SceneSingleton.h"

namespace Orin {

class DesignEventManager : public SceneSingleton<DesignEventManager> {
    VELMORA_COMPONENT(DesignEventManager, SceneSingleton<DesignEventManager>)

public:
    /// "GameClear" with the profile's stage as its value.
    void SendEvent();

    void OnStart() override;

protected:
    void OnSingletonAwake() override {}
};

} // namespace Orin
