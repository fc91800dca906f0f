/*
 * Hands an object's channel counter to the spray HUD so that its paint is counted. This happens at
 * start, or for player action objects when CounterAdd is called from outside.
 */
#include "game/paint/PaintCountSetter.h"

#include "game/hud/InGameUIManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(PaintCountSetter, [](auto& t) { t.Operation("CounterAdd", &PaintCountSetter::CounterAdd); })

void PaintCountSetter::OnStart() {
    if (!isPlayerActionObject) CounterAdd();
}

void PaintCountSetter::CounterAdd() {
    // Looked up anew on each call, replacing any stored handle. The counter must sit on this same
    // object.
    _counter = Owner().Get<Platform::ChannelCounter>();
    Platform::ChannelCounter* counter = _counter.Get();
    if (!counter) {
        Platform::LogError("PaintCountSetter on {0}: the channel counter is not set; this object is not counted",
                           Owner().Path());
        return;
    }
    InGameUIManager* hud = InGameUIManager::Inst();
    if (!hud) {
        Platform::LogError("PaintCountSetter on {0}: no InGameUIManager; the counter is not registered",
                           Owner().Path());
        return;
    }
    hud->UISpray_CounterAdd(counter, paintableMaxCount, textureType);
}

} // namespace Orin::Velmora
