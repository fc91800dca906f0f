// Connects the install attribution service at start and whenever the game returns to the foreground.
#pragma once

#include "kit/SceneSingleton.h"
#include "platform/sdk/Connection.h"

namespace Orin {

class AttributionManager : public SceneSingleton<AttributionManager> {
    VELMORA_COMPONENT(AttributionManager, SceneSingleton<AttributionManager>)

public:
    void ConnectAttribution();

    void OnStart() override;
    /// The application was paused (true) or came back (false).
    void OnApplicationPause(bool paused);

protected:
    void OnSingletonAwake() override;

private:
    // Ends with this component, so a destroyed scene's instance never hears the next scene's events.
    Platform::Connection mPauseConnection;
};

} // namespace Orin
