/*
 * Listens for pause changes from awake on, and connects at start and on each return to the
 * foreground. Both routes end in ConnectAttribution, which can therefore run many times in one
 * session.
 */
#include "services/AttributionManager.h"

#include "game/flow/Data.h"
#include "platform/sdk/Services.h"

namespace Orin {

VELMORA_REGISTER(AttributionManager)

void AttributionManager::OnSingletonAwake() {
    mPauseConnection =
        Platform::Services::Of(GetWorld()).Lifecycle().OnPause([this](bool paused) { OnApplicationPause(paused); });
}

void AttributionManager::OnStart() { ConnectAttribution(); }

void AttributionManager::OnApplicationPause(bool paused) {
    if (!paused) ConnectAttribution();
}

void AttributionManager::ConnectAttribution() {
    Platform::Services::Of(GetWorld()).Attribution().Instance(Data::attributionIDs().attributionSDK_Key).Connect();
}

} // namespace Orin
